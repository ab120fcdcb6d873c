# Turns one piece of the music recipes (music.txt) into the sox commands that render it.
#
#   awk -v piece=NAME -f music.awk music.txt > render.sh
#
# The output is a shell script meant to run in an empty work folder: it writes one mono
# track a voice ("t001.wav" ...), mixes and pans them to stereo with reverb, folds the
# reverb tail back onto the start so that the piece loops, and leaves "loop.wav" behind.
# It also prints "# length SECONDS" as its last line.
#
# Timing is counted in samples, so that every track lines up exactly.  A track of one voice
# is rendered as one sox command: a chain per note or rest, joined with ":" (sox plays the
# chains one after the other).  A chain cannot overlap the next one, so the notes of a
# voice go alternately to two tracks; a note can then ring on under the following one.
#
# The recipe language is described at the top of music.txt.  Written for POSIX awk (mawk).

function fail(msg) {
    printf "error: %s: piece %s: %s\n", FILENAME, piece, msg > "/dev/stderr"
    failed = 1
    exit 1
}

function max(a, b) { return a > b ? a : b }
function min(a, b) { return a < b ? a : b }
function mod(a, b) { return ((a % b) + b) % b }
function round(x) { return int(x + 0.5) }

# Hertz of a MIDI note number.
function hz(m) { return sprintf("%.3f", 440 * exp((m - 69) * log(2) / 12)) }

# Pitch class of a note letter with its accidentals ("C", "F#", "Bb"); -99 when invalid.
function pitch_class(name,    letter, pc, i, c) {
    letter = substr(name, 1, 1)
    pc = index("C.D.EF.G.A.B", letter) - 1
    if (pc < 0 || letter == ".") return -99
    for (i = 2; i <= length(name); i++) {
        c = substr(name, i, 1)
        if (c == "#") pc++
        else if (c == "b") pc--
        else return -99
    }
    return mod(pc, 12)
}

# MIDI number of a note with octave ("A4" = 69, "Bb3", "C#5"); -1 when invalid.
function note_number(tok,    n, oct, pc) {
    n = length(tok)
    oct = substr(tok, n, 1)
    if (oct !~ /^[0-8]$/) return -1
    pc = pitch_class(substr(tok, 1, n - 1))
    if (pc < 0) return -1
    return 12 * (oct + 1) + pc
}

# Splits a chord symbol into chord_root (pitch class) and chord_ivs (interval list).
function parse_chord(sym,    root, q) {
    root = substr(sym, 1, 1)
    q = substr(sym, 2)
    if (q ~ /^[#b]/) {
        root = root substr(q, 1, 1)
        q = substr(q, 2)
    }
    chord_root = pitch_class(root)
    if (chord_root < 0 || !(q in quality)) fail("unknown chord " sym)
    chord_ivs = quality[q]
}

# Sets voiced[1..count] to the chord tones placed upwards from the note "low", sorted.
# Without the root when drop_root is set and at least three tones remain.
function voice_chord(sym, low, drop_root,    n, ivs, i, k, j, t, count) {
    parse_chord(sym)
    n = split(chord_ivs, ivs, " ")
    count = 0
    for (i = 1; i <= n; i++) {
        if (drop_root && ivs[i] == 0 && n >= 4) continue
        voiced[++count] = low + mod(chord_root + ivs[i] - low, 12)
    }
    for (i = 2; i <= count; i++) {
        t = voiced[i]
        for (j = i - 1; j >= 1 && voiced[j] > t; j--) voiced[j + 1] = voiced[j]
        voiced[j + 1] = t
    }
    return count
}

# Sample position of eighth number e of the piece (swing shifts every second eighth).
function at(e,    beat) {
    beat = int(e / 2)
    return round((beat + (e % 2) * swing) * beat_samples)
}

# The chord sounding at eighth e (the bars repeat for every pass).
function chord_at(e,    bar, j, n) {
    bar = mod(int(e / bar_eighths), nbars) + 1
    j = mod(e, bar_eighths)
    n = bar_count[bar]
    return bar_chord[bar, int(j * n / bar_eighths) + 1]
}

# Whether layer l plays in pass p (1-based).
function plays(l, p) { return lpasses[l] == "" || index(lpasses[l], p) > 0 }

# Records a note of track key: start sample, held samples, MIDI note or drum name, volume.
function add_event(key, start, hold, note, vel,    n) {
    if (!(key in ev_count)) { track_keys[++ntracks] = key; ev_count[key] = 0 }
    n = ++ev_count[key]
    ev_start[key, n] = start; ev_hold[key, n] = hold
    ev_note[key, n] = note; ev_vel[key, n] = vel
}

# ---------------------------------------------------------------------------------------
# Instruments.  Every note is rendered from its natural length L (decaying instruments) or
# its held length plus release (sustained ones); "s" numbers are samples.

function setup_instruments() {
    # Kind, natural length (s), release (s), attack (s), and the level (dB) that brings
    # the instrument to a common loudness in the mix (the recipe volumes come on top).
    inst_spec["ep"] = "decay 2.8 0.12 0.004 +9"
    inst_spec["vib"] = "decay 3.2 0.30 0.003 +10"
    inst_spec["guitar"] = "decay 2.2 0.08 0.002 +11"
    inst_spec["nylon"] = "decay 2.4 0.10 0.002 +8"
    inst_spec["harp"] = "decay 2.0 0.10 0.002 +16"
    inst_spec["marimba"] = "decay 0.9 0.05 0.002 +12"
    inst_spec["celesta"] = "decay 2.2 0.20 0.002 +13"
    inst_spec["pad"] = "hold 0 0.60 0.40 +3"
    inst_spec["strings"] = "hold 0 0.45 0.22 -3"
    inst_spec["organ"] = "hold 0 0.07 0.012 -3"
    inst_spec["flute"] = "hold 0 0.12 0.05 +2"
    inst_spec["clarinet"] = "hold 0 0.10 0.03 +2"
    inst_spec["upright"] = "decay 1.6 0.07 0.004 +3"
    inst_spec["synbass"] = "decay 1.2 0.06 0.006 +3"
    inst_spec["softbass"] = "hold 0 0.35 0.06 +4"
    inst_spec["ride"] = "decay 0.55 0 0 +12"
    inst_spec["hat"] = "decay 0.07 0 0 +10"
    inst_spec["brush"] = "decay 0.28 0 0 +20"
    inst_spec["shaker"] = "decay 0.10 0 0 +12"
    inst_spec["rim"] = "decay 0.06 0 0 +8"
    inst_spec["kick"] = "decay 0.35 0 0 +6"
}

function inst_field(name, k,    f) {
    if (!(name in inst_spec)) fail("unknown instrument " name)
    split(inst_spec[name], f, " ")
    return f[k]
}

# A short partial that dies within "len" samples, padded to the note length L.
function blip(wave, f, len, L) {
    len = min(len, L)
    return sprintf("synth %ds %s %s fade l 0 %ds %ds pad 0 %ds", len, wave, f, len, len, L - len)
}

# The sox chain of one note: instrument, MIDI note (or drum), rendered samples N, held
# samples H (the damper comes down at H), volume.
function note_chain(inst, m, N, H, vel,    f, L, A, R, c) {
    L = round(inst_field(inst, 2) * sr)
    R = round(inst_field(inst, 3) * sr)
    A = max(round(inst_field(inst, 4) * sr), 1)
    f = (m ~ /^[0-9]+$/) ? hz(m) : 0
    if (inst_field(inst, 1) == "decay") {
        # Whole natural decay first, then the damper: N <= L.
        if (inst == "ep")
            c = blip("sine", f * 4, round(0.06 * sr), L) " vol 0.5 synth " L "s sine mix " f * 2 \
                " vol 0.5 synth " L "s sine mix " f " fade l " A "s " L "s " L "s tremolo 4.5 20"
        else if (inst == "vib")
            c = blip("sine", f * 4, round(0.35 * sr), L) " vol 0.3 synth " L "s sine mix " f \
                " fade l " A "s " L "s " L "s tremolo 5.5 35"
        else if (inst == "guitar")
            c = "synth " L "s pluck " f " 0 0 45 25 90 vol 0.7 lowpass 3800 fade l " A "s " L "s " L "s"
        else if (inst == "nylon")
            c = "synth " L "s pluck " f " 0 0 40 10 70 synth " L "s triangle mix " f \
                " vol 0.7 lowpass 2400 fade l " A "s " L "s " L "s"
        else if (inst == "harp")
            c = "synth " L "s pluck " f " 0 0 60 30 95 synth " L "s sine mix " f \
                " fade l " A "s " L "s " L "s"
        else if (inst == "marimba")
            c = blip("sine", f * 4, round(0.05 * sr), L) " vol 0.35 synth " L "s sine mix " f \
                " fade l " A "s " L "s " L "s"
        else if (inst == "celesta")
            c = blip("sine", f * 3, round(0.25 * sr), L) " vol 0.4 synth " L "s sine mix " f * 2 \
                " vol 0.5 synth " L "s sine mix " f " fade l " A "s " L "s " L "s"
        else if (inst == "upright")
            c = "synth " L "s pluck " f " 0 0 55 30 90 synth " L "s sine mix " f \
                " vol 0.7 lowpass 1100 fade t " A "s " L "s " L "s"
        else if (inst == "synbass")
            c = "synth " L "s square " f " vol 0.25 synth " L "s sine mix " f \
                " vol 0.7 lowpass 650 fade t " A "s " L "s " L "s"
        else if (inst == "ride")
            c = "synth " L "s whitenoise vol 0.4 highpass 4500 lowpass 12000 fade l 0 " L "s " L "s"
        else if (inst == "hat")
            c = "synth " L "s whitenoise vol 0.4 highpass 7500 fade l 0 " L "s " L "s"
        else if (inst == "brush")
            c = "synth " L "s pinknoise vol 0.4 highpass 1800 lowpass 7000 fade h " round(0.05 * sr) "s " \
                L "s " round(0.22 * sr) "s"
        else if (inst == "shaker")
            c = "synth " L "s whitenoise vol 0.4 highpass 4800 lowpass 10000 fade h " round(0.025 * sr) \
                "s " L "s " round(0.07 * sr) "s"
        else if (inst == "rim")
            c = "synth " L "s triangle 1650 synth " L "s whitenoise mix vol 0.5 highpass 700" \
                " fade l 0 " L "s " L "s"
        else if (inst == "kick")
            c = "synth " L "s sine 110/45 fade l " round(0.002 * sr) "s " L "s " L "s"
        if (N < L) c = c " fade t 0 " N "s " min(R, N) "s"
    } else {
        R = min(R, N)
        A = min(A, N - R)
        if (inst == "pad")
            c = "synth " N "s sawtooth " f " synth " N "s sawtooth mix " f * 1.006 \
                " vol 0.7 lowpass 1300 fade h " A "s " N "s " R "s"
        else if (inst == "strings")
            c = "synth " N "s sawtooth " f * 0.997 " synth " N "s sawtooth mix " f * 1.004 \
                " vol 0.7 lowpass 2600 lowpass 2600 fade h " A "s " N "s " R "s"
        else if (inst == "organ")
            c = "synth " N "s sine " f * 4 " vol 0.3 synth " N "s sine mix " f * 3 \
                " synth " N "s sine mix " f * 2 " synth " N "s sine mix " f \
                " tremolo 6.2 18 fade q " A "s " N "s " R "s"
        else if (inst == "flute")
            c = "synth " N "s pinknoise vol 0.05 synth " N "s sine mix " f * 2 \
                " vol 0.25 synth " N "s sine mix " f " tremolo 5 10 fade h " A "s " N "s " R "s"
        else if (inst == "clarinet")
            c = "synth " N "s square " f " vol 0.7 lowpass " min(f * 4, 3000) " vol 0.6 synth " N \
                "s sine mix " f " fade h " A "s " N "s " R "s"
        else if (inst == "softbass")
            c = "synth " N "s triangle " f " synth " N "s sine mix " f \
                " vol 0.7 lowpass 500 fade h " A "s " N "s " R "s"
    }
    return c " vol " sprintf("%.3f", vel)
}

# Samples a note of instrument inst may sound when it is held for H samples.
function sounding(inst, H,    L, R) {
    R = round(inst_field(inst, 3) * sr)
    if (inst_field(inst, 1) == "decay") {
        L = round(inst_field(inst, 2) * sr)
        return min(L, H + R)
    }
    return H + R
}

# ---------------------------------------------------------------------------------------
# Layers: each adds the notes of its tracks.

# comp INSTRUMENT PATTERN: chords (without the root when rich enough) struck as the pattern
# says: "x" strike, "." hold, "-" silence; one character an eighth.  A chord change
# strikes again while holding.
function layer_comp(l,    inst, pat, low, p, bar, j, e, c, sym, prev, on, start, vel, k, n, key) {
    inst = larg[l, 1]; pat = larg[l, 2]
    low = (("low", l) in lopt) ? lopt["low", l] + 0 : 55
    check_pattern(pat, "x.-")
    for (p = 1; p <= repeat; p++) {
        if (!plays(l, p)) continue
        on = 0
        for (bar = 0; bar < nbars; bar++) {
            for (j = 0; j < bar_eighths; j++) {
                e = ((p - 1) * nbars + bar) * bar_eighths + j
                c = substr(pat, mod(bar * bar_eighths + j, length(pat)) + 1, 1)
                sym = chord_at(e)
                if (c == "x" || (c == "." && on && sym != prev)) {
                    if (on) comp_note(l, inst, start, e, prev, low, vel)
                    on = 1; start = e; prev = sym
                    vel = (j == 0) ? 0.95 : (c == "x" ? 0.8 : 0.7)
                } else if (c == "-" && on) {
                    comp_note(l, inst, start, e, prev, low, vel)
                    on = 0
                }
            }
        }
        if (on) comp_note(l, inst, start, p * nbars * bar_eighths, prev, low, vel)
    }
}

function comp_note(l, inst, e1, e2, sym, low, vel,    n, k) {
    n = voice_chord(sym, low, 1)
    for (k = 1; k <= n; k++)
        add_event(l SUBSEP k, at(e1), at(e2) - at(e1), voiced[k], vel)
}

# arp INSTRUMENT PATTERN: one voice through the chord tones (all of them, from "low"):
# a digit picks the tone, counting up from 1 (past the last tone the chord continues an
# octave higher), "." holds, "-" is silence.
function layer_arp(l,    inst, pat, low, p, bar, j, e, c, on, start, note, vel, n, k, key) {
    inst = larg[l, 1]; pat = larg[l, 2]
    low = (("low", l) in lopt) ? lopt["low", l] + 0 : 60
    check_pattern(pat, "123456789.-")
    key = l SUBSEP 1
    for (p = 1; p <= repeat; p++) {
        if (!plays(l, p)) continue
        on = 0
        for (bar = 0; bar < nbars; bar++) {
            for (j = 0; j < bar_eighths; j++) {
                e = ((p - 1) * nbars + bar) * bar_eighths + j
                c = substr(pat, mod(bar * bar_eighths + j, length(pat)) + 1, 1)
                if (c ~ /[1-9]/) {
                    if (on) add_event(key, at(start), at(e) - at(start), note, vel)
                    n = voice_chord(chord_at(e), low, 0)
                    k = c - 1
                    note = voiced[k % n + 1] + 12 * int(k / n)
                    on = 1; start = e
                    vel = (j % 2 == 0) ? 0.9 : 0.72
                } else if (c == "-" && on) {
                    add_event(key, at(start), at(e) - at(start), note, vel)
                    on = 0
                }
            }
        }
        if (on) add_event(key, at(start), at(p * nbars * bar_eighths) - at(start), note, vel)
    }
}

# The root of the chord at eighth e, placed from "low" up.
function bass_root(e, low) {
    parse_chord(chord_at(e))
    return low + mod(chord_root - low, 12)
}

# Interval number k (1-based) of the chord at eighth e.
function chord_tone(e, k,    ivs, n) {
    parse_chord(chord_at(e))
    n = split(chord_ivs, ivs, " ")
    return ivs[min(k, n)]
}

# bass STYLE INSTRUMENT, styles:
#   walk   a note every beat: root, third or fifth, fifth, then a step into the next root
#   half   root and fifth, two beats each (a two-beat chord gets its root only)
#   bossa  root (3 eighths), fifth (1), fifth (3), root (1) in every 4-beat chord
#   pedal  the root held as long as the chord lasts
function layer_bass(l,    style, inst, low, p, b, beats, e, e0, root, target, k, span, pos, n, key, i, st) {
    style = larg[l, 1]; inst = larg[l, 2]
    low = (("low", l) in lopt) ? lopt["low", l] + 0 : 36
    if (style !~ /^(walk|half|bossa|pedal)$/) fail("unknown bass style " style)
    key = l SUBSEP 1
    beats = nbars * meter
    for (p = 1; p <= repeat; p++) {
        if (!plays(l, p)) continue
        # Spans: a new one at every chord change and, except for the pedal, every bar.
        n = 0
        for (b = 0; b < beats; b++) {
            e = ((p - 1) * beats + b) * 2
            if (b == 0 || chord_at(e) != chord_at(e - 2) || (style != "pedal" && b % meter == 0))
                span_start[++n] = b
        }
        span_start[n + 1] = beats
        for (i = 1; i <= n; i++) {
            e0 = ((p - 1) * beats + span_start[i]) * 2
            span = span_start[i + 1] - span_start[i]
            root = bass_root(e0, low)
            if (style == "pedal") {
                bass_note(key, e0, e0 + 2 * span, root, 0.9)
            } else if (style == "half") {
                if (span >= 4) {
                    bass_note(key, e0, e0 + 4, root, 0.95)
                    bass_note(key, e0 + 4, e0 + 2 * span, root + fifth_of(e0), 0.8)
                } else bass_note(key, e0, e0 + 2 * span, root, 0.9)
            } else if (style == "bossa") {
                if (span >= 4) {
                    bass_note(key, e0, e0 + 3, root, 0.95)
                    bass_note(key, e0 + 3, e0 + 4, root + fifth_of(e0), 0.7)
                    bass_note(key, e0 + 4, e0 + 7, root + fifth_of(e0), 0.85)
                    bass_note(key, e0 + 7, e0 + 2 * span, root, 0.7)
                } else {
                    bass_note(key, e0, e0 + 3, root, 0.95)
                    bass_note(key, e0 + 3, e0 + 2 * span, root + fifth_of(e0), 0.7)
                }
            } else {
                # walk: the next root (the last bar leads to the first), approached by a
                # semitone from below or above in turn.
                target = bass_root(mod(e0 + 2 * span, total_eighths), low)
                for (k = 0; k < span; k++) {
                    pos = e0 + 2 * k
                    if (k == 0) st = root
                    else if (k == span - 1) st = (i % 2) ? target - 1 : target + 1
                    else if (k == 1) st = root + chord_tone(e0, 2)
                    else st = root + fifth_of(e0)
                    bass_note(key, pos, pos + 2, st, k == 0 ? 0.95 : 0.8)
                }
            }
        }
    }
}

function fifth_of(e) { parse_chord(chord_at(e)); return (chord_ivs ~ / 6( |$)/ && chord_ivs !~ / 7( |$)/) ? 6 : 7 }

function bass_note(key, e1, e2, note, vel) {
    add_event(key, at(e1), at(e2) - at(e1), note, vel)
}

# drums STYLE: one track a drum; a pattern character an eighth, a digit is the loudness
# (1..9), "." nothing.  Patterns longer than a bar run over the following bars.
function setup_drums() {
    drum_style["swing"] = "ride 7.957.95 hat ..6...6. kick 3......."
    drum_style["waltz"] = "ride 7.958. hat ..6.6. kick 3....."
    drum_style["ballad"] = "brush ..8...8. hat 4.4.4.4. kick 4......."
    drum_style["brushes"] = "brush 5.8.5.8. ride 6..46..4 kick 3......."
    drum_style["bossa"] = "shaker 75657565 rim 9..9..9...9..9.. kick 6..46..4"
    drum_style["latin"] = "shaker 75757575 rim ..7...7. kick 7...6..."
}

function layer_drums(l,    style, n, parts, i, inst, pat, p, bar, j, e, c, key) {
    style = larg[l, 1]
    if (!(style in drum_style)) fail("unknown drum style " style)
    n = split(drum_style[style], parts, " ")
    for (i = 1; i < n; i += 2) {
        inst = parts[i]; pat = parts[i + 1]
        if (length(pat) % bar_eighths) fail("drum style " style " does not fit the meter")
        key = l SUBSEP inst
        track_inst[key] = inst
        for (p = 1; p <= repeat; p++) {
            if (!plays(l, p)) continue
            for (bar = 0; bar < nbars; bar++)
                for (j = 0; j < bar_eighths; j++) {
                    e = ((p - 1) * nbars + bar) * bar_eighths + j
                    c = substr(pat, mod(bar * bar_eighths + j, length(pat)) + 1, 1)
                    if (c ~ /[1-9]/) add_event(key, at(e), at(e + 1) - at(e), inst, c / 9)
                }
        }
    }
}

# lead INSTRUMENT with "notes" lines: NOTE:EIGHTHS (A4:2, Bb4:3, C#5:1) or r:EIGHTHS for a
# rest; "|" marks a bar line and is checked.  The melody covers the chord progression once
# and plays in every pass the layer plays in.
function layer_lead(l,    inst, n, toks, i, t, parts, e, len, note, p, key, e0, vel) {
    inst = larg[l, 1]
    key = l SUBSEP 1
    n = split(lnotes[l], toks, " ")
    for (p = 1; p <= repeat; p++) {
        if (!plays(l, p)) continue
        e0 = (p - 1) * nbars * bar_eighths
        e = 0
        for (i = 1; i <= n; i++) {
            t = toks[i]
            if (t == "|") {
                if (e % bar_eighths) fail("lead: bar line after " e " eighths, not at a bar end")
                continue
            }
            if (split(t, parts, ":") != 2 || parts[2] !~ /^[0-9]+$/) fail("lead: bad note " t)
            len = parts[2] + 0
            if (parts[1] != "r") {
                note = note_number(parts[1])
                if (note < 0) fail("lead: bad note " t)
                vel = (e % bar_eighths == 0) ? 0.95 : (e % 2 ? 0.8 : 0.88)
                add_event(key, at(e0 + e), at(e0 + e + len) - at(e0 + e), note, vel)
            }
            e += len
        }
        if (e != nbars * bar_eighths)
            fail("lead: the melody lasts " e " eighths, the chords " nbars * bar_eighths)
    }
}

function check_pattern(pat, chars,    i) {
    if (length(pat) % bar_eighths) fail("pattern " pat " is not a whole number of bars")
    for (i = 1; i <= length(pat); i++)
        if (index(chars, substr(pat, i, 1)) == 0) fail("bad character in pattern " pat)
}

# ---------------------------------------------------------------------------------------
# Reading the recipes.

BEGIN {
    sr = 44100
    tail_seconds = 4
    # Chord qualities: intervals above the root.
    quality[""] = "0 4 7";           quality["m"] = "0 3 7"
    quality["6"] = "0 4 7 9";        quality["m6"] = "0 3 7 9"
    quality["69"] = "0 4 7 9 14"
    quality["maj7"] = "0 4 7 11";    quality["maj9"] = "0 4 7 11 14"
    quality["7"] = "0 4 7 10";       quality["9"] = "0 4 7 10 14"
    quality["13"] = "0 4 10 14 21";  quality["7b9"] = "0 4 7 10 13"
    quality["7sus"] = "0 5 7 10";    quality["9sus"] = "0 5 10 14"
    quality["m7"] = "0 3 7 10";      quality["m9"] = "0 3 7 10 14"
    quality["m11"] = "0 3 10 14 17"; quality["mmaj7"] = "0 3 7 11"
    quality["m7b5"] = "0 3 6 10";    quality["dim7"] = "0 3 6 9"
    setup_instruments()
    setup_drums()
    if (piece == "") { print "error: no piece given (-v piece=NAME)" > "/dev/stderr"; failed = 1; exit 1 }
}

# "#" at the start of a word starts a comment (a sharp follows a letter: F#m7, C#5).
{ sub(/(^|[ \t])#.*/, "") }
NF == 0 { next }
$1 == "piece" { current = $2; if (current == piece) { found++; } next }
current != piece { next }
$1 == "title" { next }
$1 == "tempo" { tempo = $2 + 0; next }
$1 == "meter" { meter = $2 + 0; next }
$1 == "swing" { swing = $2 + 0; next }
$1 == "repeat" { repeat = $2 + 0; next }
$1 == "reverb" { reverb = $2; for (i = 3; i <= NF; i++) reverb = reverb " " $i; next }
$1 == "chords" {
    cell = ""
    for (i = 2; i <= NF + 1; i++) {
        if (i > NF || $i == "|") {
            if (cell != "") {
                nbars++
                bar_count[nbars] = split(cell, tmp, " ")
                for (k = 1; k <= bar_count[nbars]; k++) bar_chord[nbars, k] = tmp[k]
            }
            cell = ""
        } else cell = cell " " $i
    }
    next
}
$1 == "notes" {
    if (nl == 0 || ltype[nl] != "lead") fail("notes outside a lead")
    for (i = 2; i <= NF; i++) lnotes[nl] = lnotes[nl] " " $i
    next
}
$1 == "comp" || $1 == "arp" || $1 == "bass" || $1 == "drums" || $1 == "lead" {
    ltype[++nl] = $1
    na = 0
    for (i = 2; i <= NF; i++) {
        if ($i ~ /^@[0-9]+$/) lpasses[nl] = substr($i, 2)
        else if ($i ~ /=/) { split($i, kv, "="); lopt[kv[1], nl] = kv[2] }
        else larg[nl, ++na] = $i
    }
    # Layer volume and pan are the last two numbers.
    need = ($1 == "drums") ? 3 : ($1 == "lead" ? 3 : 4)
    if (na != need) fail($1 ": expected " need " values, found " na)
    lgain[nl] = larg[nl, na - 1] + 0
    lpan[nl] = larg[nl, na] + 0
    if ($1 != "drums" && $1 != "bass" && !(larg[nl, 1] in inst_spec)) fail("unknown instrument " larg[nl, 1])
    if ($1 == "bass" && !(larg[nl, 2] in inst_spec)) fail("unknown instrument " larg[nl, 2])
    next
}
{ fail("unknown line: " $0) }

END {
    if (failed) exit 1
    if (!found) fail("no such piece")
    if (tempo <= 0 || meter <= 0 || nbars == 0 || nl == 0) fail("tempo, meter, chords and layers are needed")
    if (swing == 0) swing = 0.5
    if (repeat == 0) repeat = 1
    if (reverb == "") reverb = "40 50 60"
    beat_samples = 60 / tempo * sr
    bar_eighths = meter * 2
    total_eighths = nbars * bar_eighths * repeat
    loop = at(total_eighths)
    end_sample = loop + round(tail_seconds * sr)

    for (l = 1; l <= nl; l++) {
        t = ltype[l]
        if (t == "comp") layer_comp(l)
        else if (t == "arp") layer_arp(l)
        else if (t == "bass") layer_bass(l)
        else if (t == "drums") layer_drums(l)
        else layer_lead(l)
    }

    print "set -euo pipefail"
    nfiles = 0
    for (i = 1; i <= ntracks; i++) {
        key = track_keys[i]
        split(key, kp, SUBSEP)
        l = kp[1]
        inst = (key in track_inst) ? track_inst[key] : (ltype[l] == "bass" ? larg[l, 2] : larg[l, 1])
        n = ev_count[key]
        for (half = 0; half < 2; half++) {
            chain = ""; cursor = 0; notes = 0
            for (k = 1 + half; k <= n; k += 2) {
                s = ev_start[key, k]
                limit = ((k + 2 <= n) ? ev_start[key, k + 2] : end_sample) - s
                N = min(sounding(inst, ev_hold[key, k]), limit)
                if (N <= 0) continue
                if (s > cursor) chain = chain " synth " (s - cursor) "s sine 0 vol 0 :"
                chain = chain " " note_chain(inst, ev_note[key, k], N, ev_hold[key, k], ev_vel[key, k]) " :"
                cursor = s + N
                notes++
            }
            if (notes == 0) continue
            if (end_sample > cursor) chain = chain " synth " (end_sample - cursor) "s sine 0 vol 0 :"
            sub(/ :$/, "", chain)
            file = sprintf("t%03d.wav", ++nfiles)
            printf "# %s: layer %d, %s %s\n", file, l, ltype[l], inst
            print "sox -R -V1 -r " sr " -c 1 -n -b 32 " file chain
            weight[nfiles] = lgain[l] * exp(inst_field(inst, 5) / 20 * log(10))
            pan[nfiles] = lpan[l]
        }
    }
    # Mix to stereo with constant-power panning, scaled so that nothing can clip.
    sumL = 0; sumR = 0
    for (i = 1; i <= nfiles; i++) {
        a = (pan[i] + 1) * atan2(1, 1)
        wl[i] = weight[i] * cos(a); wr[i] = weight[i] * sin(a)
        sumL += wl[i]; sumR += wr[i]
    }
    scale = 0.98 / max(sumL, sumR)
    left = ""; right = ""; inputs = ""
    for (i = 1; i <= nfiles; i++) {
        inputs = inputs sprintf(" t%03d.wav", i)
        left = left sprintf(",%dv%.4f", i, wl[i] * scale)
        right = right sprintf(",%dv%.4f", i, wr[i] * scale)
    }
    if (nfiles < 2) fail("a piece needs at least two tracks")
    print "sox -R -V1 -M" inputs " -b 32 mix.wav remix " substr(left, 2) " " substr(right, 2) \
          " reverb " reverb " gain -n -1"
    # Fold the part after the loop end (ringing notes, reverb) back onto the start.
    print "sox -R -V1 mix.wav -b 32 body.wav trim 0 " loop "s"
    print "sox -R -V1 mix.wav -b 32 tail.wav trim " loop "s"
    print "sox -R -V1 -m -v 1 body.wav -v 1 tail.wav -b 32 folded.wav"
    # Fades of 15 and 50 ms, then 60 ms of silence: an mp3 decoder that drops the encoder's
    # padding at the end still ends on silence, so the restart does not click.
    print "sox -R -V1 folded.wav -b 16 loop.wav trim 0 " loop "s gain -n -1.5 fade q " \
          round(0.015 * sr) "s " loop "s " round(0.05 * sr) "s pad 0 " round(0.06 * sr) "s"
    printf "# length %.2f\n", loop / sr
}
