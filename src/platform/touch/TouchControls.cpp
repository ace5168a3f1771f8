/*
 * Turns the frame's touches into axis and action input, and draws the controls in the state that
 * leaves. afterLateFrame() fetches the world's layout and the player's settings, then runs
 * update(), which matches touches to tracked fingers by id. begin() gives a new finger its role,
 * stick, look or button, and the finger keeps it until it lifts or the controls hide. Layout
 * values are reference pixels while touches are window pixels with y down, so scale() and the
 * screen edges convert between them.
 */
#include "platform/touch/TouchControls.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/PlayerSettings.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/EngineInput.h"
#include "platform/engine/input/InputBindings.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/Canvas.h"

namespace outpost {

namespace {
// The left and top edges belong to the rectangle, the right and bottom ones do not, so a touch on
// the edge two buttons share hits only one.
bool inside(const PixelRect& r, Vec2 p) {
  return p.x >= r.x && p.y >= r.y && p.x < r.right() && p.y < r.bottom();
}
}  // namespace

// The order here is the index used for the layout's places, held_ and Finger::button, so it must
// match the order in TouchLayout::defaults().
const std::array<TouchButton, TouchLayout::kButtons>& TouchControls::buttons() {
  static const std::array<TouchButton, TouchLayout::kButtons> kButtons = [] {
    const TouchLayout shipped = TouchLayout::defaults();
    return std::array<TouchButton, TouchLayout::kButtons>{{
        {Action::Fire, "Fire", shipped.buttons[0]},
        {Action::Reload, "Reload", shipped.buttons[1]},
        {Action::Aim, "Aim", shipped.buttons[2]},
        {Action::Jump, "Jump", shipped.buttons[3]},
        {Action::Crouch, "Crouch", shipped.buttons[4]},
        {Action::NextWeapon, "Swap", shipped.buttons[5]},
    }};
  }();
  return kButtons;
}

const TouchLayout& TouchControls::layout() const {
  static const TouchLayout shipped = TouchLayout::defaults();
  return layout_ ? *layout_ : shipped;
}

// A size of 0 or less counts as 1 pixel, because begin() and update() divide by the scale worked
// out from it.
void TouchControls::setScreenSize(int windowWidth, int windowHeight) {
  window_ = {float(std::max(1, windowWidth)), float(std::max(1, windowHeight))};
}

float TouchControls::scale() const {
  // The scale of the game's UI canvases, so the controls and the HUD grow and shrink together.
  return Canvas::scaleFor(kReference, window_, 0.5f);
}

// Only the action of the button passed in matters: the place comes from the current layout, not
// from button.place. An action without a button gives a default rectangle.
PixelRect TouchControls::screenRect(const TouchButton& button) const {
  const auto& all = buttons();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].action == button.action) return screenRect(i);
  return {};
}

// The layout measures to a button's right and bottom edges, so its size is added to reach the
// top-left corner. At scale 1 in a 1280 x 720 window, the shipped Fire button (30, 235, 140, 140)
// starts at x = 1280 - 170 = 1110, y = 720 - 375 = 345.
PixelRect TouchControls::screenRect(std::size_t button) const {
  const float s = scale();
  const TouchPlace& p = layout().buttons.at(button);
  return {window_.x - (p.fromRight + p.width) * s, window_.y - (p.fromBottom + p.height) * s,
          p.width * s, p.height * s};
}

Vec2 TouchControls::stickCentre() const {
  const float s = scale();
  const Vec2 at = layout().stickFromBottomLeft;
  return {at.x * s, window_.y - at.y * s};
}

bool TouchControls::held(Action action) const {
  const auto& all = buttons();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].action == action) return held_.at(i);
  return false;
}

void TouchControls::setHeld(EngineInput& input, std::size_t button, bool on) {
  // update() calls this each frame a finger is on a button, so only a change is passed on: one
  // press, later one release.
  if (held_.at(button) == on) return;
  held_.at(button) = on;
  if (on)
    input.pressAction(buttons().at(button).action);
  else
    input.releaseAction(buttons().at(button).action);
}

void TouchControls::begin(const Touch& touch) {
  const auto& all = buttons();
  // Buttons come before the stick and look areas, and the earlier one in the list wins where two
  // overlap.
  for (std::size_t i = 0; i < all.size(); ++i)
    if (inside(screenRect(i), touch.position)) {
      fingers_.push_back({touch.id, Role::Button, i, touch.position});
      return;
    }
  // One finger steers; a second one on the left looks, as thumbs shift during play.
  // The stick's side of the screen steers: the left part as shipped, the right part for a
  // player who moved the stick over there.
  const TouchLayout& l = layout();
  // Worked in reference pixels. The shipped stick (x 200, radius 110) steers left of max(560, 200
  // + 210) = 560. On a 1280-wide layout, a stick at x 1000 steers right of min(720, 1000 - 210) =
  // 720.
  const float width = window_.x / scale(), x = touch.position.x / scale();
  const float reach = l.stickRadius + 100;
  const bool onStickSide =
      l.stickFromBottomLeft.x < width / 2
          ? x < std::max(kStickZoneRight, l.stickFromBottomLeft.x + reach)
          : x > std::min(width - kStickZoneRight, l.stickFromBottomLeft.x - reach);
  const bool stick = onStickSide && !stickActive_;
  if (stick) stickActive_ = true;
  fingers_.push_back({touch.id, stick ? Role::Stick : Role::Look, 0, touch.position});
}

// The axes are zeroed only if the stick was in use, so hiding idle controls writes nothing to
// them.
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

void TouchControls::update(EngineInput& input, const PlayerSettings* settings) {
  static const PlayerSettings defaults;
  const PlayerSettings& look = settings ? *settings : defaults;
  const bool show = visible && input.inPlay();
  // Fingers already down when the controls come back are left alone until they lift.
  if (!show && shown_) letGo(input);
  // Set after the check above, which needs last frame's value to catch the moment of hiding.
  shown_ = show;
  if (!show) return;
  const float s = scale();
  for (const Touch& touch : input.touches()) {
    auto finger = std::find_if(fingers_.begin(), fingers_.end(),
                               [&](const Finger& f) { return f.id == touch.id; });
    // A finger that went down on a UI button presses that button, nothing here.
    if (touch.phase == TouchPhase::Began && finger == fingers_.end() && !touch.takenByUi) {
      begin(touch);
      // begin() appends to the vector, which may move its elements, so the iterator is taken
      // afresh.
      finger = fingers_.end() - 1;
    }
    // Untracked fingers are those the UI took or that went down while the controls were hidden.
    if (finger == fingers_.end()) continue;
    const bool ending = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    switch (finger->role) {
      case Role::Stick: {
        Vec2 offset = (touch.position - stickCentre()) * (1.0f / stickRadius());
        // Past the rim the direction is kept and the length cut to 1: an offset of (1.2, 1.6) has
        // length 2 and becomes (0.6, 0.8).
        if (const float length = offset.length(); length > 1) offset = offset * (1 / length);
        stick_ = ending ? Vec2{} : Vec2{offset.x, -offset.y};
        input.setAxis(kAxisHorizontal, stick_.x);
        input.setAxis(kAxisVertical, stick_.y);
        // Frees the stick, so the next finger on its side can steer.
        if (ending) stickActive_ = false;
        break;
      }
      case Role::Look: {
        // Reference pixels, so a finger turns as far on any screen; up is +.
        const Vec2 moved = (touch.position - finger->last) * (look.touchDegreesPerPixel() / s);
        // At scale 1.5 a drag of 30 window pixels counts as 20 reference pixels before the degrees
        // are applied.
        const Vec2 units = look.lookUnits({moved.x, -moved.y});
        if (units.x != 0) input.addAxisDelta(kAxisMouseX, units.x);
        if (units.y != 0) input.addAxisDelta(kAxisMouseY, units.y);
        break;
      }
      // The finger stays tied to this button, so sliding back on presses it again.
      case Role::Button:
        // Sliding off a button lets go of it, as a real button would.
        setHeld(input, finger->button,
                !ending && inside(screenRect(finger->button), touch.position));
        break;
    }
    // Stored after the switch, since looking measures the movement from the previous position.
    finger->last = touch.position;
    if (ending) fingers_.erase(finger);
  }
}

// layout_ points at the world's own copy without owning it and is fetched again each frame, so an
// edited layout shows at once.
void TouchControls::afterLateFrame(World& world) {
  const PlayerSettings& settings = PlayerSettings::of(world);
  layout_ = &TouchLayout::of(world);
  opacity_ = settings.touchOpacity;
  update(inputOf(world), &settings);
}

void TouchControls::draw(SceneFrame& frame) const {
  if (!shown_) return;
  UiCanvasDraw canvas;
  canvas.sortingOrder = 1000;           // over the HUD, under nothing
  canvas.referenceResolution = {0, 0};  // placed in window pixels already
  // The player's opacity; the shipped 0.6 draws the controls as they were designed.
  const float fade = opacity_ / 0.6f;
  // An opacity of 0.9 gives fade 1.5: the base gets alpha 0.525 and the knob 0.9.
  const Color base{0.1f, 0.1f, 0.1f, 0.35f * fade},
      knob{0.9f, 0.9f, 0.9f, std::min(1.0f, 0.6f * fade)};
  const Vec2 centre = stickCentre();
  const float r = stickRadius();
  canvas.roundRect({centre.x - r, centre.y - r, 2 * r, 2 * r}, base, r);
  // stick_ has y up and the canvas y down, hence the sign. At full tilt the knob's centre lies on
  // the base's rim.
  const Vec2 at = centre + Vec2{stick_.x, -stick_.y} * r;
  const float knobRadius = r * 0.36f;
  canvas.roundRect({at.x - knobRadius, at.y - knobRadius, 2 * knobRadius, 2 * knobRadius}, knob,
                   knobRadius);
  const auto& all = buttons();
  for (std::size_t i = 0; i < all.size(); ++i)
    canvas.button(screenRect(i), std::string(all[i].label), {0.25f, 0.27f, 0.22f, opacity_},
                  held_.at(i) ? ButtonLook::Pressed : ButtonLook::Normal);
  frame.canvases.push_back(std::move(canvas));
}

}  // namespace outpost
