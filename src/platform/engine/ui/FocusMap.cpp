#include "platform/engine/ui/FocusMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/engine/core/World.h"
#include "platform/engine/ui/Control.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/UiDrawList.h"

namespace outpost {

namespace {

bool isWithin(const SceneObject* object, const SceneObject& ancestor) {
  for (const SceneObject* o = object; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

// Where the pointer reaches the control, or nothing when a player could not press it now.
std::optional<FocusTarget> reachable(const std::vector<UiDrawItem>& items, Control& control) {
  if (!control.isUsable()) return std::nullopt;
  auto rect = EventSystem::screenRectOf(control.object());
  if (!rect) return std::nullopt;
  const UiDrawItem* hit = UiDrawList::frontmostAt(items, rect->center());
  if (!hit || !isWithin(&hit->graphic->object(), control.object())) return std::nullopt;
  return FocusTarget{Ref<Control>(&control), *rect, std::size_t(hit - items.data())};
}

// How far the two spans [a0, a1] and [b0, b1] lie apart; 0 when they overlap.
float gapBetween(float a0, float a1, float b0, float b1) {
  return std::max({0.0f, b0 - a1, a0 - b1});
}

}  // namespace

FocusMap FocusMap::of(const World& world) {
  const std::vector<UiDrawItem> items = UiDrawList::build(world);
  FocusMap map;
  for (Control* control : world.findAll<Control>())
    if (auto target = reachable(items, *control)) map.targets_.push_back(*target);
  map.sortInReadingOrder();
  return map;
}

bool FocusMap::reaches(const World& world, const SceneObject& control) {
  const std::vector<UiDrawItem> items = UiDrawList::build(world);
  for (Control* c : control.getComponents<Control>())
    if (reachable(items, *c)) return true;
  return false;
}

void FocusMap::sortInReadingOrder() {
  std::stable_sort(
      targets_.begin(), targets_.end(),
      [](const FocusTarget& a, const FocusTarget& b) { return a.screenRect.y < b.screenRect.y; });
  std::vector<FocusTarget> ordered;
  ordered.reserve(targets_.size());
  auto row = targets_.begin();
  while (row != targets_.end()) {
    const float bottom = row->screenRect.yMax();
    auto end = std::find_if(row, targets_.end(), [bottom](const FocusTarget& t) {
      return t.screenRect.center().y >= bottom;
    });
    std::stable_sort(row, end, [](const FocusTarget& a, const FocusTarget& b) {
      return a.screenRect.x < b.screenRect.x;
    });
    ordered.insert(ordered.end(), row, end);
    row = end;
  }
  targets_ = std::move(ordered);
}

const FocusTarget* FocusMap::find(const SceneObject* object) const {
  if (!object) return nullptr;
  for (const FocusTarget& t : targets_)
    if (t.control && &t.control->object() == object) return &t;
  return nullptr;
}

const FocusTarget& FocusMap::after(const FocusTarget& from, bool backwards) const {
  const std::size_t count = targets_.size();
  std::size_t here = 0;
  while (here < count && &targets_.at(here) != &from) ++here;
  if (here == count) return targets_.at(0);  // not one of ours: start again from the top
  return targets_.at((here + (backwards ? count - 1 : 1)) % count);
}

const FocusTarget* FocusMap::nearest(const FocusTarget& from, Vec2 direction) const {
  const LayoutRect& f = from.screenRect;
  const bool across = direction.x != 0;  // moving left or right: rows line up in y
  const FocusTarget* best = nullptr;
  bool bestLinedUp = false;
  float bestScore = std::numeric_limits<float>::max();
  for (const FocusTarget& t : targets_) {
    if (&t == &from) continue;
    const LayoutRect& r = t.screenRect;
    // The whole of it must lie past the middle of `from`: a neighbour set a little higher in the
    // same row is not "up".
    const Vec2 c = f.center();
    const float nearEdge = across ? (direction.x > 0 ? r.x - c.x : c.x - r.xMax())
                                  : (direction.y > 0 ? r.y - c.y : c.y - r.yMax());
    if (nearEdge < 0) continue;
    const Vec2 d = r.center() - c;
    const float ahead = d.x * direction.x + d.y * direction.y;
    const float aside = std::abs(across ? d.y : d.x);
    const bool linedUp = (across ? gapBetween(f.y, f.yMax(), r.y, r.yMax())
                                 : gapBetween(f.x, f.xMax(), r.x, r.xMax())) <= 0;
    // Sideways distance costs more than distance ahead, so the move keeps to its line.
    const float score = ahead + 2 * aside;
    if ((linedUp && !bestLinedUp) || (linedUp == bestLinedUp && score < bestScore)) {
      best = &t;
      bestLinedUp = linedUp;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace outpost
