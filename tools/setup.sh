#!/usr/bin/env bash
# Installs the Debian packages Tarvello needs (only those missing), then configures and
# builds it in build/. Sourced by start.sh and test.sh; quick when nothing is missing.
set -euo pipefail

TARVELLO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TARVELLO_BUILD=${TARVELLO_BUILD:-$TARVELLO_ROOT/build}

packages=(cmake ninja-build lld g++ make pkg-config qt6-base-dev qt6-svg-dev libgl-dev libgraphviz-dev libpython3.11-dev python3 python3-simgrid
          xvfb xauth imagemagick x11-apps fonts-dejavu-core slurm-wlm munge dpkg-dev file)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing missing Debian packages: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$TARVELLO_BUILD/CMakeCache.txt" ]; then
    launcher=()
    # ccache, when the developer has it, makes rebuilds in several checkouts cheap. CI builds
    # once in a fresh clone, where it has nothing to reuse: there the build compiles in unity
    # batches and against a precompiled header instead, which ccache would defeat.
    if [ -z "${CI:-}" ] && command -v ccache >/dev/null; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    # Ninja starts a target's sources while the libraries it links are still being built.
    cmake -G Ninja -S "$TARVELLO_ROOT" -B "$TARVELLO_BUILD" -DPython3_EXECUTABLE=/usr/bin/python3 "${launcher[@]}"
fi
cmake --build "$TARVELLO_BUILD" -j "$(nproc)"
