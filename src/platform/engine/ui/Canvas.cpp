/*
 * Derives one scale from the screen size and the scale mode, and uses it to go between reference
 * pixels and screen pixels. referenceRect divides by that scale and toScreen multiplies by it, so
 * the two agree. Nothing is cached: each call reads the current screen size, so a resize needs no
 * notification.
 */
#include "platform/engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"

namespace outpost {

[[maybe_unused]] static const bool outpost_enum_CanvasScaleMode =
    TypeRegistry::declareEnum<Canvas::ScaleMode>(
        "CanvasScaleMode", {{"FollowScreen", int(Canvas::ScaleMode::FollowScreen)},
                            {"ScreenPixels", int(Canvas::ScaleMode::ScreenPixels)},
                            {"FitReference", int(Canvas::ScaleMode::FitReference)}});
OUTPOST_COMPONENT(Canvas);

void Canvas::describe(TypeBuilder<Canvas>& type) {
  type.field("sortingOrder", &Canvas::sortingOrder)
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("scaleMode", &Canvas::scaleMode)
      .field("receivesPointer", &Canvas::receivesPointer)
      .property<float>(
          "matchWidthOrHeight", [](Canvas& c) { return c.matchWidthOrHeight(); },
          [](Canvas& c, float m) { c.setMatchWidthOrHeight(m); })
      .property<float>("scaleFactor", [](Canvas& c) { return c.scaleFactor(); });
}

void Canvas::setMatchWidthOrHeight(float match) {
  // std::clamp would let NaN through, and every blended scale would then be NaN; the old value
  // stays instead.
  if (std::isnan(match)) return;
  match_ = std::clamp(match, 0.0f, 1.0f);
}

float Canvas::scaleFor(Vec2 reference, Vec2 screen, float match) {
  // A zero-sized window (minimised) or a bad reference must not yield a zero or infinite scale.
  auto ratio = [](float s, float r) { return std::max(s, 1.0f) / std::max(r, 1.0f); };
  // Blending logarithms makes the mean geometric: 2560x720 against 1280x720 gives w = 1 and h = 0,
  // so match 0.5 yields 2^0.5, about 1.41.
  float w = std::log2(ratio(screen.x, reference.x));
  float h = std::log2(ratio(screen.y, reference.y));
  return std::exp2(w + (h - w) * std::clamp(match, 0.0f, 1.0f));
}

Vec2 Canvas::screenSize() const {
  const SystemServices& s = world().services();
  return {float(std::max(s.screenWidth, 0)), float(std::max(s.screenHeight, 0))};
}

float Canvas::scaleFactor() const {
  if (scaleMode == ScaleMode::ScreenPixels) return 1;
  if (scaleMode == ScaleMode::FitReference) {
    const Vec2 screen = screenSize();
    // The smaller ratio keeps both sides inside: 1920x1200 against 1280x720 gives min(1.5, 1.67) =
    // 1.5, and referenceRect becomes 1280x800.
    return std::min(std::max(screen.x, 1.0f) / std::max(referenceResolution.x, 1.0f),
                    std::max(screen.y, 1.0f) / std::max(referenceResolution.y, 1.0f));
  }
  return scaleFor(referenceResolution, screenSize(), match_);
}

LayoutRect Canvas::referenceRect() const {
  Vec2 screen = screenSize();
  float scale = scaleFactor();
  return {0, 0, screen.x / scale, screen.y / scale};
}

LayoutRect Canvas::toScreen(const LayoutRect& reference) const {
  LayoutRect r = reference.scaled(scaleFactor());
  // The flip needs the scaled top edge: on a 720-high screen, a scaled yMax of 50 puts the top at
  // 670.
  r.y = screenSize().y - r.yMax();
  return r;
}

Canvas* Canvas::of(const SceneObject& object) {
  Canvas* outermost = nullptr;
  // The walk runs on to the root and overwrites earlier finds, so the last enabled canvas met
  // wins.
  for (const SceneObject* o = &object; o; o = o->parent())
    for (Canvas* c : o->getComponents<Canvas>())
      if (c->enabled()) outermost = c;
  return outermost;
}

bool Canvas::isRoot() const {
  return enabled() && of(object()) == this;
}

}  // namespace outpost
