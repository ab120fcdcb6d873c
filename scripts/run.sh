#!/usr/bin/env bash
# Installs what is missing, builds, stages the installation folder dist/ and starts the
# program through its launcher. Without a display it runs the command-line simulator.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

# The shipped strategy chart and bet system that the command-line fallback plays.
DEFAULT_STRATEGY="基本戦略マルチデッキ"
DEFAULT_SYSTEM="フラットベット"
FALLBACK_ROUNDS=100000
# A balance that lasts the whole run (the rules file keeps its own).
FALLBACK_BALANCE=1000000

ensure_packages
build_project

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    say "Starting ラモンティカ from dist/ (the launcher ramontica starts the main program corvella)."
    exec dist/ramontica
fi

say "No display is available (neither DISPLAY nor WAYLAND_DISPLAY is set), so the windows cannot open."
say "Running the command-line simulator instead: ${FALLBACK_ROUNDS} rounds of \"${DEFAULT_STRATEGY}\" with \"${DEFAULT_SYSTEM}\", starting from ${FALLBACK_BALANCE}."
status=0
dist/corvella-sim --strategy "$DEFAULT_STRATEGY" --system "$DEFAULT_SYSTEM" \
    --rounds "$FALLBACK_ROUNDS" --balance "$FALLBACK_BALANCE" || status=$?
# Exit status 1 is a run that ended early (a balance spent, an error): its report and files
# are there all the same. 2 is a refused run.
[ "$status" -ne 2 ] || exit "$status"
say "More runs: dist/corvella-sim --help"
