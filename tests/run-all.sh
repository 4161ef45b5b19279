#!/usr/bin/env bash
# Builds and runs every test: the Linux build and its tests (memcheck included),
# the package, the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, short fuzz runs, clang-tidy, and the Windows build
# under wine. Installs the Debian packages this needs first, when the machine
# lacks them.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ gcc make libgtest-dev dpkg-dev valgrind clang clang-tidy libclang-rt-14-dev
          g++-mingw-w64-x86-64 wine64)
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

step "Every test again, under AddressSanitizer and UndefinedBehaviorSanitizer (clang)"
cmake --workflow --preset asan

step "Fuzzing, a short fixed time for each target"
cmake --workflow --preset fuzz
fuzz_seconds=${FUZZ_SECONDS:-30}
for target in font dialogue; do
    corpus=$(mktemp -d)  # new finds go here; the seeds in the repo stay as they are
    log=$corpus.log
    if ! build/fuzz/${target}_fuzzer -max_total_time="$fuzz_seconds" -timeout=10 \
        "$corpus" "$PWD/fuzz/corpus/$target" > "$log" 2>&1; then
        tail -n 60 "$log"
        echo "the $target fuzzer failed; the input that did it is named in the report above"
        exit 1
    fi
    echo "$target: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$log")"
    rm -rf "$corpus" "$log"
done

step "clang-tidy"
sources=$(python3 -c '
import json, sys
for entry in json.load(open(sys.argv[1])):
    if "/tests/" not in entry["file"]: print(entry["file"])' build/default/compile_commands.json)
clang-tidy -p build/default --quiet $sources
clang-tidy -p build/fuzz --quiet fuzz/*.cpp
echo "clang-tidy clean"

step "Windows: cross build, zip, and the programs under wine"
cmake --workflow --preset windows
export WINEPREFIX=$PWD/build/wineprefix WINEDEBUG=-all
wine=/usr/lib/wine
started=$(date +%s)
"$wine/wine64" wineboot --init >/dev/null 2>&1
"$wine/wineserver64" -w
"$wine/wineserver64" -p 120  # stays up between the tests' wine runs, so none of them waits for a cold start
ctest --preset wine
"$wine/wineserver64" -k || true
echo "wine cases took $(($(date +%s) - started)) s, with the wine prefix's set-up"
