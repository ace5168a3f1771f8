#include "platform/engine/render/EffectSystem.h"

#include <algorithm>

namespace outpost {

namespace {
constexpr float kFlashLife = 0.06f;  // seconds: about two frames at 30 fps
constexpr float kGravity = 9.81f;

Vec3 unitOr(Vec3 v, Vec3 fallback) {
  Vec3 n = v.normalized();
  return n.lengthSquared() > 0.5f ? n : fallback;
}
}  // namespace

float EffectSystem::random01() {
  // xorshift: effects need variety, not the engine's reproducible game random stream.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return float(seed_ >> 8) / float(1u << 24);
}

Vec3 EffectSystem::randomInSphere() {
  for (int i = 0; i < 8; ++i) {
    Vec3 v{random01() * 2 - 1, random01() * 2 - 1, random01() * 2 - 1};
    if (v.lengthSquared() <= 1) return v;
  }
  return {};
}

void EffectSystem::push(const Particle& particle) {
  if (particles_.size() >= kMaxParticles) particles_.pop_front();
  particles_.push_back(particle);
}

void EffectSystem::add(const Effect& effect) {
  const float size = std::max(effect.size, 0.01f);
  const Vec3 dir = unitOr(effect.direction, Vec3::forward());
  Particle p;
  p.colour = effect.colour;
  p.onViewModel = effect.onViewModel;
  if (effect.kind == EffectKind::MuzzleFlash) {
    p.position = effect.position;
    p.size = size;
    p.life = kFlashLife;
    p.star = true;
    push(p);
    // Two smaller glows down the barrel line give the flash its forward thrust.
    p.star = false;
    for (float along : {0.35f, 0.7f}) {
      p.position = effect.position + dir * (size * along);
      p.size = size * (1.0f - along * 0.6f);
      push(p);
    }
    return;
  }
  // The flash of the impact itself, then the sparks.
  p.position = effect.position + dir * 0.02f;
  p.size = size;
  p.life = 0.05f;
  push(p);
  const float speedScale = size / 0.3f;
  for (int i = 0; i < 10; ++i) {
    Particle s;
    s.position = effect.position + dir * 0.02f;
    Vec3 spread = unitOr(dir + randomInSphere() * 0.9f, dir);
    s.velocity = spread * ((2.0f + random01() * 3.0f) * speedScale);
    s.colour = effect.colour;
    s.size = size * 0.1f;
    s.life = 0.2f + random01() * 0.2f;
    s.gravity = kGravity;
    s.streak = true;
    s.onViewModel = effect.onViewModel;
    push(s);
  }
}

void EffectSystem::advance(float dt) {
  if (!(dt > 0)) return;  // paused, or a bad delta
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= p.gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void EffectSystem::build(const ViewCamera& camera, bool viewModel,
                         std::vector<EffectVertex>& out) const {
  const Mat4 toWorld = camera.cameraToWorld();
  const Vec3 right = camera.rotation * Vec3::right();
  const Vec3 up = camera.rotation * Vec3::up();
  for (const Particle& p : particles_) {
    if (p.onViewModel != viewModel) continue;
    const float fade = std::clamp(1.0f - p.age / std::max(p.life, 1e-4f), 0.0f, 1.0f);
    const float a = fade * p.colour.a;
    const Color c{p.colour.r * a, p.colour.g * a, p.colour.b * a, a};
    Vec3 centre = p.onViewModel ? toWorld.transformPoint(p.position) : p.position;
    Vec3 velocity = p.onViewModel ? camera.rotation * p.velocity : p.velocity;
    Vec3 axisA = right * (p.size * 0.5f), axisB = up * (p.size * 0.5f);
    if (p.streak) {
      // Sparks are stretched along their flight, turned to face the camera.
      Vec3 along = velocity.normalized();
      Vec3 side = cross(along, (camera.position - centre).normalized());
      if (side.lengthSquared() > 1e-6f) {
        float length = std::max(p.size * 2.0f, velocity.length() * 0.05f);
        axisA = side.normalized() * (p.size * 0.5f);
        axisB = along * (length * 0.5f);
      }
    }
    const float shape = p.star ? 1.0f : 0.0f;
    const EffectVertex v00{centre - axisA - axisB, {-1, -1}, c, shape};
    const EffectVertex v10{centre + axisA - axisB, {1, -1}, c, shape};
    const EffectVertex v11{centre + axisA + axisB, {1, 1}, c, shape};
    const EffectVertex v01{centre - axisA + axisB, {-1, 1}, c, shape};
    out.insert(out.end(), {v00, v10, v11, v00, v11, v01});
  }
}

}  // namespace outpost
