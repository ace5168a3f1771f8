// Which keys fire each action and move each named axis: data the settings screen changes at run
// time and saves as JSON text (where the text is kept is the caller's choice).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/input/Action.h"
#include "platform/engine/input/Key.h"

namespace outpost {

// The axes every source knows. Any other name is an axis too, as soon as it is bound or fed.
inline constexpr std::string_view kAxisHorizontal = "Horizontal";  ///< -1 left .. +1 right
inline constexpr std::string_view kAxisVertical = "Vertical";      ///< -1 back .. +1 forward
inline constexpr std::string_view kAxisMouseX = "Mouse X";         ///< look motion this frame
inline constexpr std::string_view kAxisMouseY = "Mouse Y";         ///< look motion this frame
inline constexpr std::string_view kAxisScrollWheel = "Mouse Scroll Wheel";  ///< + brings closer

// What the controls screen binds a key to: an action, or one way of a move axis.
struct BindingSlot {
  enum class Kind : std::uint8_t { Action, AxisNegative, AxisPositive };
  Kind kind = Kind::Action;
  Action action = Action::Fire;  ///< For Kind::Action.
  std::string axis;              ///< For the axis kinds.

  static BindingSlot of(Action a) { return {Kind::Action, a, {}}; }
  static BindingSlot negative(std::string_view axis) {
    return {Kind::AxisNegative, Action::Fire, std::string(axis)};
  }
  static BindingSlot positive(std::string_view axis) {
    return {Kind::AxisPositive, Action::Fire, std::string(axis)};
  }
  bool operator==(const BindingSlot&) const = default;
};

class InputBindings {
 public:
  struct AxisKeys {
    std::vector<Key> negative;  ///< Any of these held pulls the axis to -1.
    std::vector<Key> positive;  ///< Any of these held pushes it to +1.
    bool operator==(const AxisKeys&) const = default;
  };

  // No key bound to anything.
  InputBindings() = default;
  // The desktop layout: WASD, mouse buttons, Space, LeftShift, C, Z, Q/E, R, G, V, F, 1-5,
  // wheel steps for next/previous weapon, T, Escape; the mouse axes take no keys. The gamepad:
  // right trigger fires, left trigger aims, A jumps, B crouches, X reloads, Y swaps weapon,
  // the shoulders step through the weapons, the left stick's click sprints, the right stick's
  // melee, d-pad down throws a grenade, up uses, Back switches the camera, Start pauses.
  static InputBindings defaults();

  // The keyboard's keys and mouse buttons of an action; empty for an action outside the enum.
  const std::vector<Key>& keys(Action action) const;
  void setKeys(Action action, std::vector<Key> keys);
  // The gamepad's buttons of an action, kept apart so each device has its own column.
  const std::vector<Key>& padKeys(Action action) const;
  void setPadKeys(Action action, std::vector<Key> keys);

  // --- For the controls screen. `pad` chooses the gamepad's buttons, else the keyboard and
  // mouse. A move axis takes no pad buttons (the stick moves).
  std::vector<Key> keysOf(const BindingSlot& slot, bool pad) const;
  void setKeysOf(const BindingSlot& slot, bool pad, std::vector<Key> keys);
  // Another slot among `slots` that `key` already works, if any.
  std::optional<BindingSlot> slotUsing(Key key, const std::vector<BindingSlot>& slots,
                                       const BindingSlot& except) const;
  // `key` becomes the slot's one key of its device. With `swapWith`, that slot, which had the
  // key, takes the slot's old first key instead (or none).
  void bind(const BindingSlot& slot, Key key, const std::optional<BindingSlot>& swapWith = {});

  const AxisKeys* axisKeys(std::string_view axis) const;  ///< Null when the axis has no entry.
  void setAxisKeys(std::string_view axis, AxisKeys keys);
  const std::map<std::string, AxisKeys, std::less<>>& axes() const { return axes_; }

  // {"actions": keyboard and mouse keys by action, "gamepad": pad buttons by action, "axes"}.
  std::string toJson() const;
  // The defaults overlaid with what the text holds, so a file saved before an action (or the
  // gamepad) existed still loads. Text that is not a bindings document is refused whole (one
  // warning saying where); unknown action or key names are skipped with a warning each.
  static std::optional<InputBindings> fromJson(std::string_view text);

  bool operator==(const InputBindings&) const = default;

 private:
  std::array<std::vector<Key>, kActionCount> actions_;
  std::array<std::vector<Key>, kActionCount> pad_;
  std::map<std::string, AxisKeys, std::less<>> axes_;
};

}  // namespace outpost
