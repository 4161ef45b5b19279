#!/usr/bin/env bash
# Builds and runs every test: the Linux build and its tests (memcheck included),
# the Debian package (lintian, the manual pages, a reproducible build), the whole
# suite again under AddressSanitizer and UndefinedBehaviorSanitizer, short fuzz
# runs, clang-tidy, and the Windows build and zip under wine. Installs the Debian
# packages this needs first, when the machine lacks them.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ gcc make libgtest-dev dpkg-dev file lintian mandoc librsvg2-bin netpbm valgrind clang clang-tidy
          libclang-rt-14-dev g++-mingw-w64-x86-64 wine64)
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
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

step() { printf '\n=== %s\n' "$*"; }

step "Linux: build, test, package"
cmake --workflow --preset default

step "The Debian package"
deb=(build/default/skarvel_*_amd64.deb)
lintian --fail-on error,warning "${deb[0]}"
mandoc -T lint -W warning build/default/man/skarvel.1 build/default/man/brimlet.1 build/default/man/glyphpad.1
dpkg-deb -x "${deb[0]}" "$scratch/unpacked"
for file in usr/bin/glyphpad usr/share/man/man1/skarvel.1.gz usr/share/man/man1/brimlet.1.gz \
            usr/share/man/man1/glyphpad.1.gz usr/share/doc/skarvel/copyright \
            usr/share/doc/skarvel/changelog.gz usr/share/skarvel/demo.fnt; do
    test -f "$scratch/unpacked/$file" || { echo "the package lacks /$file"; exit 1; }
done
# Its programs make the build's header from its demo font.
mkdir "$scratch/run" && cp "$scratch/unpacked/usr/share/skarvel/demo.fnt" "$scratch/run"
(cd "$scratch/run" && echo demo.fnt demo.h | ../unpacked/usr/bin/brimlet >/dev/null)
(cd build/default && echo demo.fnt demo.h | ./brimlet >/dev/null)
cmp "$scratch/run/demo.h" build/default/demo.h
# The programs load the C library only: its start-up is most of what a run costs.
for program in skarvel brimlet glyphpad; do
    if ldd "build/default/$program" | grep -v -e libc.so -e linux-vdso -e ld-linux | grep -q .; then
        ldd "build/default/$program"; echo "$program loads more than the C library"; exit 1
    fi
done
# Two clean builds of the package, in two folders, are byte for byte the same.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 1766361600)}
for build in 1 2; do
    cmake -S . -B "$scratch/repro-$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >"$scratch/repro.log" 2>&1 &&
        cmake --build "$scratch/repro-$build" >>"$scratch/repro.log" 2>&1 &&
        (cd "$scratch/repro-$build" && cpack >>"$scratch/repro.log" 2>&1) || { cat "$scratch/repro.log"; exit 1; }
done
cmp "$scratch"/repro-1/skarvel_*_amd64.deb "$scratch"/repro-2/skarvel_*_amd64.deb
echo "package ok: lintian and mandoc clean, reproducible"

step "Every test again, under AddressSanitizer and UndefinedBehaviorSanitizer (clang)"
cmake --workflow --preset asan

step "Fuzzing, a short fixed time for each target"
cmake --workflow --preset fuzz
fuzz_seconds=${FUZZ_SECONDS:-30}
for target in font dialogue round_trip text; do
    corpus=$(mktemp -d "$scratch/corpus-XXXX")  # new finds go here; the seeds in the repo stay as they are
    log=$corpus.log
    if ! build/fuzz/${target}_fuzzer -max_total_time="$fuzz_seconds" -timeout=10 -artifact_prefix="$PWD/build/fuzz/" \
        "$corpus" "$PWD/fuzz/corpus/$target" > "$log" 2>&1; then
        tail -n 60 "$log"
        echo "the $target fuzzer failed; the input that did it is named in the report above"
        exit 1
    fi
    echo "$target: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$log")"
done

step "clang-tidy"
# Every source the builds compile but the tests'. clang-tidy counts the warnings
# it suppressed in system headers on standard error; only its findings are shown.
sources=$(sed -n 's/^ *"file": "\(.*\)",*$/\1/p' build/default/compile_commands.json | grep -v /tests/)
tidy() { clang-tidy --quiet "$@" 2>"$scratch/tidy.log" || { grep -v 'warnings generated' "$scratch/tidy.log"; return 1; }; }
tidy -p build/default $sources
tidy -p build/fuzz fuzz/*.cpp
echo "clang-tidy clean"

step "Windows: cross build, zip, and the programs under wine"
cmake --workflow --preset windows
ctest --preset wine
