/*
 * Builds, stores and measures the layout of the touch controls. of() loads the saved JSON over the
 * defaults on first use and shares that one copy through the world, while edits to it reach the
 * store only through save() or saved(). Whatever fromJson() reads passes through keepInBounds().
 * The functions at the end place the controls on a screen of a given size and test them against
 * the HUD, with y running up.
 */
#include "platform/touch/TouchLayout.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/core/World.h"

namespace outpost {

namespace {

using Json = nlohmann::json;

// Leaves `out` alone when the entry is missing or not a number, which is how the defaults survive
// a partial save.
bool readNumber(const Json& object, const char* name, float& out) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_number()) return false;
  out = it->get<float>();
  return true;
}

}  // namespace

// Only the buttons are filled in; the stick keeps the header's values, centre (200, 250) and
// radius 110.
TouchLayout TouchLayout::defaults() {
  TouchLayout l;
  // Clear of the HUD kept to the same corner: the ammo count and the grenade button below
  // them, the pause button above, the ammo refill offer to their left. Grenades are thrown
  // with the HUD's own grenade button, which a tap presses. Same order as the buttons' list.
  l.buttons = {{
      {30, 235, 140, 140},   // Fire
      {185, 235, 100, 100},  // Reload
      {185, 350, 100, 100},  // Aim
      {50, 390, 100, 100},   // Jump
      {300, 235, 100, 100},  // Crouch
      {300, 350, 100, 100},  // Swap
  }};
  return l;
}

// Buttons are saved without names, so their order is part of the format: reordering them would
// give saved places to other buttons.
std::string TouchLayout::toJson() const {
  Json doc;
  Json list = Json::array();
  for (const TouchPlace& p : buttons)
    list.push_back({{"fromRight", p.fromRight},
                    {"fromBottom", p.fromBottom},
                    {"width", p.width},
                    {"height", p.height}});
  doc["buttons"] = std::move(list);
  doc["stick"] = {{"fromLeft", stickFromBottomLeft.x},
                  {"fromBottom", stickFromBottomLeft.y},
                  {"radius", stickRadius}};
  return doc.dump();
}

std::optional<TouchLayout> TouchLayout::fromJson(std::string_view text) {
  // With the last argument false, malformed text yields a discarded value instead of an exception.
  Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  TouchLayout l = defaults();
  if (auto it = doc.find("buttons"); it != doc.end() && it->is_array()) {
    // A shorter list leaves the remaining buttons at their shipped places, and entries past
    // kButtons are ignored.
    for (std::size_t i = 0; i < std::min(it->size(), kButtons); ++i) {
      const Json& entry = (*it)[i];
      if (!entry.is_object()) continue;
      TouchPlace& p = l.buttons[i];
      readNumber(entry, "fromRight", p.fromRight);
      readNumber(entry, "fromBottom", p.fromBottom);
      readNumber(entry, "width", p.width);
      readNumber(entry, "height", p.height);
    }
  }
  if (auto it = doc.find("stick"); it != doc.end() && it->is_object()) {
    readNumber(*it, "fromLeft", l.stickFromBottomLeft.x);
    readNumber(*it, "fromBottom", l.stickFromBottomLeft.y);
    readNumber(*it, "radius", l.stickRadius);
  }
  l.keepInBounds();
  return l;
}

TouchLayout TouchLayout::load(const PreferenceStore& store) {
  const std::string text = store.readText(kKey);
  // Empty text counts as nothing saved, so it gives the defaults without the warning.
  if (text.empty()) return defaults();
  if (auto layout = fromJson(text)) return *layout;
  log::warning("The saved touch layout is not readable; the shipped layout is used");
  return defaults();
}

void TouchLayout::save(PreferenceStore& store) const {
  store.writeText(kKey, toJson());
}

TouchLayout& TouchLayout::of(World& world) {
  if (TouchLayout* layout = world.service<TouchLayout>()) return *layout;
  auto layout =
      std::make_shared<TouchLayout>(world.hasPreferences() ? load(world.prefs()) : defaults());
  world.setService(layout);
  return *layout;
}

// Without a store this does nothing, not even create the world's copy.
void TouchLayout::saved(World& world) {
  if (world.hasPreferences()) of(world).save(world.prefs());
}

void TouchLayout::keepInBounds() {
  constexpr float kWidth = 1280, kHeight = 720;
  // Sizes come first because the position limits depend on them. A width of 300 is cut to 240,
  // which then allows fromRight up to 1040; an unclamped width over 1280 would put the upper limit
  // below 0, which std::clamp does not allow.
  for (TouchPlace& p : buttons) {
    p.width = std::clamp(p.width, kSmallest, kLargest);
    p.height = std::clamp(p.height, kSmallest, kLargest);
    p.fromRight = std::clamp(p.fromRight, 0.0f, kWidth - p.width);
    p.fromBottom = std::clamp(p.fromBottom, 0.0f, kHeight - p.height);
  }
  // The radius is settled before the centre for the same reason: at radius 200 the centre's y may
  // run from 200 to 520.
  stickRadius = std::clamp(stickRadius, kSmallestStick, kLargestStick);
  stickFromBottomLeft.x = std::clamp(stickFromBottomLeft.x, stickRadius, kWidth - stickRadius);
  stickFromBottomLeft.y = std::clamp(stickFromBottomLeft.y, stickRadius, kHeight - stickRadius);
}

}  // namespace outpost

namespace outpost {

// Any index from kButtons up means the stick, given as the square around its circle. Since y runs
// up here, fromBottom is already the lower edge.
LayoutRect TouchLayout::rectOf(std::size_t control, Vec2 size) const {
  if (control >= kButtons) {
    const float r = stickRadius;
    return {stickFromBottomLeft.x - r, stickFromBottomLeft.y - r, 2 * r, 2 * r};
  }
  const TouchPlace& p = buttons.at(control);
  return {size.x - p.fromRight - p.width, p.fromBottom, p.width, p.height};
}

// Zones follow their corners as the size changes. At 1280 x 720 the ammo zone ends at y 230, 5
// below the shipped Fire button.
std::array<LayoutRect, 3> TouchLayout::hudZones(Vec2 size) {
  return {{
      {16, 36, 380, 86},                       // health bar and caption
      {size.x - 244, 16, 228, 214},            // ammo count and grenade button
      {size.x - 124, size.y - 124, 108, 108},  // pause button
  }};
}

// Two rectangles are apart if they are separate on either axis; touching edges count as clear.
bool TouchLayout::clearOfHud(std::size_t control, Vec2 size) const {
  const LayoutRect a = rectOf(control, size);
  for (const LayoutRect& b : hudZones(size))
    if (!(a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y)) return false;
  return true;
}

}  // namespace outpost
