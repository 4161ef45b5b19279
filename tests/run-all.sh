#!/usr/bin/env bash
# Builds and runs every test: the Linux build and its tests, the package, and the
# Windows build run under wine. Installs the Debian packages this needs first,
# when the machine lacks them.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ gcc make libgtest-dev dpkg-dev g++-mingw-w64-x86-64 wine64)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
    sudo=$([ "$(id -u)" -eq 0 ] || echo sudo)
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

step() { printf '\n=== %s\n' "$*"; }

step "Linux: build, test, package"
cmake --workflow --preset default

step "The Debian package's programs on the demo font"
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x build/default/skarvel_*_amd64.deb "$unpacked"
test -f "$unpacked/usr/share/man/man1/skarvel.1" && test -f "$unpacked/usr/share/man/man1/brimlet.1"
mkdir "$unpacked/run" && cp "$unpacked/usr/share/skarvel/demo.fnt" "$unpacked/run"
(cd "$unpacked/run" && echo demo.fnt demo.h | ../usr/bin/brimlet >/dev/null)
(cd build/default && echo demo.fnt demo.h | ./brimlet >/dev/null)
cmp "$unpacked/run/demo.h" build/default/demo.h
echo "package ok"

step "Windows: cross build, zip, and the programs under wine"
cmake --workflow --preset windows
export WINEPREFIX=$PWD/build/wineprefix WINEDEBUG=-all
wine=/usr/lib/wine
"$wine/wine64" wineboot --init >/dev/null 2>&1
"$wine/wineserver64" -w
"$wine/wineserver64" -p 120  # stays up between the tests' wine runs, so none of them waits for a cold start
started=$(date +%s)
ctest --preset wine
"$wine/wineserver64" -k || true
echo "wine cases took $(($(date +%s) - started)) s"
