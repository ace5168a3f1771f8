#!/usr/bin/env bash
# Renders the game's models as a player meets them: each weapon in first person (and the rifle
# part way through a reload and a switch), a sentry seen through the sniper's scope, the props at
# the mission gate, and the survival ride on the truck from the deck and from behind. Needs a
# built tree; no display is needed.
# Usage: scripts/model-screenshots.sh [OUTPUT_FOLDER]   (default: build/screenshots/models)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/console-play.sh
out=$(realpath -m "${1:-$build/screenshots/models}")
mkdir -p "$out"

weapons=PlayerRig/ViewPivot/MainCamera/Weapons
# Each weapon in hand at the gate of mission 0, looking at the sand beside the road.
for pick in "1 pistol" "2 smg" "3 rifle" "4 shotgun" "5 sniper" "0 knife" "10 grenade"; do
  read -r index name <<<"$pick"
  play <<SCRIPT
pref set SelectedLevel int 0
load 1
seconds 4.5
set PlayerRig/ViewPivot LookController yaw 40
set $weapons/Pistol WeaponUnit haveWeapon true
set $weapons/SMG WeaponUnit haveWeapon true
set $weapons/Rifle WeaponUnit haveWeapon true
set $weapons/Shotgun WeaponUnit haveWeapon true
set $weapons/Sniper WeaponUnit haveWeapon true
call $weapons WeaponInventory SwitchWeapon $index
seconds 1
screenshot $out/fp-$name.png
SCRIPT
done

# The rifle part way through its reload, then part way through a switch to the pistol.
play <<SCRIPT
pref set SelectedLevel int 0
pref set Gun2 int 1
pref set SelectedGun int 2
load 1
seconds 4.5
set PlayerRig/ViewPivot LookController yaw 40
set $weapons/Rifle WeaponUnit bulletsLeft 3
key R press
seconds 0.8
screenshot $out/fp-rifle-reload.png
seconds 2
set $weapons/Pistol WeaponUnit haveWeapon true
call $weapons WeaponInventory SwitchWeapon 1
seconds 0.15
screenshot $out/fp-rifle-switch.png
SCRIPT

# A sentry close up through the sniper's scope, and the gate's props.
play <<SCRIPT
pref set SelectedLevel int 0
pref set Gun4 int 1
pref set SelectedGun int 4
load 1
seconds 4.5
screenshot $out/props-gate.png
set PlayerRig/ViewPivot LookController yaw -17
set PlayerRig/ViewPivot LookController pitch 3
key Mouse1 down
seconds 0.5
screenshot $out/soldier-scope.png
SCRIPT

# The survival ride: from the deck, then from behind the player in third person.
play <<SCRIPT
load 2
seconds 4
screenshot $out/survival-deck.png
set PlayerRig/ViewPivot LookController pitch 25
frames 2
screenshot $out/survival-deck-down.png
key T press
seconds 1
screenshot $out/survival-third-person.png
seconds 6
screenshot $out/survival-third-person-later.png
SCRIPT

echo "screenshots in $out"
