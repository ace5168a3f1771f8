#!/usr/bin/env bash
# Makes the picture gallery in docs/gallery/: the menu and the gun shop in English and Chinese,
# a firefight in three missions, and a survival run on the truck, all 1280 x 720. Needs a built
# tree (scripts/test.sh or cmake); no display is needed.
# Usage: scripts/gallery.sh [OUTPUT_FOLDER]   (default: docs/gallery)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/console-play.sh
out=$(realpath -m "${1:-docs/gallery}")
mkdir -p "$out"

# The main screen and the gun shop, past the login gift, in each language.
for language in English ChineseSimplified; do
  play "$language" <<SCRIPT
load 0
frames 1
click RewardPanel/Panel/Card/CloseBtn
frames 30
screenshot $out/menu-$language.png 1280 720
call Menu MainMenuManager WeaponBtnFun
call Menu MainMenuManager ShowClickedGun 1
frames 2
screenshot $out/gunshop-$language.png 1280 720
SCRIPT
done

# A firefight: the player, YAW degrees off north towards the first sentry, holds the trigger
# while the sentries fire back in the frame of the picture.
firefight() {
  local mission=$1 yaw=$2 language=$3
  play "$language" <<SCRIPT
pref set SelectedLevel int $mission
pref set Gun2 int 1
pref set SelectedGun int 2
load 1
seconds 4.5
set PlayerRig/ViewPivot LookController yaw $yaw
set PlayerRig/ViewPivot LookController pitch 2
frames 2
key Mouse0 down
frames 20
callall AgentWeapon Fire
frames 1
screenshot $out/mission$mission-firefight-$language.png 1280 720
SCRIPT
}
firefight 0 -17 English
firefight 4 55 English
firefight 14 -30 ChineseSimplified

# Survival: a few seconds into the ride, looking ahead over the truck and back along the road.
play English <<SCRIPT
load 2
seconds 3
screenshot $out/survival-ahead-English.png 1280 720
set PlayerRig/ViewPivot LookController yaw 150
set PlayerRig/ViewPivot LookController pitch 12
frames 2
screenshot $out/survival-back-English.png 1280 720
SCRIPT

echo "gallery in $out"
