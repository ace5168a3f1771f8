#include "platform/touch/TouchControls.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/World.h"
#include "platform/engine/input/EngineInput.h"
#include "platform/engine/input/InputBindings.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/Canvas.h"

namespace outpost {

namespace {
bool inside(const PixelRect& r, Vec2 p) {
  return p.x >= r.x && p.y >= r.y && p.x < r.right() && p.y < r.bottom();
}
}  // namespace

// Within a thumb's reach of the right edge, every button at least 96 reference pixels, and
// clear of the HUD kept to the same corner: the ammo count and the grenade button below them,
// the pause button above, the ammo refill offer to their left. Grenades are thrown with the
// HUD's own grenade button, which a tap presses.
const std::array<TouchButton, 6>& TouchControls::buttons() {
  static const std::array<TouchButton, 6> kButtons = {{
      {Action::Fire, "Fire", {30, 235, 140, 140}},
      {Action::Reload, "Reload", {185, 235, 100, 100}},
      {Action::Aim, "Aim", {185, 350, 100, 100}},
      {Action::Jump, "Jump", {50, 390, 100, 100}},
      {Action::Crouch, "Crouch", {300, 235, 100, 100}},
      {Action::NextWeapon, "Swap", {300, 350, 100, 100}},
  }};
  return kButtons;
}

void TouchControls::setScreenSize(int windowWidth, int windowHeight) {
  window_ = {float(std::max(1, windowWidth)), float(std::max(1, windowHeight))};
}

float TouchControls::scale() const {
  // The scale of the game's UI canvases, so the controls and the HUD grow and shrink together.
  return Canvas::scaleFor(kReference, window_, 0.5f);
}

PixelRect TouchControls::screenRect(const TouchButton& button) const {
  const float s = scale();
  const TouchPlace& p = button.place;
  return {window_.x - (p.fromRight + p.width) * s, window_.y - (p.fromBottom + p.height) * s,
          p.width * s, p.height * s};
}

Vec2 TouchControls::stickCentre() const {
  const float s = scale();
  return {kStickFromBottomLeft.x * s, window_.y - kStickFromBottomLeft.y * s};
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

void TouchControls::begin(const Touch& touch) {
  const auto& all = buttons();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (inside(screenRect(all[i]), touch.position)) {
      fingers_.push_back({touch.id, Role::Button, i, touch.position});
      return;
    }
  // One finger steers; a second one on the left looks, as thumbs shift during play.
  const bool stick = touch.position.x < kStickZoneRight * scale() && !stickActive_;
  if (stick) stickActive_ = true;
  fingers_.push_back({touch.id, stick ? Role::Stick : Role::Look, 0, touch.position});
}

void TouchControls::letGo(EngineInput& input) {
  for (std::size_t i = 0; i < held_.size(); ++i) setHeld(input, i, false);
  if (stickActive_ || stick_ != Vec2{}) {
    input.setAxis(kAxisHorizontal, 0);
    input.setAxis(kAxisVertical, 0);
  }
  stick_ = {};
  stickActive_ = false;
  fingers_.clear();
}

void TouchControls::update(EngineInput& input) {
  const bool show = visible && input.inPlay();
  // Fingers already down when the controls come back are left alone until they lift.
  if (!show && shown_) letGo(input);
  shown_ = show;
  if (!show) return;
  const float s = scale();
  for (const Touch& touch : input.touches()) {
    auto finger = std::find_if(fingers_.begin(), fingers_.end(),
                               [&](const Finger& f) { return f.id == touch.id; });
    // A finger that went down on a UI button presses that button, nothing here.
    if (touch.phase == TouchPhase::Began && finger == fingers_.end() && !touch.takenByUi) {
      begin(touch);
      finger = fingers_.end() - 1;
    }
    if (finger == fingers_.end()) continue;
    const bool ending = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    switch (finger->role) {
      case Role::Stick: {
        Vec2 offset = (touch.position - stickCentre()) * (1.0f / stickRadius());
        if (const float length = offset.length(); length > 1) offset = offset * (1 / length);
        stick_ = ending ? Vec2{} : Vec2{offset.x, -offset.y};
        input.setAxis(kAxisHorizontal, stick_.x);
        input.setAxis(kAxisVertical, stick_.y);
        if (ending) stickActive_ = false;
        break;
      }
      case Role::Look: {
        const Vec2 moved = (touch.position - finger->last) * (1 / s);
        if (moved.x != 0) input.addAxisDelta(kAxisMouseX, moved.x * lookSensitivity);
        if (moved.y != 0) input.addAxisDelta(kAxisMouseY, -moved.y * lookSensitivity);
        break;
      }
      case Role::Button:
        // Sliding off a button lets go of it, as a real button would.
        setHeld(input, finger->button,
                !ending && inside(screenRect(buttons().at(finger->button)), touch.position));
        break;
    }
    finger->last = touch.position;
    if (ending) fingers_.erase(finger);
  }
}

void TouchControls::afterLateFrame(World& world) {
  update(inputOf(world));
}

void TouchControls::draw(SceneFrame& frame) const {
  if (!shown_) return;
  UiCanvasDraw canvas;
  canvas.sortingOrder = 1000;           // over the HUD, under nothing
  canvas.referenceResolution = {0, 0};  // placed in window pixels already
  const Color base{0.1f, 0.1f, 0.1f, 0.35f}, knob{0.9f, 0.9f, 0.9f, 0.6f};
  const Vec2 centre = stickCentre();
  const float r = stickRadius();
  canvas.roundRect({centre.x - r, centre.y - r, 2 * r, 2 * r}, base, r);
  const Vec2 at = centre + Vec2{stick_.x, -stick_.y} * r;
  const float knobRadius = r * 0.36f;
  canvas.roundRect({at.x - knobRadius, at.y - knobRadius, 2 * knobRadius, 2 * knobRadius}, knob,
                   knobRadius);
  const auto& all = buttons();
  for (std::size_t i = 0; i < all.size(); ++i)
    canvas.button(screenRect(all[i]), std::string(all[i].label), {0.25f, 0.27f, 0.22f, 0.6f},
                  held_.at(i) ? ButtonLook::Pressed : ButtonLook::Normal);
  frame.canvases.push_back(std::move(canvas));
}

}  // namespace outpost
