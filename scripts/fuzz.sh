#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang, ASan and UBSan, and runs each one for a
# while over a corpus seeded from the game's own files. A crash ends the run with the input
# that caused it saved under <build>/crashes/<target>/.
#
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]    default: 60 s each, every target
#
# The corpus grows in <build>/corpus/<target>/ and is kept, so a later run goes on from it.
# OUTPOST_FUZZ_BUILD_DIR (default build-fuzz) says where to build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

seconds=${1:-60}
shift || true
all=(scene_file template console_line localization_table tick_stamp host_answer)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=("${all[@]}"); fi
build=${OUTPOST_FUZZ_BUILD_DIR:-build-fuzz}

# Optimised, with line tables for the crash reports; assertions stay on.
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DOUTPOST_FUZZ=ON -DOUTPOST_SANITIZE=ON \
  -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O2 -gline-tables-only" >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz

# The sanitizers' dynamic thread-local tracking misreads this glibc (see scripts/test.sh).
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export OUTPOST_ASSETS=${OUTPOST_ASSETS:-$PWD/assets}

# The inputs each target starts from: the game's own files where it reads files.
seeds() {
  case "$1" in
    scene_file) ls assets/scenes/*.json tests/fixtures/*/scenes/*.json ;;
    template) ls assets/templates/*.json tests/fixtures/*/templates/*.json ;;
    localization_table) ls assets/Localization/*.txt ;;
    *) ls fuzz/seeds/"$1"/* ;;
  esac
}
options() {
  case "$1" in
    scene_file) echo "-dict=fuzz/json.dict" ;;
    # The running game keeps what it builds from one input to the next, so a leak check after
    # each would only scan that again; the suite's own leak check covers these paths.
    template) echo "-dict=fuzz/json.dict -detect_leaks=0" ;;
    console_line) echo "-dict=fuzz/console.dict -detect_leaks=0" ;;
    host_answer) echo "-detect_leaks=0" ;;
  esac
}

failed=0
summary=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  crashes="$build/crashes/$target"
  rm -rf "$crashes"
  mkdir -p "$corpus" "$crashes"
  for seed in $(seeds "$target"); do cp "$seed" "$corpus/seed-$(basename "$seed")"; done
  log="$build/fuzz-$target.log"
  echo "fuzz: $target for $seconds s"
  status=0
  # shellcheck disable=SC2046
  "$build/fuzz/fuzz_$target" "$corpus" -max_total_time="$seconds" -timeout=20 \
    -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$crashes/" \
    $(options "$target") >"$log" 2>&1 || status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  found=$(find "$crashes" -type f | wc -l)
  summary+=("$(printf '%-20s %12s executions  %3s crashes' "$target" "${runs:-0}" "$found")")
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    failed=1
    echo "fuzz: $target FAILED (exit $status); its log is $log:"
    tail -n 60 "$log"
  fi
done
printf '%s\n' "${summary[@]}"
exit "$failed"
