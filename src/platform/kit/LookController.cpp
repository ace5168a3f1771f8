/*
 * Turns look input and weapon recoil into the rotations of the view pivot and the player's body.
 * Each running frame polls the input, moves yaw and pitch, wears the recoil down and then builds
 * storedYaw and storedPitch from the sums. Recoil is held apart from the aim angles, so it fades
 * without changing where the player was aiming.
 */
#include "platform/kit/LookController.h"

#include <algorithm>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/kit/InputState.h"
#include "platform/kit/PlayerWalker.h"

namespace outpost {

void LookController::onStart() {
  if (!playerObj)
    if (PlayerWalker* w = PlayerWalker::find(world())) playerObj = Ref<SceneObject>(&w->object());
  const Vec3 e = node().eulerAngles();
  // Only the heading is taken from the placed pivot; pitch keeps its field value.
  yaw = e.y;
}

void LookController::addRecoil(float pitchKick, float yawKick) {
  pitchRecoil += pitchKick;
  yawRecoil += yawKick;
}

void LookController::onFrame() {
  World& w = world();
  const float dt = w.time().dt;
  if (w.timeScale() <= 0 || dt <= 0) return;
  SceneObject* player = playerObj.get();
  InputState* in = player ? player->getComponent<InputState>() : nullptr;
  const PlayerWalker* walker = player ? player->getComponent<PlayerWalker>() : nullptr;
  float dx = 0, dy = 0;
  // A downed player, or one without an InputState, adds no look, but recoil still fades and the
  // rotations are still written.
  if (in && !(walker && walker->isDown())) {
    in->poll();
    dx = in->lookX * sensitivity * sensitivityScale;
    dy = in->lookY * sensitivity * sensitivityScale;
  }
  yawDelta = dx;
  yaw += dx;
  pitch = std::clamp(pitch - dy, minPitch, maxPitch);
  if (dx != 0 || dy != 0) lastMovedTime = w.time().now;
  // At 8 per second and a 0.02 s frame, 0.84 of the recoil is left. Beyond 0.125 s the floor at 0
  // keeps a negative share from flipping the kick to the other side.
  const float keep = std::max(0.0f, 1.0f - recoilRecovery * dt);
  yawRecoil *= keep;
  pitchRecoil *= keep;

  storedYaw = Quat::euler(0, yaw + yawRecoil, 0);
  // Clamped again with the recoil in: pitch -84 with a kick of -3 shows as -85, while pitch itself
  // stays -84.
  storedPitch = Quat::euler(std::clamp(pitch + pitchRecoil, minPitch, maxPitch), 0, 0);
  if (!thirdPerson) node().setRotation(baseRotation * storedYaw * storedPitch);
  // The body gets the yaw without recoil, so a kick does not turn the walking direction.
  if (player && !idleOrbit) player->node().setRotation(Quat::euler(0, yaw, 0));
}

void LookController::describe(TypeBuilder<LookController>& t) {
  auto euler = [](Quat LookController::*q) {
    return std::make_pair(std::function<Vec3(LookController&)>(
                              [q](LookController& c) { return (c.*q).eulerAngles(); }),
                          std::function<void(LookController&, Vec3)>(
                              [q](LookController& c, Vec3 e) { c.*q = Quat::euler(e); }));
  };
  auto [getYaw, setYaw] = euler(&LookController::storedYaw);
  auto [getPitch, setPitch] = euler(&LookController::storedPitch);
  auto [getBase, setBase] = euler(&LookController::baseRotation);
  t.field("sensitivity", &LookController::sensitivity)
      .limits(FieldRange::above(0))
      .field("sensitivityScale", &LookController::sensitivityScale)
      .limits(FieldRange::above(0))
      .field("minPitch", &LookController::minPitch)
      .field("maxPitch", &LookController::maxPitch)
      .field("recoilRecovery", &LookController::recoilRecovery)
      .limits(FieldRange::above(0))
      .field("playerObj", &LookController::playerObj)
      .field("yaw", &LookController::yaw)
      .field("pitch", &LookController::pitch)
      .field("yawRecoil", &LookController::yawRecoil)
      .field("pitchRecoil", &LookController::pitchRecoil)
      .field("yawDelta", &LookController::yawDelta)
      .field("lastMovedTime", &LookController::lastMovedTime)
      .field("thirdPerson", &LookController::thirdPerson)
      .field("idleOrbit", &LookController::idleOrbit)
      .property<Vec3>("storedYaw", getYaw, setYaw)
      .property<Vec3>("storedPitch", getPitch, setPitch)
      .property<Vec3>("baseRotation", getBase, setBase);
}

OUTPOST_COMPONENT(LookController);

}  // namespace outpost
