#!/usr/bin/env bash
# The trainer's two sounds, synthesised with sox and encoded with lame.
#
#   make_effects.sh OUTDIR
#
# maru.mp3  right answer: two rising bell tones, G5 then C6 (a fourth up), about 0.6 s
# batu.mp3  wrong answer: a short and a long low buzz of two tones a semitone apart
#           (A2 and B flat 2, whose beating makes the buzz), about 0.55 s, a little
#           quieter than the chime since a buzz sounds louder
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"

if [[ $# -ne 1 ]]; then
    echo "usage: $0 OUTDIR" >&2
    exit 2
fi
outdir=$1

require_tool sox sox
require_tool lame lame

mkdir -p "$outdir"
make_workdir
synth=(sox -R -V1 -r 44100 -c 1 -n)

# A bell tone: the fundamental with a quieter octave and a faint twelfth, dying away
# after a 5 ms attack.  bell LENGTH SEMITONES-FROM-A4 OUT
bell() {
    "${synth[@]}" "$3" synth "$1" sine "%$(( $2 + 19 ))" vol 0.25 \
        synth "$1" sine mix "%$(( $2 + 12 ))" vol 0.6 \
        synth "$1" sine mix "%$2" fade t 0.005 "$1" "$1"
}
bell 0.30 10 "$work/g5.wav"    # G5
bell 0.50 15 "$work/c6.wav"    # C6
sox -R -V1 "$work/c6.wav" "$work/c6_late.wav" pad 0.12
sox -R -V1 -m -v 1 "$work/g5.wav" -v 1 "$work/c6_late.wav" "$work/maru_raw.wav"
sox -R -V1 "$work/maru_raw.wav" "$work/maru.wav" \
    reverb 20 50 30 100 0 -6 remix - fade q 0 0.62 0.08 norm -3 pad 0.02 0.05

# The buzz: two sawtooth waves a semitone apart, softened by a low-pass filter, in two
# bursts with a short gap.  buzz LENGTH OUT
buzz() {
    "${synth[@]}" "$2" synth "$1" sawtooth A2 vol 0.5 synth "$1" sawtooth mix Bb2 \
        lowpass 1400 fade h 0.01 "$1" 0.03
}
buzz 0.14 "$work/b1.wav"
buzz 0.34 "$work/b2.wav"
sox -R -V1 "$work/b1.wav" "$work/b1_gap.wav" pad 0 0.06
sox -R -V1 "$work/b1_gap.wav" "$work/b2.wav" "$work/batu_raw.wav"
sox -R -V1 "$work/batu_raw.wav" "$work/batu.wav" norm -6 pad 0.02 0.05

encode_mp3 "$work/maru.wav" "$outdir/maru.mp3" 64
encode_mp3 "$work/batu.wav" "$outdir/batu.mp3" 64
echo "effects: maru.mp3 and batu.mp3 in $outdir"
