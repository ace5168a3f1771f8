// Where the on-screen controls sit and how big they are: the action buttons and the move stick,
// in reference pixels of the 1280 x 720 layout measured from the screen edges they keep to. The
// player moves and resizes them in the layout editor; saved in the preference store as JSON
// under "TouchLayout". One copy per world, as a world service (TouchLayout::of), so the editor's
// changes show in the controls at once.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/core/Math.h"
#include "platform/engine/ui/LayoutRect.h"

namespace outpost {

class PreferenceStore;
class World;

// Where a control sits, in reference pixels of the 1280 x 720 layout measured from the screen
// edge it keeps to, so that it keeps its distance from the HUD beside it on any screen shape.
struct TouchPlace {
  float fromRight = 0, fromBottom = 0, width = 0, height = 0;
  bool operator==(const TouchPlace&) const = default;
};

struct TouchLayout {
  static constexpr std::size_t kButtons = 6;
  static constexpr std::string_view kKey = "TouchLayout";
  // A control is at least this big and at most this big, in reference pixels.
  static constexpr float kSmallest = 64, kLargest = 240;
  static constexpr float kSmallestStick = 70, kLargestStick = 200;

  // By the index of TouchControls::buttons(); kept to the bottom-right corner.
  std::array<TouchPlace, kButtons> buttons{};
  Vec2 stickFromBottomLeft{200, 250};  ///< The stick's centre from the bottom-left corner.
  float stickRadius = 110;             ///< Reference pixels. [kSmallestStick..kLargestStick]

  // The shipped layout: within a thumb's reach of the right edge, clear of the HUD.
  static TouchLayout defaults();

  std::string toJson() const;
  // The defaults overlaid with what the text holds; nothing when it is not a layout.
  static std::optional<TouchLayout> fromJson(std::string_view text);
  // The saved layout, or the defaults.
  static TouchLayout load(const PreferenceStore& store);
  void save(PreferenceStore& store) const;
  // The world's copy, read from its store on first use.
  static TouchLayout& of(World& world);
  // Writes the world's copy to its store, if it has one.
  static void saved(World& world);

  // Sizes kept within their limits and every control kept on a 1280 x 720 screen.
  void keepInBounds();

  // --- Where things lie on a screen of `size` reference pixels (origin bottom-left, y up).
  // Controls are the buttons by index, then the stick (index kButtons).
  static constexpr std::size_t kControls = kButtons + 1;
  LayoutRect rectOf(std::size_t control, Vec2 size) const;
  // The parts of the play scenes' HUD the controls must leave clear: the health bar and its
  // caption bottom-left, the ammo count and grenade button bottom-right, the pause button top
  // right (both play scenes' places, with a little room).
  static std::array<LayoutRect, 3> hudZones(Vec2 size);
  bool clearOfHud(std::size_t control, Vec2 size) const;

  bool operator==(const TouchLayout&) const = default;
};

}  // namespace outpost
