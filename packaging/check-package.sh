#!/usr/bin/env bash
# Builds the Debian packages as a packager does, from the release tarball of
# the commit checked out (HEAD: what is not committed is not in it), and checks
# them:
# - the release tarball (packaging/release-tarball.sh) is the same bytes from
#   this tree under umask 022 and from a clone under umask 077;
# - uscan follows debian/watch to it (served on the loopback) and makes the
#   orig tarball of it; dpkg-buildpackage builds the source and binary packages
#   from that, their tests passing, `debian/rules clean` touches nothing beside
#   the tree, and -S builds the source package again afterwards;
# - lintian -EviIL +pedantic finds nothing that an override does not explain,
#   mandoc nothing in the manual pages (their style included);
# - the package holds what it should, its programs make the build's header
#   from its demo font and load the C library only (glyphpad zlib too);
# - a second build in another folder, under another umask, time zone and
#   locale, is byte for byte the same;
# - an arm64 cross build (nocheck) succeeds, its demo font drawn by a glyphpad
#   for the build machine that links no zlib;
# - as root, the package installs, passes its own test with nothing on
#   standard error, and purges leaving nothing.
#   bash packaging/check-package.sh   (from tests/run-all.sh, after the default workflow)
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/checks.sh
source build/default/project-lists.sh
scratch=$(mktemp -d)
server=
trap '[ -z "$server" ] || kill "$server"; rm -rf "$scratch"' EXIT
version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
tarball=skarvel-$upstream.tar.gz
orig=skarvel_$upstream.orig.tar.gz
git diff --quiet HEAD || echo "  (the changes not committed are not in the packages: they are built from HEAD)"

same_release() {
    mkdir "$scratch/releases" "$scratch/releases-077" &&
        (umask 022 && packaging/release-tarball.sh HEAD "$scratch/releases") &&
        (umask 077 && git clone -q . "$scratch/clone" &&
            cd "$scratch/clone" && packaging/release-tarball.sh HEAD "$scratch/releases-077") &&
        cmp "$scratch/releases/$tarball" "$scratch/releases-077/$tarball"
}
check "the release tarball is the same bytes from this tree (umask 022) and from a clone (umask 077)" same_release

# The packaging alone, as a packager keeps it; uscan gets a copy of it whose
# watch file points at the releases served here.
mkdir "$scratch/packaging" && git archive --prefix=debian/ HEAD:debian | tar -xf - -C "$scratch/packaging"
fetch_orig() {
    local port=
    python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$scratch/releases" >"$scratch/server.log" 2>&1 &
    server=$!
    for _ in $(seq 100); do
        port=$(sed -n 's/^Serving HTTP on .* port \([0-9]*\) .*/\1/p' "$scratch/server.log")
        [ -z "$port" ] || break
        sleep 0.1
    done
    [ -n "$port" ] || { cat "$scratch/server.log"; return 1; }
    mkdir -p "$scratch/uscan/debian" "$scratch/one" && cp "$scratch/packaging/debian/changelog" "$scratch/uscan/debian/" &&
        sed "s,https://quenlor.example/releases/,http://127.0.0.1:$port/," "$scratch/packaging/debian/watch" \
            > "$scratch/uscan/debian/watch" &&
        (cd "$scratch/uscan" && uscan --no-conf --download-current-version --destdir "$scratch/one") &&
        cmp "$scratch/one/$orig" "$scratch/releases/$tarball"
}
check "uscan follows debian/watch to the release tarball and makes the orig tarball of it" fetch_orig
kill "$server" && server=

# The orig tarball unpacked in `folder`, with the packaging beside it.
unpack_in() {
    local folder=$1
    mkdir -p "$folder" && { [ -e "$folder/$orig" ] || cp -L "$scratch/one/$orig" "$folder/"; } &&
        tar -xzf "$folder/$orig" -C "$folder" && cp -r "$scratch/packaging/debian" "$folder/skarvel-$upstream/"
}
package_in() {
    local folder=$1 mask=$2
    unpack_in "$folder" && (cd "$folder/skarvel-$upstream" && umask "$mask" && dpkg-buildpackage -us -uc -j"$(nproc)")
}
check "dpkg-buildpackage builds the source and binary packages from it, their tests passing" package_in "$scratch/one" 022
deb=$(echo "$scratch"/one/skarvel_"$version"_*.deb)
changes=$(echo "$scratch"/one/skarvel_"$version"_*.changes)

beside_the_tree() { find "$scratch/one" -mindepth 1 -maxdepth 1 ! -name "skarvel-$upstream" -printf '%f %s %T@\n' | sort; }
clean_only_cleans() {
    local before
    before=$(beside_the_tree) && (cd "$scratch/one/skarvel-$upstream" && debian/rules clean) &&
        [ "$(beside_the_tree)" = "$before" ] || { diff <(echo "$before") <(beside_the_tree); return 1; }
}
check "debian/rules clean changes nothing beside the tree" clean_only_cleans
source_again() { (cd "$scratch/one/skarvel-$upstream" && dpkg-buildpackage -S -us -uc); }
check "dpkg-buildpackage -S builds the source package again after the build" source_again

lintian_explains_all() {
    lintian -EviIL +pedantic "$changes" "$scratch/one/skarvel_${version}_source.changes" > "$scratch/lintian.log" 2>&1
    if grep -E '^[EWIPX]: ' "$scratch/lintian.log"; then return 1; fi
}
check "lintian -EviIL +pedantic finds nothing that an override does not explain" lintian_explains_all

dpkg-deb -x "$deb" "$scratch/unpacked"
manual_pages() {
    local pages=()
    for program in "${programs[@]}"; do
        zcat "$scratch/unpacked/usr/share/man/man1/$program.1.gz" > "$scratch/$program.1" && pages+=("$scratch/$program.1")
    done
    mandoc -T lint -W style "${pages[@]}"
}
check "mandoc finds nothing in the manual pages, their style included" manual_pages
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

# Their start-up is most of what a run costs: glyphpad loads zlib, libpng and
# FreeType only for the commands that meet their data.
only_the_c_library() {
    for program in "${programs[@]}"; do
        allowed=(-e libc.so -e linux-vdso -e ld-linux)
        if ldd "$scratch/unpacked/usr/bin/$program" | grep -v "${allowed[@]}" | grep -q .; then
            ldd "$scratch/unpacked/usr/bin/$program"; echo "$program loads more than it should"; return 1
        fi
    done
}
check "the programs load the C library only" only_the_c_library

reproducible() {
    DEB_BUILD_OPTIONS=nocheck TZ=XYZ-14 LC_ALL=C.UTF-8 package_in "$scratch/two" 002 &&
        cmp "$deb" "$scratch"/two/skarvel_"$version"_*.deb
}
check "a second build, in another folder, under umask 002, 14 hours ahead and in C.UTF-8, is byte for byte the same" reproducible

# The build machine's glyphpad draws the demo font; it needs no zlib of the build machine's.
cross_builds() {
    local tree=$scratch/arm64/skarvel-$upstream
    unpack_in "$scratch/arm64" &&
        (cd "$tree" && DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -a arm64 -Pnocheck -B -us -uc -j"$(nproc)") &&
        [ "$(dpkg-deb -f "$scratch"/arm64/skarvel_"$version"_arm64.deb Architecture)" = arm64 ] &&
        ! objdump -p "$tree"/obj-aarch64-linux-gnu/demo/host/glyphpad | grep -q 'NEEDED.*libz'
}
check "an arm64 cross build succeeds, its build machine's glyphpad linking no zlib" cross_builds

if [ "$(id -u)" -ne 0 ]; then
    echo "  installing the package needs root: not tried"
    exit 0
fi
installs_and_purges() {
    ! dpkg -s skarvel >/dev/null 2>&1 || { echo "skarvel is installed already: not touched"; return 1; }
    dpkg -i "$deb" && mkdir "$scratch/autopkgtest" &&
        AUTOPKGTEST_TMP=$scratch/autopkgtest debian/tests/demo-font 2>"$scratch/test-errors" &&
        { [ ! -s "$scratch/test-errors" ] || { echo "on standard error:"; cat "$scratch/test-errors"; false; }; }
    local status=$?
    dpkg --purge skarvel || return 1
    for file in "${expected[@]}" usr/share/skarvel usr/share/doc/skarvel; do
        [ ! -e "/$file" ] || { echo "/$file is left after the purge"; return 1; }
    done
    return "$status"
}
check "the package installs, passes its own test (debian/tests) quietly and purges leaving nothing" installs_and_purges
