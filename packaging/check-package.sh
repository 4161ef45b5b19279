#!/usr/bin/env bash
# Checks the Debian package the default preset made (build/default): lintian and
# mandoc find nothing, it holds what it should, its programs make the build's
# header from its demo font and load the C library only, and two clean builds
# of it with SOURCE_DATE_EPOCH set are byte for byte the same.
#   bash packaging/check-package.sh   (from tests/run-all.sh, after the default workflow)
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/checks.sh
source build/default/project-lists.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

deb=$(echo build/default/skarvel_*_amd64.deb)
check "lintian finds nothing in the package" lintian --fail-on error,warning "$deb"
pages=()
for program in "${programs[@]}"; do pages+=("build/default/man/$program.1"); done
check "mandoc finds nothing in the manual pages" mandoc -T lint -W warning "${pages[@]}"

dpkg-deb -x "$deb" "$scratch/unpacked"
expected=(usr/share/doc/skarvel/copyright usr/share/doc/skarvel/changelog.gz usr/share/skarvel/demo.fnt)
for program in "${programs[@]}"; do expected+=("usr/bin/$program" "usr/share/man/man1/$program.1.gz"); done
holds_all() { for file in "${expected[@]}"; do test -f "$scratch/unpacked/$file" || { echo "no /$file"; return 1; }; done; }
check "the package holds the programs, their manual pages, the licence and the demo font" holds_all

same_header() {
    mkdir "$scratch/run" && cp "$scratch/unpacked/usr/share/skarvel/demo.fnt" "$scratch/run" &&
        (cd "$scratch/run" && echo demo.fnt demo.h | ../unpacked/usr/bin/brimlet >/dev/null) &&
        (cd build/default && echo demo.fnt demo.h | ./brimlet >/dev/null) &&
        cmp "$scratch/run/demo.h" build/default/demo.h
}
check "the package's exporter makes the build's header from the package's demo font" same_header

# Their start-up is most of what a run costs. glyphpad reads gzip-compressed fonts through zlib.
only_the_c_library() {
    for program in "${programs[@]}"; do
        allowed=(-e libc.so -e linux-vdso -e ld-linux)
        [ "$program" = glyphpad ] && allowed+=(-e libz.so)
        if ldd "build/default/$program" | grep -v "${allowed[@]}" | grep -q .; then
            ldd "build/default/$program"; echo "$program loads more than it should"; return 1
        fi
    done
}
check "the programs load the C library only (and glyphpad zlib)" only_the_c_library

reproducible() {
    export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 1766361600)}
    for build in 1 2; do
        cmake -S . -B "$scratch/repro-$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF &&
            cmake --build "$scratch/repro-$build" && (cd "$scratch/repro-$build" && cpack) || return 1
    done
    cmp "$scratch"/repro-1/skarvel_*_amd64.deb "$scratch"/repro-2/skarvel_*_amd64.deb
}
check "two clean builds of the package in two folders are byte for byte the same" reproducible
