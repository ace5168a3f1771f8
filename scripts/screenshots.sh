#!/usr/bin/env bash
# Renders the pictures that show what a player sees of the fight and the menus: a firefight in
# mission 0 with muzzle flash, tracer, impacts and the hit marker, a grenade blast and the smoke
# after it, the sniper scope, the menu and gun shop at 4:3 and 19.5:9, the login gift, the
# loading screen part way, the menu's keyboard focus and the touch controls in play. Needs a
# built tree (scripts/test.sh or cmake); no display is needed.
# Usage: scripts/screenshots.sh [OUTPUT_FOLDER]   (default: build/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/console-play.sh
out=$(realpath -m "${1:-$build/screenshots}")
mkdir -p "$out"

# Mission 0 with the rifle: aim at the left sentry of the gate and hold the trigger, then turn
# to the right one as both fire back (their shots are called in the frame of the picture, so
# that their flashes are in it). The player starts at the gate looking north, 13 m from them.
play <<SCRIPT
pref set SelectedLevel int 0
pref set Gun2 int 1
pref set SelectedGun int 2
load 1
seconds 4.5
set PlayerRig/ViewPivot LookController yaw -17
set PlayerRig/ViewPivot LookController pitch 2
frames 2
key Mouse0 down
frames 2
screenshot $out/mission0-hit-marker.png
frames 30
set PlayerRig/ViewPivot LookController yaw 15
frames 30
call Missions/Mission00/Enemies/Guard1 AgentWeapon Fire
call Missions/Mission00/Enemies/Guard2 AgentWeapon Fire
screenshot $out/mission0-firefight.png
SCRIPT

# A grenade down the road onto the checkpoint: the blast, then its smoke with the sentries'
# answer, the red edges and the arrow to the shooter.
play <<SCRIPT
pref set SelectedLevel int 0
load 1
seconds 4.5
set PlayerRig/ViewPivot LookController pitch 25
key G press
seconds 3.3
frames 4
screenshot $out/mission0-grenade-blast.png
seconds 1
screenshot $out/mission0-smoke-and-hurt.png
SCRIPT

# The sniper aimed at the left sentry.
play <<SCRIPT
pref set SelectedLevel int 0
pref set Gun4 int 1
pref set SelectedGun int 4
load 1
seconds 4.5
set PlayerRig/ViewPivot LookController yaw -17
set PlayerRig/ViewPivot LookController pitch 3
key Mouse1 down
seconds 0.5
screenshot $out/mission0-sniper-scope.png
SCRIPT

# The menu: the login gift on a first start, then the main screen and the gun shop by shape.
play <<SCRIPT
load 0
frames 1
screenshot $out/menu-login-reward.png
click RewardPanel/Panel/Card/CloseBtn
frames 1
screenshot $out/menu-4x3.png 1024 768
screenshot $out/menu-19.5x9.png 1560 720
call Menu MainMenuManager WeaponBtnFun
frames 1
screenshot $out/gunshop-owned-4x3.png 1024 768
call Menu MainMenuManager ShowClickedGun 1
frames 1
screenshot $out/gunshop-4x3.png 1024 768
screenshot $out/gunshop-19.5x9.png 1560 720
SCRIPT

# Mission 1 chosen: the loading screen as the mission scene loads behind it.
play <<SCRIPT
load 0
frames 1
click RewardPanel/Panel/Card/CloseBtn
call Menu MainMenuManager MainPlayFun
call Menu MainMenuManager NextButtonFun
call Menu MainMenuManager MissionSpecificButtonCode 0
call Menu MainMenuManager NextButtonFun
screenshot $out/loading.png
SCRIPT

# On a touch screen: the main screen with a visible keyboard focus and no touch controls, then
# mission 0 in play with the stick and buttons clear of the health bar, ammo and grenade box.
PLAY_OPTIONS=--touch play <<SCRIPT
load 0
frames 1
click RewardPanel/Panel/Card/CloseBtn
frames 1
key Tab press
frames 1
key Tab press
frames 1
screenshot $out/menu-keyboard-focus.png
load 1
seconds 4
screenshot $out/mission0-touch-controls.png
SCRIPT

echo "screenshots in $out"
