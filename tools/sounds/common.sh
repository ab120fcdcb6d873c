# Shared helpers of the sound generators; sourced, not run.

# require_tool PROGRAM PACKAGE: stop with one line naming the Debian package to install.
require_tool() {
    if ! command -v "$1" >/dev/null 2>&1; then
        echo "error: the program '$1' is missing (install the Debian package '$2')" >&2
        exit 1
    fi
}

# make_workdir: a private temporary folder in $work, removed when the script ends.
make_workdir() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/corvella-sound.XXXXXX")
    trap 'rm -rf "$work"' EXIT
}

# encode_mp3 WAV MP3 BITRATE: constant bit rate, written under a temporary name first so
# that an interrupted run never leaves a truncated file behind.
encode_mp3() {
    if ! lame --quiet --noreplaygain -q 2 --resample 44.1 -b "$3" "$1" "$2.part"; then
        rm -f "$2.part"
        echo "error: lame could not encode $2" >&2
        exit 1
    fi
    mv -f "$2.part" "$2"
}
