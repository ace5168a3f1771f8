// Keeps flashes, tracers, sparks, puffs and smoke alive for their short lives and turns them into
// billboards.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/engine/render/Effect.h"
#include "platform/engine/render/ViewCamera.h"

namespace outpost {

// One corner of a billboard, ready for the effect shader. Colours are premultiplied: glows carry
// no alpha and only add light, clouds carry alpha and cover what is behind them.
struct EffectVertex {
  Vec3 position;  ///< World metres.
  Vec2 corner;    ///< -1..1 across the billboard; the shader draws the glow from it.
  Color colour;   ///< Already scaled by the fade.
  float shape;    ///< 0 round glow, 1 four-pointed star, 2 soft cloud, 3 streak.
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
    Vec3 position;  // world, or camera space for view-model particles; a tracer's head
    Vec3 velocity;  // metres a second in the same space
    Color colour;
    float size = 0;
    float growth = 0;  // metres of size gained a second
    float drag = 0;    // share of the speed lost a second
    float age = 0, life = 0;
    float gravity = 0;  // metres a second squared, downwards; negative rises
    float fadeIn = 0;   // seconds to come up to full strength
    std::uint8_t shape = 0;
    bool streak = false, onViewModel = false, solid = false;
    // Tracers: where the bullet left and how long the bright streak is behind its head.
    bool tracer = false;
    Vec3 origin, end;
    float length = 0, travelled = 0;
  };

  void push(const Particle& particle);
  void addFlash(const Effect& effect, Vec3 dir, float size);
  void addSparks(const Effect& effect, Vec3 dir, float size);
  void addTracer(const Effect& effect, float size);
  void addPuff(const Effect& effect, Vec3 dir, float size);
  void addFireball(const Effect& effect, float size);
  void addSmoke(const Effect& effect, float size);
  float random01();
  Vec3 randomInSphere();

  std::deque<Particle> particles_;  // oldest first, so the cap drops the oldest cheaply
  std::uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace outpost
