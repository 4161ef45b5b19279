#!/usr/bin/env bash
# The exporter's cost on the demo font, measured against `xxd -i` on the same
# file and against /bin/true (a process that does nothing), and again on a font
# that carries a 1 GiB tail of trailing bytes (a sparse file) that is never read;
# then glyphpad's dump of the demo font and its build back, its import of a
# 6x12 console font (gzip-compressed PSF 2, from Debian's console-setup-linux),
# its sheet of the demo font in SVG and in PNG (which loads libpng), its import
# of X11's 6x12 font as BDF (xfonts-base's PCF made BDF by pcf2bdf; 27 KB),
# beside bdftopcf on the same file, and of an outline font through FreeType
# (DejaVu Sans at 12 pixels, from fonts-dejavu-core; its glyphs that do not fit
# the cell cut, the notes that say so to /dev/null), beside FreeType alone
# rendering the same glyphs (bench/freetype_floor.cpp); its export of the demo
# font as packed C tables (the note of their size to /dev/null); and the editor under a
# pseudo-terminal: the time to its first whole frame, against /bin/true started
# the same way, the bytes one pixel toggled writes, and the bytes one move in
# the map writes, with the cells it draws held against those that change.
#
#   bash bench/run.sh [ROUNDS]
#   bash bench/run.sh --editor [ROUNDS]   (the editor's part alone)
#
# Prints the median time of each from one paired run, the peak memory of each
# (/usr/bin/time -v) and the instructions of each (valgrind --tool=callgrind),
# with the ratios the targets are set in. Exits 1 if a target is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
editor_only=0
[ "${1:-}" = --editor ] && { editor_only=1; shift; }
rounds=${1:-2000}

need=()
command -v xxd >/dev/null || need+=(xxd)
command -v valgrind >/dev/null || need+=(valgrind)
[ -x /usr/bin/time ] || need+=(time)
console_font=/usr/share/consolefonts/Lat15-Terminus12x6.psf.gz
[ -f "$console_font" ] || need+=(console-setup-linux)
x11_font=/usr/share/fonts/X11/misc/6x12-ISO8859-1.pcf.gz
[ -f "$x11_font" ] || need+=(xfonts-base)
command -v pcf2bdf >/dev/null || need+=(pcf2bdf)
command -v bdftopcf >/dev/null || need+=(xfonts-utils)
outline_font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
[ -f "$outline_font" ] || need+=(fonts-dejavu-core)
((editor_only)) && need=()  # the editor's part needs none of them
if ((${#need[@]})); then
    sudo=$([ "$(id -u)" -eq 0 ] || echo sudo)
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target brimlet glyphpad paired_time first_frame demo_font >/dev/null
build=$PWD/build/default

# In memory where there is a tmpfs, so that the disk's cost of creating and
# replacing the output files (the same for both programs) does not hide theirs.
parent=/tmp
[ -w /dev/shm ] && parent=/dev/shm
work=$(mktemp -d "$parent/fontfile-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$build/demo.fnt" demo.fnt

missed=0
target() {  # name, value, limit
    local verdict=met
    awk -v v="$2" -v l="$3" 'BEGIN { exit !(v <= l) }' || { verdict=MISSED; missed=1; }
    printf '%-46s %6s  (at most %s)  %s\n' "$1" "$2" "$3" "$verdict"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

# The frame ends with the line of keys; the editor quits at once on q.
cp demo.fnt edit.fnt
LC_ALL=C.UTF-8 TERM=xterm "$build/first_frame" "$rounds" "? all keys" "$build/glyphpad" edit edit.fnt > frames
figure() { awk -v name="$1" -v field="${2:-2}" '$1 == name {print $field}' frames; }
frame_time=$(figure first-frame) pty_true_time=$(figure true) toggle_bytes=$(figure toggle)
map_bytes=$(figure map-move 2) map_drawn=$(figure map-move 3) map_changed=$(figure map-move 4) map_stray=$(figure map-move 5)
cmp -s demo.fnt edit.fnt || { echo "the editor changed the font"; exit 1; }
editor_figures() {
    printf '%-32s %12s\n' "glyphpad edit, first frame (pty)" "$frame_time" "/bin/true (pty)" "$pty_true_time"
    printf '%-32s %12s bytes\n' "glyphpad edit, a pixel toggled" "$toggle_bytes"
    printf '%-32s %12s bytes, %s cells drawn, %s of them changed\n' "glyphpad edit, a move in the map" \
        "$map_bytes" "$map_drawn" "$map_changed"
}
editor_targets() {
    target "time, edit's first frame / /bin/true (pty)" "$(ratio "$frame_time" "$pty_true_time")" 2.0
    target "bytes written for a pixel toggled" "$toggle_bytes" 64
    target "unchanged cells at a map move's runs' ends" "$map_stray" 0
}
if ((editor_only)); then
    printf '\n%s rounds\n' "$rounds"
    editor_figures
    echo
    editor_targets
    exit $missed
fi
cp demo.fnt tail.fnt
truncate -s +1G tail.fnt
echo "demo.fnt demo.h" > plain.answers
echo "tail.fnt tail.h" > tail.answers
"$build/glyphpad" dump demo.fnt demo.txt
cp "$console_font" console.psf.gz
# The PNG sheet is timed only if this glyphpad writes one (built with libpng-dev).
"$build/glyphpad" sheet demo.fnt sheet.png && "$build/glyphpad" import --name main/demo sheet.png sheet.fnt
gzip -dc "$x11_font" > x11.pcf && pcf2bdf -o x11.bdf x11.pcf
cp "$outline_font" outline.ttf
echo "machine: $(nproc) cores, $(uname -r); work folder on $(df --output=fstype . | tail -1)"
echo "files: demo.fnt $(stat -c %s demo.fnt) bytes, tail.fnt $(stat -c %s tail.fnt) bytes ($(du -k tail.fnt | cut -f1) KiB on disk)"
echo "       x11.bdf $(stat -c %s x11.bdf) bytes, outline.ttf $(stat -c %s outline.ttf) bytes"

"$build/paired_time" "$rounds" \
    -- "$build/brimlet" "<plain.answers" \
    -- xxd -i demo.fnt demo.x \
    -- /bin/true \
    -- "$build/brimlet" "<tail.answers" \
    -- "$build/glyphpad" dump demo.fnt demo.txt \
    -- "$build/glyphpad" build demo.txt back.fnt \
    -- "$build/glyphpad" import console.psf.gz console.fnt \
    -- "$build/glyphpad" sheet demo.fnt sheet.svg \
    -- "$build/glyphpad" sheet demo.fnt sheet.png \
    -- "$build/glyphpad" import x11.bdf x11.fnt \
    -- bdftopcf -o again.pcf x11.bdf \
    -- "$build/glyphpad" import --clip --size 12 outline.ttf outline.fnt "2>/dev/null" \
    -- "$build/freetype_floor" outline.ttf 12 \
    -- "$build/glyphpad" export --packed demo.fnt demo_font.h "2>/dev/null" > times
median() { sed -n "${1}p" times | cut -d' ' -f1; }

# The median peak resident size, in KiB, of 25 runs: five runs each of five
# fresh copies of the program. The resident size counts the program's file
# pages as the system cached them, in pieces whose size varies from one copy of
# the same file to another: tens of KiB either way, more than the programs differ.
peak() {
    local program copy
    program=$(command -v "$1")
    shift
    for copy in 1 2 3 4 5; do
        cp "$program" "copy.$copy"
        for _ in 1 2 3 4 5; do
            /usr/bin/time -v "./copy.$copy" "$@" 2>&1 >/dev/null < "${input:-/dev/null}" |
                awk -F': ' '/Maximum resident/ {print $2}'
        done
        rm "copy.$copy"
    done | sort -n | sed -n 13p
}
instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        awk '/Collected/ {print $NF}'
}

brimlet_time=$(median 1) xxd_time=$(median 2) true_time=$(median 3) tail_time=$(median 4)
dump_time=$(median 5) build_time=$(median 6) import_time=$(median 7)
svg_time=$(median 8) png_time=$(median 9)
bdf_time=$(median 10) bdftopcf_time=$(median 11) outline_time=$(median 12) floor_time=$(median 13)
c_time=$(median 14)
brimlet_peak=$(input=plain.answers peak "$build/brimlet") xxd_peak=$(peak xxd -i demo.fnt demo.x)
true_peak=$(peak /bin/true) tail_peak=$(input=tail.answers peak "$build/brimlet")
brimlet_ir=$(instructions "$build/brimlet" < plain.answers) xxd_ir=$(instructions xxd -i demo.fnt demo.x)
true_ir=$(instructions /bin/true) tail_ir=$(instructions "$build/brimlet" < tail.answers)
dump_peak=$(peak "$build/glyphpad" dump demo.fnt demo.txt) build_peak=$(peak "$build/glyphpad" build demo.txt back.fnt)
dump_ir=$(instructions "$build/glyphpad" dump demo.fnt demo.txt)
build_ir=$(instructions "$build/glyphpad" build demo.txt back.fnt)
import_peak=$(peak "$build/glyphpad" import console.psf.gz console.fnt)
import_ir=$(instructions "$build/glyphpad" import console.psf.gz console.fnt)
svg_peak=$(peak "$build/glyphpad" sheet demo.fnt sheet.svg) png_peak=$(peak "$build/glyphpad" sheet demo.fnt sheet.png)
svg_ir=$(instructions "$build/glyphpad" sheet demo.fnt sheet.svg)
png_ir=$(instructions "$build/glyphpad" sheet demo.fnt sheet.png)
bdf_peak=$(peak "$build/glyphpad" import x11.bdf x11.fnt) bdftopcf_peak=$(peak bdftopcf -o again.pcf x11.bdf)
bdf_ir=$(instructions "$build/glyphpad" import x11.bdf x11.fnt) bdftopcf_ir=$(instructions bdftopcf -o again.pcf x11.bdf)
outline_peak=$(peak "$build/glyphpad" import --clip --size 12 outline.ttf outline.fnt)
outline_ir=$(instructions "$build/glyphpad" import --clip --size 12 outline.ttf outline.fnt)
floor_peak=$(peak "$build/freetype_floor" outline.ttf 12) floor_ir=$(instructions "$build/freetype_floor" outline.ttf 12)
c_peak=$(peak "$build/glyphpad" export --packed demo.fnt demo_font.h)
c_ir=$(instructions "$build/glyphpad" export --packed demo.fnt demo_font.h)
cmp -s demo.fnt back.fnt || { echo "glyphpad did not build the font back"; exit 1; }
cmp -s demo.h tail.h || { echo "the two headers differ"; exit 1; }

printf '\n%-36s %12s %10s %14s\n' "$rounds paired rounds" "median (us)" "peak (KiB)" "instructions"
printf '%-36s %12s %10s %14s\n' "brimlet, demo font" "$brimlet_time" "$brimlet_peak" "$brimlet_ir" \
    "xxd -i, demo font" "$xxd_time" "$xxd_peak" "$xxd_ir" \
    "/bin/true" "$true_time" "$true_peak" "$true_ir" \
    "brimlet, font with 1 GiB tail" "$tail_time" "$tail_peak" "$tail_ir" \
    "glyphpad dump, demo font" "$dump_time" "$dump_peak" "$dump_ir" \
    "glyphpad build, demo font" "$build_time" "$build_peak" "$build_ir" \
    "glyphpad import, 6x12 console font" "$import_time" "$import_peak" "$import_ir" \
    "glyphpad sheet, demo font, SVG" "$svg_time" "$svg_peak" "$svg_ir" \
    "glyphpad sheet, demo font, PNG" "$png_time" "$png_peak" "$png_ir" \
    "glyphpad import, 6x12 BDF" "$bdf_time" "$bdf_peak" "$bdf_ir" \
    "bdftopcf, 6x12 BDF" "$bdftopcf_time" "$bdftopcf_peak" "$bdftopcf_ir" \
    "glyphpad import, DejaVu Sans 12 px" "$outline_time" "$outline_peak" "$outline_ir" \
    "FreeType alone, DejaVu Sans 12 px" "$floor_time" "$floor_peak" "$floor_ir" \
    "glyphpad export, demo font, packed C" "$c_time" "$c_peak" "$c_ir"
editor_figures
echo
target "time, brimlet / xxd -i" "$(ratio "$brimlet_time" "$xxd_time")" 1.0
target "time, brimlet / /bin/true" "$(ratio "$brimlet_time" "$true_time")" 1.25
target "instructions, brimlet / xxd -i" "$(ratio "$brimlet_ir" "$xxd_ir")" 0.2
target "peak memory, brimlet / xxd -i" "$(ratio "$brimlet_peak" "$xxd_peak")" 1.0
target "time, 1 GiB tail / plain" "$(ratio "$tail_time" "$brimlet_time")" 1.1
target "time, glyphpad dump / /bin/true" "$(ratio "$dump_time" "$true_time")" 1.5
target "time, glyphpad build / /bin/true" "$(ratio "$build_time" "$true_time")" 1.5
target "time, glyphpad import / /bin/true" "$(ratio "$import_time" "$true_time")" 2.0
target "time, glyphpad PNG sheet / /bin/true" "$(ratio "$png_time" "$true_time")" 2.0
editor_targets
target "instructions, import 6x12 BDF / bdftopcf" "$(ratio "$bdf_ir" "$bdftopcf_ir")" 0.5
target "time, import 6x12 BDF / /bin/true" "$(ratio "$bdf_time" "$true_time")" 1.5
target "time, import DejaVu Sans 12 px / /bin/true" "$(ratio "$outline_time" "$true_time")" 3.0
target "time, import DejaVu Sans 12 px / FreeType alone" "$(ratio "$outline_time" "$floor_time")" 1.1
target "time, export packed C / /bin/true" "$(ratio "$c_time" "$true_time")" 1.5
exit $missed
