/*
 * Watches the PlayerWalker on the same object and turns its movement into step sounds. Each frame
 * adds up the ground covered and remembers the deepest fall; a full stride or a hard enough
 * landing calls step(), which looks up the surface, plays the sound at the feet and counts it. The
 * clips are loaded at the start.
 */
#include "platform/kit/PlayerFootsteps.h"

#include <algorithm>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/kit/KitSounds.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/SurfaceSounds.h"

namespace outpost {

namespace {
// How far below the feet the ground is still looked for: steps down and slopes.
constexpr float kGroundReach = 0.4f;  // metres
}  // namespace

SurfaceKind PlayerFootsteps::groundUnder(const PlayerWalker& walker) const {
  const PhysicsSystem* physics = world().system<PhysicsSystem>();
  if (!physics) return SurfaceKind::Dust;
  // The ray starts at the middle of the capsule, so half its height comes first: a 1.8 m capsule
  // gives 0.9 + 0.4 = 1.3 m.
  const float reach = walker.capsuleHeight() * 0.5f + kGroundReach;
  for (const ColliderHit& h : physics->raycastAll(walker.node().position(), -Vec3::up(), reach)) {
    const Collider* c = h.collider.get();
    // The player's own colliders are passed over. The first other hit decides, so the hits have to
    // come nearest first.
    if (!c || &c->object() == &walker.object() || c->object().isDescendantOf(walker.object()))
      continue;
    // A body underfoot sounds like the ground it lies on.
    const SurfaceKind kind = ImpactSurface::of(c->object());
    return kind == SurfaceKind::Flesh ? SurfaceKind::Dust : kind;
  }
  return SurfaceKind::Dust;
}

void PlayerFootsteps::step(const PlayerWalker& walker, float loudness) {
  ground = groundUnder(walker);
  const Vec3 feet = walker.node().position() - Vec3::up() * (walker.capsuleHeight() * 0.5f);
  KitSounds::play(*this, "step", SurfaceSounds::step(ground, steps), feet,
                  std::clamp(loudness, 0.0f, 1.0f));
  ++steps;
}

void PlayerFootsteps::onStart() {
  // Flesh needs no clips here, since groundUnder() turns it into dust.
  for (SurfaceKind ground : {SurfaceKind::Dust, SurfaceKind::Metal})
    for (int take = 0; take < SurfaceSounds::kTakes; ++take)
      KitSounds::prepare(*this, "step", SurfaceSounds::step(ground, take));
}

void PlayerFootsteps::onFrame() {
  const PlayerWalker* walker = object().getComponent<PlayerWalker>();
  const float dt = world().time().dt;
  if (!walker || !walker->isActiveAndEnabled() || walker->isDown() || walker->swimming || dt <= 0) {
    walked_ = 0;
    return;
  }
  const float loudness = walker->crouched || walker->prone ? sneakVolume : volume;
  if (!walker->grounded) {
    // The walker sets fallingDistance back to 0 when it lands, so the largest value is kept here
    // for the landing test.
    fallen_ = std::max(fallen_, walker->fallingDistance);
  } else if (!wasGrounded_) {
    if (fallen_ >= landingFall) step(*walker, std::min(1.0f, loudness * 1.5f));
    fallen_ = 0;
    // The stride starts afresh, or a landing could be followed at once by a walking step.
    walked_ = 0;
  }
  wasGrounded_ = walker->grounded;
  if (!walker->grounded || !walker->moving) return;
  // Uses the measured horizontal speed, so pushing against a wall makes no steps. At 4 m/s and
  // 0.02 s a frame adds 0.08 m, and a 1.7 m stride is full on the 22nd frame.
  walked_ += Vec3{walker->velocity.x, 0, walker->velocity.z}.length() * dt;
  if (walked_ < std::max(strideLength, 0.1f)) return;
  walked_ = 0;
  step(*walker, loudness);
}

void PlayerFootsteps::describe(TypeBuilder<PlayerFootsteps>& t) {
  t.field("strideLength", &PlayerFootsteps::strideLength)
      .field("volume", &PlayerFootsteps::volume)
      .field("sneakVolume", &PlayerFootsteps::sneakVolume)
      .field("landingFall", &PlayerFootsteps::landingFall)
      .readOnly("ground", &PlayerFootsteps::ground)
      .readOnly("steps", &PlayerFootsteps::steps);
}

OUTPOST_COMPONENT(PlayerFootsteps);

}  // namespace outpost
