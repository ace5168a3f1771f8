/*
 * Lets the player drag and resize the touch controls on a preview inside Area. build makes the
 * widgets once; after that the handlers change the world's TouchLayout, and refresh places the
 * widgets from it. A drag edits that layout at each move and keeps a copy from its start, which is
 * put back on a cancel or if the control ends on a HUD zone. Layout positions are in canvas units
 * with y growing upwards, so pointer positions are converted first.
 */
#include "frontend/TouchLayoutPanel.h"

#include <fmt/format.h>
#include <cmath>
#include <string>

#include "localization/Localization.h"
#include "platform/engine/core/PlayerSettings.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/EngineInput.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectLayout.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/touch/TouchControls.h"

namespace outpost {

OUTPOST_COMPONENT(TouchLayoutPanel);

namespace {

const Color kFace{0.25f, 0.27f, 0.22f, 1}, kChosen{0.55f, 0.45f, 0.2f, 1};

// The controls' names as the play scenes' buttons show them.
const char* labelKey(std::size_t control) {
  // Follows the order of the widgets, the buttons first and the stick last. An index past the end
  // gets the last name instead of reading outside the array.
  static const char* keys[] = {"开火", "换弹", "瞄准", "跳跃", "蹲下", "换枪", "移动"};
  return keys[std::min<std::size_t>(control, std::size(keys) - 1)];
}

}  // namespace

void TouchLayoutPanel::describe(TypeBuilder<TouchLayoutPanel>& t) {
  t.field("Area", &TouchLayoutPanel::Area)
      .field("SizeSlider", &TouchLayoutPanel::SizeSlider)
      .field("SizeText", &TouchLayoutPanel::SizeText)
      .field("OpacitySlider", &TouchLayoutPanel::OpacitySlider)
      .field("OpacityText", &TouchLayoutPanel::OpacityText)
      .field("HintText", &TouchLayoutPanel::HintText)
      .method("SizeListenerValue", &TouchLayoutPanel::SizeListenerValue)
      .method("OpacityListenerValue", &TouchLayoutPanel::OpacityListenerValue)
      .method("ResetBtnFun", &TouchLayoutPanel::ResetBtnFun);
}

void TouchLayoutPanel::build() {
  // While Area is missing, built_ stays false, so a later enabling tries again.
  if (built_ || !Area) return;
  built_ = true;
  World& w = world();
  for (std::size_t z = 0; z < zones_.size(); ++z) {
    SceneObject& o = w.createObject("HudZone" + std::to_string(z), Area.get());
    auto* rect = o.addComponent<RectLayout>();
    // With anchors and pivot in the lower left corner, anchoredPosition is the rectangle's own
    // lower left corner, which is what refresh writes.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    auto* image = o.addComponent<UiImage>();
    image->color = {0.7f, 0.2f, 0.15f, 0.35f};
    image->catchesPointer = false;
    SceneObject& caption = w.createObject("Caption", &o);
    caption.addComponent<RectLayout>()->stretchToParent();
    auto* text = caption.addComponent<Text>();
    text->text = Localization::Get(&object(), "界面区域");
    text->fontSize = 18;
    text->alignment = Text::Alignment::Center;
    text->color = {1, 0.85f, 0.8f, 0.9f};
    text->catchesPointer = false;
    zones_[z] = Ref<RectLayout>(rect);
  }
  for (std::size_t i = 0; i < widgets_.size(); ++i) {
    SceneObject& o = w.createObject("Control" + std::to_string(i), Area.get());
    auto* rect = o.addComponent<RectLayout>();
    auto* face = o.addComponent<UiImage>();
    face->color = kFace;
    // onFrame finds the touched control by comparing the hit graphic with this face, so the face
    // must catch the pointer and the label over it must not.
    face->catchesPointer = true;
    SceneObject& caption = w.createObject("Label", &o);
    caption.addComponent<RectLayout>()->stretchToParent();
    auto* text = caption.addComponent<Text>();
    text->text = Localization::Get(&object(), labelKey(i));
    text->fontSize = 22;
    text->alignment = Text::Alignment::Center;
    text->catchesPointer = false;
    widgets_[i] = {Ref<RectLayout>(rect), Ref<UiImage>(face)};
  }
}

// Falls back to the controls' reference size when there is no canvas, so the layout can still be
// computed.
Vec2 TouchLayoutPanel::canvasSize() const {
  const Canvas* canvas = Area ? Canvas::of(*Area) : nullptr;
  if (!canvas) return TouchControls::kReference;
  const LayoutRect r = canvas->referenceRect();
  return {r.width, r.height};
}

std::optional<Vec2> TouchLayoutPanel::toReference(Vec2 screen) const {
  const Canvas* canvas = Area ? Canvas::of(*Area) : nullptr;
  if (!canvas) return std::nullopt;
  const float scale = canvas->scaleFactor();
  if (scale <= 0) return std::nullopt;
  // Undoes the canvas scale and turns y over. With scale 2 and a reference height of 720, the
  // screen point (400, 300) becomes (200, 570).
  return Vec2{screen.x / scale, canvas->referenceRect().height - screen.y / scale};
}

LayoutRect TouchLayoutPanel::screenRectOf(int index) const {
  // Gives a default rectangle for an index out of range and for a widget that build has not made
  // yet.
  if (index < 0 || std::size_t(index) >= widgets_.size() || !widgets_[index].rect) return {};
  return widgets_[index].rect->screenRect();
}

void TouchLayoutPanel::refresh() {
  const TouchLayout& layout = TouchLayout::of(world());
  const PlayerSettings& settings = PlayerSettings::of(world());
  const Vec2 size = canvasSize();
  // The zones depend on the canvas size, so they are placed at each refresh and not once in build.
  const auto zones = TouchLayout::hudZones(size);
  for (std::size_t z = 0; z < zones_.size(); ++z)
    if (RectLayout* rect = zones_[z].get()) {
      rect->anchoredPosition = zones[z].min();
      rect->sizeDelta = zones[z].size();
    }
  for (std::size_t i = 0; i < widgets_.size(); ++i) {
    RectLayout* rect = widgets_[i].rect.get();
    if (!rect) continue;
    // Placed in the canvas's own corner, as the rectangle the controls use in play.
    const LayoutRect r = layout.rectOf(i, size);
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->anchoredPosition = r.min();
    rect->sizeDelta = r.size();
    if (UiImage* face = widgets_[i].face.get()) {
      // The colour goes first and the opacity second: both constants are opaque, and assigning
      // them later would overwrite the player's alpha.
      face->color = int(i) == selected_ ? kChosen : kFace;
      face->color.a = settings.touchOpacity;
    }
  }
  if (Text* t = OpacityText.get())
    t->text = fmt::format("{}%", int(std::lround(settings.touchOpacity * 100)));
  if (Slider* s = OpacitySlider.get()) s->setValueQuietly(settings.touchOpacity);
  const LayoutRect chosen = layout.rectOf(std::size_t(selected_), size);
  if (Slider* s = SizeSlider.get()) s->setValueQuietly(chosen.width);
  if (Text* t = SizeText.get()) t->text = std::to_string(int(std::lround(chosen.width)));
}

void TouchLayoutPanel::hint(const char* key) {
  if (Text* t = HintText.get()) t->text = Localization::Get(&object(), key);
}

void TouchLayoutPanel::onEnabled() {
  build();
  // A press starts a drag only while drag_ is empty, so one left over would block the next.
  drag_.reset();
  hint("拖动按钮来移动它，用滑块调整大小");
  refresh();
}

void TouchLayoutPanel::onDisabled() {
  drag_.reset();
}

void TouchLayoutPanel::select(int index) {
  selected_ = index;
  refresh();
}

void TouchLayoutPanel::moveTo(int index, Vec2 corner) {
  TouchLayout& layout = TouchLayout::of(world());
  const Vec2 size = canvasSize();
  if (std::size_t(index) < TouchLayout::kButtons) {
    TouchPlace& p = layout.buttons.at(std::size_t(index));
    // Buttons are stored by their distance from the right edge: on a canvas 1280 wide, a corner at
    // x 1000 and a width of 120 leave 160.
    p.fromRight = size.x - corner.x - p.width;
    p.fromBottom = corner.y;
  } else {
    // The stick is stored by its centre, so the radius is added to the corner on both axes.
    layout.stickFromBottomLeft = corner + Vec2{layout.stickRadius, layout.stickRadius};
  }
  layout.keepInBounds();
}

void TouchLayoutPanel::onFrame() {
  World& w = world();
  const EngineInput& input = inputOf(w);
  TouchLayout& layout = TouchLayout::of(w);
  for (const EngineInput::PointerAction& a : input.pointerActions()) {
    const std::optional<Vec2> at = toReference(a.position);
    if (!at) continue;
    using Kind = EngineInput::PointerAction::Kind;
    // Only one drag runs at a time; presses by further pointers are ignored until it ends.
    if (a.kind == Kind::Press && !drag_) {
      const auto hit = EventSystem::of(w).hitTest(a.position);
      for (std::size_t i = 0; hit && i < widgets_.size(); ++i) {
        if (hit->graphic.get() != widgets_[i].face.get()) continue;
        const LayoutRect r = layout.rectOf(i, canvasSize());
        // Keeps the pointer's offset from the control's corner, so the control does not jump under
        // the finger: grabbed at x 500 with its corner at 470, it has its corner at 490 once the
        // pointer reaches 520. The layout is copied before the first move changes it.
        drag_ = Drag{a.pointer, *at - r.min(), layout};
        select(int(i));
        break;
      }
    } else if (drag_ && a.pointer == drag_->pointer) {
      // A release moves the control too, so the final position counts even if no move came before
      // it.
      if (a.kind == Kind::Move || a.kind == Kind::Release) moveTo(selected_, *at - drag_->grab);
      if (a.kind == Kind::Cancel) layout = drag_->before;
      if (a.kind == Kind::Release || a.kind == Kind::Cancel) {
        // Tested only at the end of a drag, so a control may cross a HUD zone on its way to a free
        // place.
        if (!layout.clearOfHud(std::size_t(selected_), canvasSize())) {
          layout = drag_->before;
          hint("这里是界面的位置，按钮已放回原处");
        } else {
          hint("拖动按钮来移动它，用滑块调整大小");
        }
        // Cleared only after the copy in it has served for the restore above. The layout is saved
        // here once per drag and not at each move.
        drag_.reset();
        TouchLayout::saved(w);
      }
      refresh();
    }
  }
}

void TouchLayoutPanel::SizeListenerValue() {
  if (!SizeSlider) return;
  TouchLayout& layout = TouchLayout::of(world());
  // Copied before any change, so a refused size also takes back the shift of position and what
  // keepInBounds moved.
  const TouchLayout before = layout;
  const float size = std::round(SizeSlider->value());
  if (std::size_t(selected_) < TouchLayout::kButtons) {
    TouchPlace& p = layout.buttons.at(std::size_t(selected_));
    // Grows from its centre, as a thumb expects.
    const float grow = size - p.width;
    // Going from width 100 to 140 takes 20 off both distances. A button 200 from the right is then
    // at 180, and its centre stays 250 from the edge.
    p.fromRight -= grow / 2;
    p.fromBottom -= grow / 2;
    p.width = p.height = size;
  } else {
    // The slider gives the full width and the stick keeps a radius, so 180 is stored as 90.
    layout.stickRadius = size / 2;
  }
  // Comes before the HUD test, because pulling the control back into bounds can push it onto a
  // zone.
  layout.keepInBounds();
  if (!layout.clearOfHud(std::size_t(selected_), canvasSize())) {
    layout = before;
    hint("这里是界面的位置，按钮已放回原处");
  }
  TouchLayout::saved(world());
  // Also returns the slider to the old size when the new one was refused.
  refresh();
}

void TouchLayoutPanel::OpacityListenerValue() {
  if (!OpacitySlider) return;
  // Steps of 5 percent: 0.62 gives 12.4, rounds to 12 and is stored as 0.6.
  PlayerSettings::of(world()).touchOpacity = std::round(OpacitySlider->value() * 20) / 20;
  PlayerSettings::saved(world(), PlayerSettings::kTouchOpacity);
  refresh();
}

void TouchLayoutPanel::ResetBtnFun() {
  TouchLayout::of(world()) = TouchLayout::defaults();
  TouchLayout::saved(world());
  // The opacity belongs to the player settings and not to the layout, so it is reset and saved
  // separately.
  PlayerSettings::of(world()).touchOpacity = 0.6f;
  PlayerSettings::saved(world(), PlayerSettings::kTouchOpacity);
  hint("拖动按钮来移动它，用滑块调整大小");
  refresh();
}

}  // namespace outpost
