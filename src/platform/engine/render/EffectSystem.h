// Keeps muzzle flashes and hit sparks alive for their short lives and turns them into billboards.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/engine/render/ViewCamera.h"
#include "platform/engine/render/Effect.h"

namespace outpost {

// One corner of an additive billboard, ready for the effect shader.
struct EffectVertex {
  Vec3 position;  ///< World metres.
  Vec2 corner;    ///< -1..1 across the billboard; the shader draws the glow from it.
  Color colour;   ///< Already scaled by the fade; added to the picture.
  float shape;    ///< 0 round glow, 1 four-pointed star.
};

class EffectSystem {
 public:
  static constexpr std::size_t kMaxParticles = 4096;  // a firefight never needs more

  void add(const Effect& effect);
  // Ages everything by `dt` seconds of game time; what is past its life goes.
  void advance(float dt);
  void clear() { particles_.clear(); }
  std::size_t liveParticles() const { return particles_.size(); }

  // Six vertices (two triangles) a particle, for those in the world or on the view model.
  void build(const ViewCamera& camera, bool viewModel, std::vector<EffectVertex>& out) const;

 private:
  struct Particle {
    Vec3 position;  // world, or camera space for view-model particles
    Vec3 velocity;  // metres a second in the same space
    Color colour;
    float size = 0;
    float age = 0, life = 0;
    float gravity = 0;
    bool star = false, streak = false, onViewModel = false;
  };

  void push(const Particle& particle);
  float random01();
  Vec3 randomInSphere();

  std::deque<Particle> particles_;  // oldest first, so the cap drops the oldest cheaply
  std::uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace outpost
