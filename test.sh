#!/usr/bin/env bash
# Sets Tarvello up (packages, configure, build) and runs every test headless.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tools/setup.sh"

export QT_QPA_PLATFORM=offscreen
cd "$TARVELLO_BUILD"
ctest --output-on-failure -j "$(nproc)" "$@"
