#!/usr/bin/env bash
# Writes every sound the game names as a WAV file and prints sox's measures of each: peak and
# RMS level, length, and the level of its first and last milliseconds, so a change to a sound
# can be checked by numbers as well as by ear. Usage: scripts/check-sounds.sh [BUILD_DIR [OUT_DIR]]
set -euo pipefail

build="${1:-build}"
out="${2:-$build/sounds}"
rm -rf "$out"
OUTPOST_SOUND_DIR="$out" "$build/outpost_tests" --gtest_filter='ShippedSounds.*' >/dev/null

printf '%-28s %7s %8s %8s %9s %9s %8s\n' clip seconds "peak dB" "RMS dB" "head dB" "tail dB" "flat"
for wav in "$out"/*.wav; do
  stats() { sox "$wav" -n "$@" stats 2>&1; }
  value() { awk -v key="$1" 'index($0, key) == 1 { print $NF }'; }
  all=$(stats)
  length=$(echo "$all" | value "Length s")
  # The first and the last 5 ms: near silence, or the clip clicks where it starts or stops.
  head=$(stats trim 0 0.005 | value "RMS lev dB")
  tail=$(stats reverse trim 0 0.005 | value "RMS lev dB")
  printf '%-28s %7s %8s %8s %9s %9s %8s\n' "$(basename "$wav" .wav)" "$length" \
    "$(echo "$all" | value "Pk lev dB")" "$(echo "$all" | value "RMS lev dB")" "$head" "$tail" \
    "$(echo "$all" | value "Flat factor")"
done
