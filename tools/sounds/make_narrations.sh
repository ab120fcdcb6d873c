#!/usr/bin/env bash
# Speaks every narration of the table in one voice and writes them as mp3 files.
#
#   make_narrations.sh TEXTS VOICE OUTDIR
#
# TEXTS  the narration list (name, tab, kana text; "#" starts a comment line)
# VOICE  man | women | child
# OUTDIR receives NAME.mp3 for every line of TEXTS
#
# Each text is spoken by espeak-ng's Japanese voice with a voice variant, pitch and speed
# of its own; sox trims the silence around it, brings the peak to -3 dBFS and adds a short
# fade and a little air at both ends; lame encodes 44.1 kHz mono at 64 kbit/s.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"

if [[ $# -ne 3 ]]; then
    echo "usage: $0 TEXTS man|women|child OUTDIR" >&2
    exit 2
fi
texts=$1 voice=$2 outdir=$3

require_tool espeak-ng espeak-ng
require_tool sox sox
require_tool lame lame

# espeak-ng settings: variant, pitch (0-99), speed (words a minute); then the sox pitch
# shift in cents, which raises the formants with the pitch (a smaller speaker).
case $voice in
    man)   variant=ja+m3 pitch=38 speed=150 shift=0 ;;
    women) variant=ja+f4 pitch=72 speed=158 shift=0 ;;
    child) variant=ja+f5 pitch=85 speed=168 shift=250 ;;
    *) echo "error: unknown voice '$voice' (man, women or child)" >&2; exit 2 ;;
esac

[[ -r $texts ]] || { echo "error: cannot read $texts" >&2; exit 1; }
mkdir -p "$outdir"
make_workdir

effects=(rate 44100 highpass 70)
if [[ $shift != 0 ]]; then
    effects+=(pitch "$shift")
fi
# Trim the silence at both ends and fade each end (sox trims and fades only the start of
# a stream of unknown length, hence the reversals), then level and pad.
effects+=(silence 1 0.005 0.2% reverse silence 1 0.005 0.2% fade q 0.035 reverse fade q 0.008
          norm -3 pad 0.04 0.12)

count=0
while IFS=$'\t' read -r name text || [[ -n $name ]]; do
    [[ -z $name || $name == \#* ]] && continue
    if [[ -z ${text:-} ]]; then
        echo "error: $texts: no text for '$name'" >&2
        exit 1
    fi
    printf '%s' "$text" > "$work/text.txt"
    espeak-ng -b 1 -v "$variant" -p "$pitch" -s "$speed" -f "$work/text.txt" -w "$work/raw.wav"
    sox -R -V1 "$work/raw.wav" -r 44100 -c 1 -b 16 "$work/clean.wav" "${effects[@]}"
    # A text espeak-ng did not understand comes out as (almost) nothing.
    samples=$(soxi -s "$work/clean.wav")
    if (( samples < 44100 * 25 / 100 )); then
        echo "error: '$name' ($text) gave only $samples samples of speech" >&2
        exit 1
    fi
    encode_mp3 "$work/clean.wav" "$outdir/$name.mp3" 64
    count=$((count + 1))
done < "$texts"

echo "$voice: $count narrations in $outdir"
