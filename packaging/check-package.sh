#!/usr/bin/env bash
# Builds the Debian source and binary packages as a distribution does
# (dpkg-buildpackage, from debian/, its tests run by dh_auto_test) and checks
# them: lintian finds nothing, the manual pages are clean, the package holds
# what it should, its programs make the build's header from its demo font and
# load the C library only (glyphpad zlib too), a second build in another folder
# under another umask is byte for byte the same, and, as root, the package
# installs, passes its own test and purges leaving nothing.
#   bash packaging/check-package.sh   (from tests/run-all.sh, after the default workflow)
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/checks.sh
source build/default/project-lists.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}

# The source as it stands, its build folders aside, built in `folder` under
# `mask` as from a clean clone: debian/rules makes the upstream tarball.
package_in() {
    local folder=$1 mask=$2
    mkdir -p "$folder/skarvel-$upstream" &&
        tar --exclude=./build --exclude=./.git -cf - . | tar -xf - -C "$folder/skarvel-$upstream" &&
        (cd "$folder/skarvel-$upstream" && umask "$mask" && dpkg-buildpackage -us -uc -j"$(nproc)")
}
check "dpkg-buildpackage builds the source and binary packages, their tests passing" package_in "$scratch/one" 022
deb=$(echo "$scratch"/one/skarvel_"$version"_*.deb)
changes=$(echo "$scratch"/one/skarvel_"$version"_*.changes)
check "lintian finds nothing in the packages" lintian --fail-on error,warning "$changes"

dpkg-deb -x "$deb" "$scratch/unpacked"
manual_pages() {
    local pages=()
    for program in "${programs[@]}"; do
        zcat "$scratch/unpacked/usr/share/man/man1/$program.1.gz" > "$scratch/$program.1" && pages+=("$scratch/$program.1")
    done
    mandoc -T lint -W warning "${pages[@]}"
}
check "mandoc finds nothing in the manual pages" manual_pages
expected=(usr/share/doc/skarvel/copyright usr/share/doc/skarvel/changelog.Debian.gz usr/share/skarvel/demo.fnt)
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
        if ldd "$scratch/unpacked/usr/bin/$program" | grep -v "${allowed[@]}" | grep -q .; then
            ldd "$scratch/unpacked/usr/bin/$program"; echo "$program loads more than it should"; return 1
        fi
    done
}
check "the programs load the C library only (and glyphpad zlib)" only_the_c_library

reproducible() {
    DEB_BUILD_OPTIONS=nocheck package_in "$scratch/two" 002 && cmp "$deb" "$scratch"/two/skarvel_"$version"_*.deb
}
check "a second build, in another folder and under umask 002, is byte for byte the same" reproducible

if [ "$(id -u)" -ne 0 ]; then
    echo "  installing the package needs root: not tried"
    exit 0
fi
installs_and_purges() {
    ! dpkg -s skarvel >/dev/null 2>&1 || { echo "skarvel is installed already: not touched"; return 1; }
    dpkg -i "$deb" && AUTOPKGTEST_TMP="$scratch/autopkgtest" && mkdir "$AUTOPKGTEST_TMP" &&
        AUTOPKGTEST_TMP=$AUTOPKGTEST_TMP debian/tests/demo-font
    local status=$?
    dpkg --purge skarvel || return 1
    for file in "${expected[@]}" usr/share/skarvel usr/share/doc/skarvel; do
        [ ! -e "/$file" ] || { echo "/$file is left after the purge"; return 1; }
    done
    return "$status"
}
check "the package installs, passes its own test (debian/tests) and purges leaving nothing" installs_and_purges
