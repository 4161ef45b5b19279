#!/usr/bin/env bash
# libpng and FreeType for the Windows build, from Debian's own source packages
# (libpng1.6 and freetype, the versions its security team keeps patched), built
# with their Debian patches for x86_64-w64-mingw32 as DLLs that glyphpad loads
# beside it, zlib (Debian's libz-mingw-w64-dev) linked into them:
#
#   windows-dependencies.sh WORK PREFIX TOOLCHAIN
#
# WORK holds apt's lists and the unpacked sources, PREFIX receives bin/*.dll,
# lib/*.dll.a, include/ and share/licenses/<package>/ (the licence, and the
# Debian version in a file "version"). apt-get is given a sources list of its
# own, a deb-src line beside each of the machine's Debian deb lines, and lists
# and a cache in WORK: the machine's apt is left as it was. apt-get source
# checks each package against the archive's signed indexes, and dpkg-source
# applies its patches; a package that apt cannot find or verify stops the
# build with its name. The DLLs hold no time and no path of the build.
set -euo pipefail

work=$1
prefix=$2
toolchain=$3
packages=(libpng1.6 freetype)
host=x86_64-w64-mingw32
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-4}

fail() {
    printf 'windows-dependencies: %s\n' "$*" >&2
    exit 1
}

# The machine's Debian sources as deb-src: each deb822 stanza, or one-line
# entry, that is signed by Debian's archive key or names a Debian archive.
source_lines() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -n -E '/^[[:space:]]*deb[[:space:]]/{/debian-archive-keyring|\/debian(-security)?\/?[[:space:]]/s/^[[:space:]]*deb[[:space:]]/deb-src /p}' \
            "$file"
    done
}
source_stanzas() {
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /debian-archive-keyring|URIs:[^\n]*\/debian(-security)?\/?([ \n]|$)/ && !/\nEnabled: *no/ {
                 n = split($0, lines, "\n")
                 out = ""
                 for (i = 1; i <= n; ++i) {
                     if (lines[i] ~ /^Types:/) lines[i] = "Types: deb-src"
                     out = out lines[i] (i < n ? "\n" : "")
                 }
                 print out
             }' "$file"
    done
}

apt_dir=$work/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
source_lines >"$apt_dir/sources.list"
source_stanzas >"$apt_dir/sources.list.d/debian.sources"
[ -s "$apt_dir/sources.list" ] || [ -s "$apt_dir/sources.list.d/debian.sources" ] ||
    fail "the machine's apt sources name no Debian archive to take the source packages ${packages[*]} from"
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
             -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" -o Debug::NoLocking=true
             -o APT::Get::AllowUnauthenticated=false -o Acquire::AllowInsecureRepositories=false
             -o DPkg::Lock::Timeout=600)
[ "$(id -u)" -eq 0 ] || apt_options+=(-o APT::Sandbox::User="$(id -un)")
echo "windows-dependencies: apt-get update of the Debian source indexes"
if ! LC_ALL=C apt-get "${apt_options[@]}" -q update >"$work/apt-update.log" 2>&1 ||
    grep -E '^(W|E): .*(NO_PUBKEY|not signed|BADSIG|is not signed|Failed to fetch|could not be verified)' \
        "$work/apt-update.log" >&2; then
    cat "$work/apt-update.log" >&2
    fail "apt-get update could not fetch and verify the source indexes of ${packages[*]}"
fi

rm -rf "$work/sources"
mkdir -p "$work/sources"
for package in "${packages[@]}"; do
    echo "windows-dependencies: apt-get source $package"
    (cd "$work/sources" && LC_ALL=C apt-get "${apt_options[@]}" -q -y source "$package") \
        >"$work/source-$package.log" 2>&1 || {
        cat "$work/source-$package.log" >&2
        fail "the source package $package could not be fetched and verified from Debian's archive"
    }
    grep -q '^dpkg-source: info: applying ' "$work/source-$package.log" ||
        grep -q 'extracting' "$work/source-$package.log" ||
        fail "apt-get source $package unpacked nothing"
done
source_of() {  # the unpacked folder of a package
    local folder
    folder=$(find "$work/sources" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n 1)
    [ -n "$folder" ] || fail "apt-get source $1 left no folder"
    printf '%s\n' "$folder"
}
version_of() { sed -n -E "1s/^[^ ]+ \\(([^)]*)\\).*/\\1/p" "$1/debian/changelog"; }

rm -rf "$prefix"
mkdir -p "$prefix"
zlib=/usr/$host/lib/libz.a
[ -f "$zlib" ] || fail "$zlib is missing (Debian package libz-mingw-w64-dev)"
build() {  # build <folder> <cmake options...>
    local source=$1
    shift
    local build=$work/build-$(basename "$source")
    rm -rf "$build"
    # No path of the build in the code, no time in the DLL, and the compiler's
    # runtime linked in.
    local flags="-ffile-prefix-map=$source=. -ffile-prefix-map=$build=."
    cmake -S "$source" -B "$build" -G "Unix Makefiles" --toolchain "$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$flags" \
        -DCMAKE_SHARED_LINKER_FLAGS="-static-libgcc -Wl,--no-insert-timestamp" \
        -DCMAKE_EXE_LINKER_FLAGS="-static-libgcc -Wl,--no-insert-timestamp" \
        -DCMAKE_FIND_ROOT_PATH="/usr/$host;$prefix" -DZLIB_LIBRARY="$zlib" -DZLIB_INCLUDE_DIR="/usr/$host/include" \
        "$@" >"$build.log" 2>&1 &&
        cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 &&
        cmake --install "$build" >>"$build.log" 2>&1 || {
        tail -n 40 "$build.log" >&2
        fail "building $(basename "$source") for $host failed (the log: $build.log)"
    }
}
licence() {  # licence <package> <folder> <file>:<name it is kept as>...
    local package=$1 folder=$2
    shift 2
    mkdir -p "$prefix/share/licenses/$package"
    version_of "$folder" >"$prefix/share/licenses/$package/version"
    for file in "$@"; do cp "$folder/${file%%:*}" "$prefix/share/licenses/$package/${file#*:}"; done
}

png=$(source_of libpng1.6)
echo "windows-dependencies: building libpng $(version_of "$png")"
build "$png" -DPNG_SHARED=ON -DPNG_STATIC=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_FRAMEWORK=OFF \
    -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON -DSKIP_INSTALL_EXPORT=ON
licence libpng1.6 "$png" LICENSE:LICENSE

freetype=$(source_of freetype)
echo "windows-dependencies: building FreeType $(version_of "$freetype")"
# zlib for its compressed fonts (PCF in gzip, WOFF); nothing else.
build "$freetype" -DBUILD_SHARED_LIBS=ON -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
licence freetype "$freetype" LICENSE.TXT:LICENSE.TXT docs/FTL.TXT:FTL.TXT src/bdf/README:README.bdf \
    src/pcf/README:README.pcf
# The years of its copyright, for the credit its licence asks for.
grep -m 1 -o -E 'Copyright \(C\) [0-9]{4}-[0-9]{4}' "$freetype/include/freetype/freetype.h" | grep -o -E '[0-9-]+$' \
    >"$prefix/share/licenses/freetype/years" || fail "FreeType's header gives no years of its copyright"
for dll in libpng16.dll libfreetype.dll; do  # the names glyphpad loads them by
    [ -f "$prefix/bin/$dll" ] || fail "the build made no $prefix/bin/$dll"
done
echo "windows-dependencies: built $(cat "$prefix"/share/licenses/*/version | tr '\n' ' ')in $prefix"
