#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs the whole test suite.
# OUTPOST_SANITIZE=1 builds and runs it again under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
build=${OUTPOST_BUILD_DIR:-build}
extra=()
if [ "${OUTPOST_SANITIZE:-0}" = 1 ]; then
  build=${OUTPOST_BUILD_DIR:-build-sanitize}
  extra+=(-DOUTPOST_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
  # The sanitizers' tracking of dynamic thread-local blocks does not know this glibc's layout:
  # the exit leak check read a made-up block of the GL driver's and crashed. Leaks are still
  # checked everywhere; only blocks of dynamically loaded libraries go unscanned.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  # The system GL driver keeps some allocations to the end; tests/lsan.supp names them, so the
  # programs the tests start for screenshots pass the exit leak check on our code alone.
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
  # The software GL driver's worker threads are still winding down when the leak check stops
  # the process at exit, and under a loaded machine the check's tracer has crashed on them. One
  # rendering thread is enough for the small test images.
  export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
fi
if [ "${CI:-}" = true ]; then extra+=(-DOUTPOST_WERROR=ON); fi

cmake -S . -B "$build" -G Ninja "${extra[@]}"
cmake --build "$build" -j "$jobs"
# No display and no sound card are needed: SDL renders offscreen, OpenAL falls back to silence.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
ctest --test-dir "$build" --output-on-failure -j "$jobs"
