/*
 * Each late frame, every active target's point is placed against the main camera's view, and the
 * result is written to a pool of child UI objects, each carrying a text glyph. A pool index counts
 * drawn targets, so a mark may serve another target on the next frame. Marks past the count are
 * switched off, and without a camera or a layout all of them are.
 */
#include "platform/indicator/IndicatorLayer.h"

#include <array>
#include <cmath>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/render/SceneCamera.h"
#include "platform/engine/ui/RectLayout.h"
#include "platform/engine/ui/Text.h"
#include "platform/indicator/IndicatorPlacement.h"
#include "platform/indicator/IndicatorTarget.h"

namespace outpost {

std::string IndicatorLayer::arrowFor(float angle) {
  static constexpr std::array<const char*, 8> kArrows{"↑", "↗", "→", "↘", "↓", "↙", "←", "↖"};
  // Converting NaN or infinity to an index is undefined, so such an angle gets the up arrow.
  if (!std::isfinite(angle)) return kArrows.at(0);
  // Half a sector is added so that each arrow covers 22.5 degrees either side of its direction:
  // -90 becomes 292.5, and 292.5 / 45 = 6.5 picks index 6, the left arrow. The outer fmod brings
  // 350 round to 12.5, which is up again.
  const float turned = std::fmod(std::fmod(angle, 360.0f) + 360.0f + 22.5f, 360.0f);
  return kArrows.at(std::size_t(turned / 45.0f) % kArrows.size());
}

SceneObject& IndicatorLayer::mark(std::size_t index) {
  // Appends until the index exists; a slot whose object has been destroyed is refilled in place,
  // so the other marks keep their indices.
  while (marks_.size() <= index || !marks_.at(index)) {
    // Marks are made as they are first needed and kept for the next frames.
    SceneObject& o = world().createObject("Mark", &object());
    auto* layout = o.addComponent<RectLayout>();
    layout->anchorMin = layout->anchorMax = {0, 0};
    layout->sizeDelta = {markSize, markSize};
    auto* glyph = o.addComponent<Text>();
    glyph->alignment = Text::Alignment::Center;
    glyph->catchesPointer = false;
    if (index < marks_.size())
      marks_.at(index) = Ref<SceneObject>(&o);
    else
      marks_.emplace_back(&o);
  }
  return *marks_.at(index);
}

void IndicatorLayer::hideFrom(std::size_t index) {
  for (std::size_t i = index; i < marks_.size(); ++i)
    if (SceneObject* o = marks_.at(i).get()) o->setActive(false);
}

void IndicatorLayer::onLateFrame() {
  const SceneCamera* camera = SceneCamera::main(world());
  const auto* layout = object().getComponent<RectLayout>();
  if (!camera || !layout) {
    hideFrom(0);
    return;
  }
  // Placed in the layer's own reference pixels, which have the screen's shape.
  const LayoutRect area = layout->referenceRect();
  const Vec2 size{area.width, area.height};
  const Node& eye = camera->node();
  std::size_t used = 0;
  for (IndicatorTarget* target : IndicatorTarget::all(world())) {
    const IndicatorPlacement p = IndicatorPlacement::place(
        target->point(), eye.position(), eye.rotation(), camera->viewFieldOfView(), size, margin);
    if (p.onScreen && !target->showOnScreen) continue;
    // The index advances only for drawn targets, which keeps the marks packed for the hideFrom
    // call after the loop.
    SceneObject& o = mark(used++);
    o.setActive(true);
    auto* rect = o.getComponent<RectLayout>();
    // Placement counts y down from the top, the layout up from the anchored corner: in an area
    // 1080 high, y 56 becomes 1024.
    rect->anchoredPosition = {p.position.x, size.y - p.position.y};
    // Size, font and colour are written every frame, so a changed setting also reaches marks made
    // earlier.
    rect->sizeDelta = {markSize, markSize};
    auto* glyph = o.getComponent<Text>();
    glyph->text = p.onScreen ? "▼" : arrowFor(p.angle);
    glyph->fontSize = fontSize;
    glyph->color = target->color;
  }
  hideFrom(used);
}

void IndicatorLayer::onDisabled() {
  hideFrom(0);
}

std::vector<SceneObject*> IndicatorLayer::shownMarks() const {
  std::vector<SceneObject*> out;
  for (const Ref<SceneObject>& r : marks_)
    if (SceneObject* o = r.get(); o && o->activeSelf()) out.push_back(o);
  return out;
}

void IndicatorLayer::describe(TypeBuilder<IndicatorLayer>& t) {
  t.field("margin", &IndicatorLayer::margin)
      .field("markSize", &IndicatorLayer::markSize)
      .field("fontSize", &IndicatorLayer::fontSize);
}

OUTPOST_COMPONENT(IndicatorLayer);

}  // namespace outpost
