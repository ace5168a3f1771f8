// Which keys fire each action and move each named axis: data the settings screen changes at run
// time and saves as JSON text (where the text is kept is the caller's choice).
#pragma once

#include <array>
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
  // wheel steps for next/previous weapon, T, Escape; the mouse axes take no keys.
  static InputBindings defaults();

  const std::vector<Key>& keys(Action action) const;  ///< Empty for an action outside the enum.
  void setKeys(Action action, std::vector<Key> keys);

  const AxisKeys* axisKeys(std::string_view axis) const;  ///< Null when the axis has no entry.
  void setAxisKeys(std::string_view axis, AxisKeys keys);
  const std::map<std::string, AxisKeys, std::less<>>& axes() const { return axes_; }

  std::string toJson() const;
  // The defaults overlaid with what the text holds, so a file saved before an action existed
  // still loads. Text that is not a bindings document is refused whole (one warning saying
  // where); unknown action or key names are skipped with a warning each.
  static std::optional<InputBindings> fromJson(std::string_view text);

  bool operator==(const InputBindings&) const = default;

 private:
  std::array<std::vector<Key>, kActionCount> actions_;
  std::map<std::string, AxisKeys, std::less<>> axes_;
};

}  // namespace outpost
