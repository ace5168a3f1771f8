// The buttons and sliders a player can reach now and where they sit on the screen, and which of
// them the keyboard moves to from another: the next in reading order or the nearest one way.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/ui/LayoutRect.h"

namespace outpost {

class World;
class SceneObject;
class Control;

struct FocusTarget {
  Ref<Control> control;
  LayoutRect screenRect;  // screen pixels, origin top-left, y down
  // Place in the draw order of what the pointer hits at the control's centre: a higher one is
  // nearer the player, so the frontmost panel's controls have the highest.
  std::size_t depth = 0;
};

class FocusMap {
 public:
  // Every usable control whose centre the pointer reaches, hitting the control or one of its
  // children: so nothing hidden, on a canvas that takes no pointer, or covered by a popup or
  // its backdrop.
  static FocusMap of(const World& world);
  // The same test for one control's object.
  static bool reaches(const World& world, const SceneObject& control);

  bool empty() const { return targets_.empty(); }
  // Rows from top to bottom, each from left to right; a control joins a row when its centre is
  // above the bottom of the row's first one.
  const std::vector<FocusTarget>& inReadingOrder() const { return targets_; }
  const FocusTarget* find(const SceneObject* object) const;
  // The target after `from` (one of this map's) in reading order, or before it going
  // backwards, wrapping round. The map must not be empty.
  const FocusTarget& after(const FocusTarget& from, bool backwards) const;
  // The nearest target beyond `from` in a screen direction (one of (±1, 0), (0, ±1); y down):
  // all of it past the middle of `from` that way. Those lined up with it across that direction
  // come first. Null when nothing lies that way.
  const FocusTarget* nearest(const FocusTarget& from, Vec2 direction) const;

 private:
  void sortInReadingOrder();

  std::vector<FocusTarget> targets_;
};

}  // namespace outpost
