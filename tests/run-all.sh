#!/usr/bin/env bash
# Builds and runs every test: the Linux build and its tests (memcheck included),
# with every optional library and with none, the Debian package
# (packaging/check-package.sh: from the release tarball, natively and cross
# built for arm64), the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, short fuzz runs, clang-tidy, and the Windows build
# (libpng and FreeType built from Debian's source packages, which apt-get
# source fetches) and zip under wine, a second zip checked to be the same bytes. Installs the
# Debian packages this needs first, when the machine lacks them. Says which step
# failed, or that all passed.
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/checks.sh

step_name="the set-up"
started=$SECONDS
steps=0
step() {
    step_name=$*
    steps=$((steps + 1))
    printf '\n=== %s\n' "$*"
}
trap 'status=$?; printf "\nFAILED: %s (status %s, at: %s)\n" "$step_name" "$status" "$BASH_COMMAND" >&2' ERR

# What each is for, README.md says (Building, installing, packaging).
packages=(build-essential cmake g++ gcc make git zlib1g-dev libgtest-dev valgrind clang clang-tidy libclang-rt-14-dev
          libpng-dev librsvg2-bin netpbm python3-pil xfonts-utils pcf2bdf console-setup-linux tmux
          libfreetype-dev xfonts-base xfonts-75dpi fonts-terminus-otb fonts-dejavu-core fontconfig fontforge
          dpkg-dev debhelper devscripts python3 file lintian mandoc crossbuild-essential-arm64
          g++-mingw-w64-x86-64 libz-mingw-w64-dev zip wine64 xz-utils sqlite3 openssl
          gcc-avr avr-libc simavr gcc-arm-none-eabi libnewlib-arm-none-eabi sdcc sdcc-ucsim)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
# Another apt at work (an unattended upgrade on a fresh machine) holds its locks
# for a while: apt-get waits for the package system's (DPkg::Lock::Timeout), and
# is run again while it finds the package lists or the downloads locked, which
# it does not wait for.
apt_get() {
    local sudo log status started=$SECONDS
    sudo=$([ "$(id -u)" -eq 0 ] || echo sudo)
    while :; do
        status=0
        log=$($sudo env LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@" 2>&1) ||
            status=$?
        if ((status == 0)) || ! grep -q '^E: Could not get lock' <<<"$log" || ((SECONDS - started >= 600)); then break; fi
        sleep 5
    done
    printf '%s\n' "$log"
    return "$status"
}
install() {  # apt-get's own words only when it fails
    apt_get update && apt_get install -y --no-install-recommends "$@"
}
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
if ((${#missing[@]})); then
    step_name="installing ${missing[*]} with apt-get"
    check "installing with apt-get: ${missing[*]}" install "${missing[@]}"
fi
# The Debian package's build dependencies, as debian/control names them: this
# machine's, and the arm64 target's for the cross build (its -dev packages).
package_build_dependencies() {
    { dpkg --print-foreign-architectures | grep -qx arm64 || as_root dpkg --add-architecture arm64; } &&
        apt_get update && apt_get build-dep -y --no-install-recommends ./ &&
        apt_get build-dep -y --no-install-recommends -a arm64 -P nocheck ./
}
if ! dpkg-checkbuilddeps >/dev/null 2>&1 || ! dpkg-checkbuilddeps -a arm64 -P nocheck >/dev/null 2>&1; then
    step_name="installing the Debian package's build dependencies with apt-get"
    check "installing with apt-get: the build dependencies of debian/control, the machine's and arm64's" \
        package_build_dependencies
fi

export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

step "Linux: build, test, package"
check "every include follows the house's table (layers.txt)" python3 tests/check_layers.py
cmake --workflow --preset default
source build/default/project-lists.sh
every_library() { ((${#left_out[@]} == 0)) || { echo "left out: ${left_out[*]}"; return 1; }; }
check "the build has every optional library" every_library

step "Linux without the optional libraries, as git, cmake and g++ alone build it: build and test"
cmake --workflow --preset bare

step "The Debian package"
bash packaging/check-package.sh

step "Every test again, under AddressSanitizer and UndefinedBehaviorSanitizer (clang)"
cmake --workflow --preset asan

step "Fuzzing, a short fixed time for each target"
cmake --workflow --preset fuzz
source build/fuzz/project-lists.sh
fuzz() {  # new finds go to a folder of their own: the seeds in the repo stay as they are
    local target=$1 corpus
    corpus=$(mktemp -d "$scratch/corpus-XXXX")
    "build/fuzz/$target" -max_total_time="${FUZZ_SECONDS:-30}" -timeout=10 -artifact_prefix="$PWD/build/fuzz/" \
        "$corpus" "$PWD/fuzz/corpus/${target%_fuzzer}" >"$corpus.log" 2>&1 ||
        { tail -n 60 "$corpus.log"; echo "the input that did it is named above, in build/fuzz/"; return 1; }
    grep -a -E '^#[0-9]+[[:space:]]+DONE' "$corpus.log"
}
for target in "${fuzzers[@]}"; do check "$target finds nothing in ${FUZZ_SECONDS:-30} s" fuzz "$target"; done

step "clang-tidy"
# Every source the builds compile but the tests'. clang-tidy counts the warnings
# it suppressed in system headers on standard error; only its findings are shown.
sources_of() { sed -n 's/^ *"file": "\(.*\)",*$/\1/p' "$1/compile_commands.json" | grep -v /tests/ | sort -u; }
tidy() { clang-tidy --quiet "$@" 2>"$scratch/tidy.log" || { grep -v 'warnings generated' "$scratch/tidy.log"; return 1; }; }
check "clang-tidy finds nothing in the programs" tidy -p build/default $(sources_of build/default)
# The code that stands in for an optional library, which only the bare build compiles.
check "clang-tidy finds nothing in the stand-ins for the optional libraries" \
    tidy -p build/bare $(comm -13 <(sources_of build/default) <(sources_of build/bare))
check "clang-tidy finds nothing in the fuzz targets" tidy -p build/fuzz fuzz/*.cpp

step "Windows: libpng and FreeType from Debian's source packages, cross build, zip, and the programs under wine"
cmake --workflow --preset windows
source build/windows/project-lists.sh
check "the Windows build has every optional library" every_library
ctest --preset wine
# A clone elsewhere, under another umask, time zone and locale, makes the same zip.
zip_again() {
    (umask 077 && git clone -q . "$scratch/again" && cd "$scratch/again" &&
        TZ=XYZ-14 LC_ALL=C.UTF-8 cmake --workflow --preset windows >"$scratch/again.log" 2>&1) ||
        { tail -n 30 "$scratch/again.log"; return 1; }
    cmp build/windows/skarvel-*-win64.zip "$scratch"/again/build/windows/skarvel-*-win64.zip
}
check "a second build of the zip, from a clone, is the same bytes" zip_again

printf '\nAll passed: %s steps in %s s.\n' "$steps" "$((SECONDS - started))"
