// What the player can do with a button, whatever key, touch button or script presses it.
// Moving and looking are axes, not actions (see InputBindings).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace outpost {

enum class Action : std::uint8_t {
  Fire,
  Aim,
  Jump,
  Crouch,
  Prone,
  Sprint,
  LeanLeft,
  LeanRight,
  Reload,
  Grenade,
  Melee,
  Use,
  Weapon1,
  Weapon2,
  Weapon3,
  Weapon4,
  Weapon5,
  NextWeapon,
  PreviousWeapon,
  CameraToggle,
  Pause,
};

inline constexpr std::size_t kActionCount = std::size_t(Action::Pause) + 1;

// "Fire", "LeanLeft", "Weapon1"...; empty for a value outside the enum.
std::string_view actionName(Action action);
// The action of a name, ignoring case; nothing for an unknown name.
std::optional<Action> parseAction(std::string_view name);

}  // namespace outpost
