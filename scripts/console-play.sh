# Sourced by the picture scripts: the offscreen settings and play(), which runs one console script
# (standard input) on a fresh install of the built game and stops on the first failed line.
# Expects to be sourced from the repository root.
build=${OUTPOST_BUILD_DIR:-build}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export OUTPOST_ASSETS=${OUTPOST_ASSETS:-$PWD/assets}

play() {
  local log
  log=$("$build/outpost" --fresh --language English --script - 2>/dev/null)
  if grep -q '"ok":false' <<<"$log"; then
    grep '"ok":false' <<<"$log" >&2
    exit 1
  fi
}
