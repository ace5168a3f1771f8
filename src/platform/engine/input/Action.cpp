/*
 * Turns actions into their text names and back through one compile-time table, so the two
 * directions cannot disagree; both functions only forward to it.
 */
#include "platform/engine/input/Action.h"

#include "platform/engine/input/NameTable.h"

namespace outpost {

namespace {

// Rows stand in enum order, one per action. kActionCount is derived from Pause, so a new action
// goes before Pause in the enum and gets its row at the same place here.
constexpr NameTable<Action, kActionCount> kNames{{{
    {Action::Fire, "Fire"},
    {Action::Aim, "Aim"},
    {Action::Jump, "Jump"},
    {Action::Crouch, "Crouch"},
    {Action::Prone, "Prone"},
    {Action::Sprint, "Sprint"},
    {Action::LeanLeft, "LeanLeft"},
    {Action::LeanRight, "LeanRight"},
    {Action::Reload, "Reload"},
    {Action::Grenade, "Grenade"},
    {Action::Melee, "Melee"},
    {Action::Use, "Use"},
    {Action::Weapon1, "Weapon1"},
    {Action::Weapon2, "Weapon2"},
    {Action::Weapon3, "Weapon3"},
    {Action::Weapon4, "Weapon4"},
    {Action::Weapon5, "Weapon5"},
    {Action::NextWeapon, "NextWeapon"},
    {Action::PreviousWeapon, "PreviousWeapon"},
    {Action::CameraToggle, "CameraToggle"},
    {Action::Pause, "Pause"},
}}};

static_assert(kNames.complete(),
              "the action name table must list every action once, in enum order");

}  // namespace

std::string_view actionName(Action action) {
  return kNames.nameOf(action);
}

std::optional<Action> parseAction(std::string_view name) {
  return kNames.find(name);
}

}  // namespace outpost
