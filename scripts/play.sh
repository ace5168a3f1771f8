#!/usr/bin/env bash
# Installs the dependencies, builds the game and runs it: a window where there is a display,
# the headless demo (a bot plays mission 0 from the menu) where there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)" --target outpost
exec ./build/outpost "$@"
