# Sourced by the picture scripts: runs console scripts on the built game, with no display needed.
# Usage: play [LANGUAGE] <<SCRIPT ... SCRIPT   (LANGUAGE defaults to English)
# Further options of the game for one run go in PLAY_OPTIONS, e.g. PLAY_OPTIONS=--touch play.
build=${OUTPOST_BUILD_DIR:-build}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export OUTPOST_ASSETS=${OUTPOST_ASSETS:-$PWD/assets}

# Runs one console script (standard input) on a fresh install; stops on the first failed line.
play() {
  local log
  log=$("$build/outpost" --fresh --language "${1:-English}" ${PLAY_OPTIONS:-} --script - 2>/dev/null)
  if grep -q '"ok":false' <<<"$log"; then
    grep '"ok":false' <<<"$log" >&2
    exit 1
  fi
}
