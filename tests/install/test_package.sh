#!/usr/bin/env bash
# Builds the Debian package from the build folder, checks what it declares and holds, unpacks
# it into a temporary root and runs the program installed there, headless: --help and
# --version without a display, then an example network opened offscreen.
#
#   test_package.sh BUILD_FOLDER VERSION
set -euo pipefail

build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "PASS: $*"; }

echo "== Building the package"
cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" > "$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$work"/package/*.deb)
pass "built $(basename "$deb")"

echo "== What it declares"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libqt6xml6 libqt6svg6 libpython3.11 python3 python3-simgrid; do
    if grep -Eq "(^|, )$needed( |,|$)" <<< "$depends"; then pass "depends on $needed"; else fail "no dependency on $needed"; fi
done
# Every declared package must be one Debian has, or the package cannot be installed. One
# apt-cache call for all of them: each call reads the whole package list afresh, over a second.
IFS=',' read -ra declared <<< "$depends"
names=()
for entry in "${declared[@]}"; do names+=("$(awk '{print $1}' <<< "$entry")"); done
apt-cache show --no-all-versions "${names[@]}" 2> /dev/null | sed -n 's/^Package: //p' > "$work/known" || true
for name in "${names[@]}"; do
    if grep -qxF "$name" "$work/known"; then pass "Debian has $name"; else fail "Debian has no package $name"; fi
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] && pass "version $version" || fail "version is not $version"

echo "== What it holds"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' > "$work/contents"
for file in /usr/bin/tarvello \
            /usr/bin/tarvello-run \
            /usr/share/applications/tarvello.desktop \
            /usr/share/mime/packages/tarvello.xml \
            /usr/share/tarvello/python/sgui-tools.py \
            /usr/share/tarvello/python/gridsim_child.py \
            /usr/share/tarvello/python/gridsim/host.py \
            /usr/share/tarvello/examples/grid.net \
            /usr/share/tarvello/examples/master_worker.py \
            /usr/share/tarvello/help/userguide.html; do
    grep -qx "$file" "$work/contents" && pass "holds $file" || fail "lacks $file"
done
for size in 16 24 32 48 64 128 256; do
    for icon in apps/tarvello.png mimetypes/application-x-tarvello-network.png; do
        file=/usr/share/icons/hicolor/${size}x${size}/$icon
        grep -qx "$file" "$work/contents" && pass "holds $file" || fail "lacks $file"
    done
done
# tarvello-run's program proper, which its launcher in bin/ loads.
grep -Eqx "/usr/lib/([^/]+/)?tarvello/libtarvello-run.so" "$work/contents" \
    && pass "holds tarvello-run's program" || fail "lacks lib/tarvello/libtarvello-run.so"
if grep -q "__pycache__" "$work/contents"; then fail "holds compiled Python caches"; else pass "no Python caches"; fi

echo "== Unpacked into a temporary root"
root=$work/root
dpkg -x "$deb" "$root"
program=$root/usr/bin/tarvello
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$work/config" \
            XDG_DATA_HOME="$work/data" HOME="$work/home" timeout 120 "$@"; }
offscreen() { run env QT_QPA_PLATFORM=offscreen "$@"; }
mkdir -p "$work/home"

if run "$program" --help > "$work/help.txt" 2>&1 && grep -q "Usage: .*tarvello \[options\] \[file\]" "$work/help.txt"; then
    pass "--help prints its usage without a display"
else
    fail "--help"; cat "$work/help.txt"
fi
if run "$program" --version > "$work/version.txt" 2>&1; then
    cat "$work/version.txt"
    head -1 "$work/version.txt" | grep -qx "Tarvello $version" && pass "--version names $version" || fail "--version line"
    # The installed program finds the Python side installed beside it, not the build's.
    grep -qx "Python side: $root/usr/share/tarvello/python" "$work/version.txt" \
        && pass "the Python side is the installed one" || fail "the Python side is not the installed one"
else
    fail "--version"; cat "$work/version.txt"
fi

example=$root/usr/share/tarvello/examples/grid.net
if offscreen "$program" --test-quit "$example" > "$work/open.txt" 2>&1; then
    pass "opened an example offscreen and quit"
else
    fail "opening an example offscreen ended with status $?"; cat "$work/open.txt"
fi
# The settings record what was opened: the document really was read.
if grep -q "lastOpenedDocument=$example" "$work/config/Tarvello/Tarvello.ini" 2> /dev/null; then
    pass "the example was opened"
else
    fail "the example was not opened"; cat "$work/config/Tarvello/Tarvello.ini" 2> /dev/null || true
fi
# A relative file name is read from the folder the program was started in.
rm -rf "$work/config"
(cd "$root/usr/share/tarvello/examples" && offscreen "$program" --test-quit grid.net) \
    > "$work/relative.txt" 2>&1 && grep -q "lastOpenedDocument=$example" "$work/config/Tarvello/Tarvello.ini" \
    && pass "a relative file name opens" || { fail "a relative file name"; cat "$work/relative.txt"; }

# The runner without a window runs an example from the installed tree to its end.
examples=$root/usr/share/tarvello/examples
if run "$root/usr/bin/tarvello-run" "$examples/grid.net" "$examples/master_worker.py" \
        "$examples/master_worker_deployment.xml" --out "$work/run" > "$work/batch.txt" 2>&1 \
        && grep -q "SimulationTime" "$work/batch.txt"; then
    pass "tarvello-run ran an example from the installed tree"
else
    fail "tarvello-run on an example"; cat "$work/batch.txt"
fi

echo "== Registered with the desktop"
update-mime-database "$root/usr/share/mime" > /dev/null 2>&1 || true
grep -qx "[0-9]*:application/x-tarvello-network:\*\.net" "$root/usr/share/mime/globs2" \
    && pass "*.net documents are application/x-tarvello-network" || fail "no MIME glob for *.net"
grep -q "application/x-tarvello-network" "$root/usr/share/applications/tarvello.desktop" \
    && pass "the desktop entry opens network documents" || fail "the desktop entry names no MIME type"
grep -qx "Exec=tarvello %f" "$root/usr/share/applications/tarvello.desktop" \
    && pass "the desktop entry passes the file" || fail "the desktop entry does not pass the file"
if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$root/usr/share/applications/tarvello.desktop" && pass "desktop entry valid" \
        || fail "desktop entry invalid"
else
    echo "SKIP: desktop-file-validate is not installed (Debian package desktop-file-utils)"
fi

echo "== $failures failure(s)"
[ "$failures" -eq 0 ]
