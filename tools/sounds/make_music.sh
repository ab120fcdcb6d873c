#!/usr/bin/env bash
# Renders one background music piece from its recipe and writes it as an mp3 file.
#
#   make_music.sh RECIPES PIECE OUT.mp3
#
# RECIPES is music.txt; music.awk turns the piece's recipe into sox commands, which this
# script runs in a temporary folder. The result is a seamless loop (the reverb tail is
# folded back onto the start, with a few milliseconds of fade at both ends), encoded by
# lame as 44.1 kHz joint stereo at 112 kbit/s, at about -25 dBFS RMS.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"

if [[ $# -ne 3 ]]; then
    echo "usage: $0 RECIPES PIECE OUT.mp3" >&2
    exit 2
fi
recipes=$1 piece=$2 out=$3

require_tool sox sox
require_tool lame lame
require_tool awk mawk

[[ -r $recipes ]] || { echo "error: cannot read $recipes" >&2; exit 1; }
mkdir -p "$(dirname "$out")"
make_workdir

awk -v piece="$piece" -f "$here/music.awk" "$recipes" > "$work/render.sh"
(cd "$work" && bash ./render.sh)

length=$(soxi -D "$work/loop.wav")
if ! awk -v s="$length" 'BEGIN { exit !(s >= 22) }'; then
    echo "error: $piece lasts only $length s; the music needs at least 22 s" >&2
    exit 1
fi
# Bring the loudness to about -25 dBFS RMS, well below the narrations (about -20), with
# the peak kept under -1 dBFS.
gain=$(sox "$work/loop.wav" -n stats 2>&1 |
       awk '/^Pk lev dB/ { pk = $4 } /^RMS lev dB/ { rms = $4 }
            END { g = -25 - rms; if (pk + g > -1) g = -1 - pk; printf "%.2f", g }')
sox -R -V1 "$work/loop.wav" "$work/final.wav" gain "$gain"
encode_mp3 "$work/final.wav" "$out" 112
printf '%s: %.1f s in %s\n' "$piece" "$length" "$out"
