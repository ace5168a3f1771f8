/*
 * Works out the first-person view's bob and shake each frame. onFrame turns the walker's state
 * into a target offset, follows it while stepping or eases back to rest when not, then adds the
 * landing dip and what is left of a shake. The shake method only sets a strength, which onFrame
 * spends over the following frames.
 */
#include "platform/kit/AnimOffsets.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/ViewBob.h"

namespace outpost {

void AnimOffsets::onFrame() {
  const float dt = world().time().dt;
  if (dt <= 0) return;
  PlayerWalker* walker = PlayerWalker::find(world());
  const ViewBob* bob = walker ? walker->object().getComponent<ViewBob>() : nullptr;
  const bool stepping = walker && walker->moving && walker->grounded;
  Vec2 pos;
  Vec3 angle;
  if (stepping) {
    const float rate = walker->sprinting ? sprintRate : walkRate;
    const float scale = walker->sprinting ? 1.6f : (walker->crouched || walker->prone ? 0.5f : 1);
    // One step is half a turn of the phase, so the view dips once per step and sways left and
    // right once per two. Every wave below repeats within a full turn, so wrapping causes no jump.
    phase_ = std::fmod(phase_ + dt * rate * kPi, 2 * kPi);
    pos = {std::sin(phase_) * positionAmount * 0.5f * scale,
           -std::fabs(std::cos(phase_)) * positionAmount * scale};
    angle = {std::sin(phase_) * angleAmount * scale, std::cos(2 * phase_) * angleAmount * scale,
             std::sin(phase_) * angleAmount * 0.5f * scale};
  }
  // While stepping the offsets equal the wave exactly. At rest, settle 6 at 60 frames a second
  // takes away a tenth of what is left each frame; the clamp stops a long frame from overshooting.
  const float t = stepping ? 1.0f : std::clamp(settle * dt, 0.0f, 1.0f);
  positionOffset = positionOffset + (pos - positionOffset) * t;
  angleOffset = angleOffset + (angle - angleOffset) * t;
  // Scaled by the same share as the easing, so at rest the offset tends towards the dip itself
  // instead of piling up.
  if (bob) positionOffset.y += bob->jumpDip * t;
  if (shake_ > 0) {
    // Two unrelated wobbles, so the shake never settles into a visible rhythm.
    shakeClock_ += dt;
    // Squared so the shake fades softly: at half strength the kick is a quarter.
    const float k = shake_ * shake_;
    angleOffset += Vec3{std::sin(shakeClock_ * 53), std::sin(shakeClock_ * 41 + 1.3f),
                        std::sin(shakeClock_ * 37 + 2.1f) * 0.5f} *
                   (shakeAngle * k);
    positionOffset =
        positionOffset + Vec2{std::sin(shakeClock_ * 47), std::sin(shakeClock_ * 59)} * (0.02f * k);
    shake_ = std::max(0.0f, shake_ - dt / std::max(shakeTime, 0.01f));
  }
}

void AnimOffsets::shake(float strength) {
  // Shakes do not add up: 0.3 arriving while 0.8 is left changes nothing.
  shake_ = std::max(shake_, std::clamp(strength, 0.0f, 1.0f));
}

void AnimOffsets::describe(TypeBuilder<AnimOffsets>& t) {
  t.field("walkRate", &AnimOffsets::walkRate)
      .limits(FieldRange::above(0))
      .field("sprintRate", &AnimOffsets::sprintRate)
      .limits(FieldRange::above(0))
      .field("positionAmount", &AnimOffsets::positionAmount)
      .field("angleAmount", &AnimOffsets::angleAmount)
      .field("settle", &AnimOffsets::settle)
      .field("shakeAngle", &AnimOffsets::shakeAngle)
      .field("shakeTime", &AnimOffsets::shakeTime)
      .property<float>("shaking", [](AnimOffsets& a) { return a.shaking(); })
      .method("Shake", &AnimOffsets::shake)
      .readOnly("positionOffset", &AnimOffsets::positionOffset)
      .readOnly("angleOffset", &AnimOffsets::angleOffset);
}

OUTPOST_COMPONENT(AnimOffsets);

}  // namespace outpost
