#!/usr/bin/env bash
# Sets Tarvello up (packages, configure, build) and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tools/setup.sh"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Tarvello is built, but there is no display to show its window on (DISPLAY is not set)." >&2
    echo "Start it from a graphical session, or under a virtual display:  xvfb-run -a ./start.sh" >&2
    exit 1
fi
exec "$TARVELLO_BUILD/tarvello" "$@"
