#include "platform/touch/TouchControls.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/World.h"
#include "platform/engine/input/EngineInput.h"
#include "platform/engine/input/InputBindings.h"
#include "platform/engine/input/InputSystem.h"

namespace outpost {

namespace {
bool inside(const PixelRect& r, Vec2 p) {
  return p.x >= r.x && p.y >= r.y && p.x < r.right() && p.y < r.bottom();
}
float fit(Vec2 size) {
  return UiCanvasDraw::fitScale(TouchControls::kReference, int(size.x), int(size.y));
}
}  // namespace

// On the right edge within a thumb's reach, every button at least 96 reference pixels.
const std::array<TouchButton, 7>& TouchControls::buttons() {
  static const std::array<TouchButton, 7> kButtons = {{
      {Action::Fire, "Fire", {1100, 400, 140, 140}},
      {Action::Aim, "Aim", {980, 300, 100, 100}},
      {Action::Reload, "Reload", {980, 450, 100, 100}},
      {Action::Jump, "Jump", {1140, 580, 100, 100}},
      {Action::Crouch, "Crouch", {1020, 600, 100, 100}},
      {Action::Grenade, "Grenade", {1140, 260, 100, 100}},
      {Action::NextWeapon, "Swap", {1140, 140, 100, 100}},
  }};
  return kButtons;
}

void TouchControls::setScreenSize(int windowWidth, int windowHeight) {
  window_ = {float(std::max(1, windowWidth)), float(std::max(1, windowHeight))};
}

Vec2 TouchControls::toReference(Vec2 p) const {
  const float scale = fit(window_);
  const Vec2 offset{(window_.x - kReference.x * scale) / 2, (window_.y - kReference.y * scale) / 2};
  return {(p.x - offset.x) / scale, (p.y - offset.y) / scale};
}

bool TouchControls::held(Action action) const {
  const auto& all = buttons();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].action == action) return held_.at(i);
  return false;
}

void TouchControls::setHeld(EngineInput& input, std::size_t button, bool on) {
  if (held_.at(button) == on) return;
  held_.at(button) = on;
  if (on)
    input.pressAction(buttons().at(button).action);
  else
    input.releaseAction(buttons().at(button).action);
}

void TouchControls::begin(const Touch& touch, Vec2 at) {
  const auto& all = buttons();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (inside(all[i].rect, at)) {
      fingers_.push_back({touch.id, Role::Button, i, at});
      return;
    }
  // One finger steers; a second one on the left looks, as thumbs shift during play.
  const bool stick = at.x < kStickZoneRight && !stickActive_;
  if (stick) stickActive_ = true;
  fingers_.push_back({touch.id, stick ? Role::Stick : Role::Look, 0, at});
}

void TouchControls::update(EngineInput& input) {
  if (!visible) return;
  for (const Touch& touch : input.touches()) {
    const Vec2 at = toReference(touch.position);
    auto finger = std::find_if(fingers_.begin(), fingers_.end(),
                               [&](const Finger& f) { return f.id == touch.id; });
    if (touch.phase == TouchPhase::Began && finger == fingers_.end()) {
      begin(touch, at);
      finger = fingers_.end() - 1;
    }
    if (finger == fingers_.end()) continue;
    const bool ending = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    switch (finger->role) {
      case Role::Stick: {
        Vec2 offset = (at - kStickCentre) * (1.0f / kStickRadius);
        if (const float length = offset.length(); length > 1) offset = offset * (1 / length);
        stick_ = ending ? Vec2{} : Vec2{offset.x, -offset.y};
        input.setAxis(kAxisHorizontal, stick_.x);
        input.setAxis(kAxisVertical, stick_.y);
        if (ending) stickActive_ = false;
        break;
      }
      case Role::Look: {
        const Vec2 moved = at - finger->last;
        if (moved.x != 0) input.addAxisDelta(kAxisMouseX, moved.x * lookSensitivity);
        if (moved.y != 0) input.addAxisDelta(kAxisMouseY, -moved.y * lookSensitivity);
        break;
      }
      case Role::Button:
        // Sliding off a button lets go of it, as a real button would.
        setHeld(input, finger->button, !ending && inside(buttons().at(finger->button).rect, at));
        break;
    }
    finger->last = at;
    if (ending) fingers_.erase(finger);
  }
}

void TouchControls::afterFrame(World& world) {
  update(inputOf(world));
}

void TouchControls::draw(SceneFrame& frame) const {
  if (!visible) return;
  UiCanvasDraw canvas;
  canvas.sortingOrder = 1000;  // over the HUD, under nothing
  canvas.referenceResolution = kReference;
  const Color base{0.1f, 0.1f, 0.1f, 0.35f}, knob{0.9f, 0.9f, 0.9f, 0.6f};
  canvas.roundRect({kStickCentre.x - kStickRadius, kStickCentre.y - kStickRadius, 2 * kStickRadius,
                    2 * kStickRadius},
                   base, kStickRadius);
  const Vec2 at = kStickCentre + Vec2{stick_.x, -stick_.y} * kStickRadius;
  canvas.roundRect({at.x - 40, at.y - 40, 80, 80}, knob, 40);
  const auto& all = buttons();
  for (std::size_t i = 0; i < all.size(); ++i)
    canvas.button(all[i].rect, std::string(all[i].label), {0.25f, 0.27f, 0.22f, 0.6f},
                  held_.at(i) ? ButtonLook::Pressed : ButtonLook::Normal);
  frame.canvases.push_back(std::move(canvas));
}

}  // namespace outpost
