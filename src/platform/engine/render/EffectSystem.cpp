#include "platform/engine/render/EffectSystem.h"

#include <algorithm>

namespace outpost {

namespace {
constexpr float kFlashLife = 0.06f;  // seconds: about two frames at 30 fps
constexpr float kGravity = 9.81f;
constexpr float kTracerSpeed = 160;  // metres a second: slow enough to be seen for a few frames
constexpr float kTracerLength = 6;   // metres of bright streak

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
  switch (effect.kind) {
    case EffectKind::MuzzleFlash:
      return addFlash(effect, dir, size);
    case EffectKind::HitSpark:
      return addSparks(effect, dir, size);
    case EffectKind::Tracer:
      return addTracer(effect, size);
    case EffectKind::Puff:
      return addPuff(effect, dir, size);
    case EffectKind::Fireball:
      return addFireball(effect, size);
    case EffectKind::Smoke:
      return addSmoke(effect, size);
  }
}

void EffectSystem::addFlash(const Effect& effect, Vec3 dir, float size) {
  Particle p;
  p.colour = effect.colour;
  p.onViewModel = effect.onViewModel;
  p.position = effect.position;
  p.size = size;
  p.life = kFlashLife;
  p.shape = 1;
  push(p);
  // Two smaller glows down the barrel line give the flash its forward thrust.
  p.shape = 0;
  for (float along : {0.35f, 0.7f}) {
    p.position = effect.position + dir * (size * along);
    p.size = size * (1.0f - along * 0.6f);
    push(p);
  }
}

void EffectSystem::addSparks(const Effect& effect, Vec3 dir, float size) {
  // The flash of the impact itself, then the sparks.
  Particle p;
  p.colour = effect.colour;
  p.onViewModel = effect.onViewModel;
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
    s.shape = 3;
    s.onViewModel = effect.onViewModel;
    push(s);
  }
}

void EffectSystem::addTracer(const Effect& effect, float size) {
  const Vec3 path = effect.end - effect.position;
  const float distance = path.length();
  if (distance < 0.5f) return;  // a shot into a wall at arm's length shows no streak
  Particle t;
  t.tracer = true;
  t.streak = true;
  t.shape = 3;
  t.origin = effect.position;
  t.position = effect.position;
  t.velocity = path * (kTracerSpeed / distance);
  t.colour = effect.colour;
  t.size = size;
  t.length = std::min(kTracerLength, distance);
  t.end = effect.end;
  // Its head stops where the bullet did and its tail catches up: it ends drawn into the target.
  t.life = (distance + t.length) / kTracerSpeed;
  push(t);
}

void EffectSystem::addPuff(const Effect& effect, Vec3 dir, float size) {
  for (int i = 0; i < 4; ++i) {
    Particle p;
    p.solid = true;
    p.shape = 2;
    p.onViewModel = effect.onViewModel;
    p.position = effect.position + dir * (size * 0.2f) + randomInSphere() * (size * 0.15f);
    p.velocity = unitOr(dir + randomInSphere() * 0.7f, dir) * (size * (1.5f + random01() * 2.0f));
    p.drag = 4;
    p.gravity = kGravity * 0.08f;
    p.colour = effect.colour;
    p.colour.a *= 0.7f + random01() * 0.3f;
    p.size = size * (0.4f + random01() * 0.3f);
    p.growth = size * 1.6f;
    p.life = 0.45f + random01() * 0.35f;
    push(p);
  }
}

void EffectSystem::addFireball(const Effect& effect, float size) {
  // The white-hot flash first, then the orange ball of fire around it.
  Particle flash;
  flash.onViewModel = effect.onViewModel;
  flash.position = effect.position;
  flash.colour = {1, 0.95f, 0.8f, 1};
  flash.size = size * 1.6f;
  flash.life = 0.12f;
  push(flash);
  // Few and large rather than many: on a phone every covered pixel of a blast costs.
  for (int i = 0; i < 5; ++i) {
    Particle p;
    p.onViewModel = effect.onViewModel;
    p.position = effect.position + randomInSphere() * (size * 0.25f);
    p.velocity = randomInSphere() * (size * 2.5f) + Vec3{0, size * 0.8f, 0};
    p.drag = 5;
    p.colour = effect.colour;
    p.size = size * (0.6f + random01() * 0.4f);
    p.growth = size * 1.5f;
    p.life = 0.35f + random01() * 0.2f;
    push(p);
  }
}

void EffectSystem::addSmoke(const Effect& effect, float size) {
  for (int i = 0; i < 6; ++i) {
    Particle p;
    p.solid = true;
    p.shape = 2;
    p.onViewModel = effect.onViewModel;
    p.position = effect.position + randomInSphere() * (size * 0.35f);
    p.velocity = randomInSphere() * (size * 0.6f) + Vec3{0, size * 0.35f, 0};
    p.drag = 1.2f;
    p.gravity = -0.3f;  // warm smoke rises
    p.colour = effect.colour;
    p.colour.a *= 0.65f + random01() * 0.3f;
    p.size = size * (0.55f + random01() * 0.4f);
    p.growth = size * 0.3f;
    p.fadeIn = 0.2f;
    p.life = 2.2f + random01() * 1.3f;
    push(p);
  }
}

void EffectSystem::advance(float dt) {
  if (!(dt > 0)) return;  // paused, or a bad delta
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.tracer) {
      p.travelled += kTracerSpeed * dt;
      continue;
    }
    if (p.drag > 0) p.velocity = p.velocity * std::max(0.0f, 1.0f - p.drag * dt);
    p.velocity.y -= p.gravity * dt;
    p.position += p.velocity * dt;
    p.size += p.growth * dt;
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
    float fade = std::clamp(1.0f - p.age / std::max(p.life, 1e-4f), 0.0f, 1.0f);
    if (p.fadeIn > 0) fade *= std::min(1.0f, p.age / p.fadeIn);
    if (p.tracer) fade = 1;  // a tracer stays bright until it arrives
    const float a = fade * p.colour.a;
    const Color c{p.colour.r * a, p.colour.g * a, p.colour.b * a, p.solid ? a : 0.0f};
    Vec3 centre = p.onViewModel ? toWorld.transformPoint(p.position) : p.position;
    Vec3 velocity = p.onViewModel ? camera.rotation * p.velocity : p.velocity;
    Vec3 axisA = right * (p.size * 0.5f), axisB = up * (p.size * 0.5f);
    if (p.streak) {
      // Streaks are stretched along their flight, turned to face the camera.
      Vec3 along = velocity.normalized();
      float length = std::max(p.size * 2.0f, velocity.length() * 0.05f);
      if (p.tracer) {
        // From its head back along the path, never behind the muzzle nor past the target.
        const Vec3 path = p.end - p.origin;
        const float total = path.length();
        along = path / std::max(total, 1e-4f);
        const float head = std::min(p.travelled, total);
        const float tail = std::clamp(p.travelled - p.length, 0.0f, head);
        length = head - tail;
        centre = p.origin + along * ((head + tail) * 0.5f);
      }
      Vec3 side = cross(along, (camera.position - centre).normalized());
      if (side.lengthSquared() > 1e-6f && length > 0) {
        axisA = side.normalized() * (p.size * 0.5f);
        axisB = along * (length * 0.5f);
      }
    }
    const float shape = float(p.shape);
    const EffectVertex v00{centre - axisA - axisB, {-1, -1}, c, shape};
    const EffectVertex v10{centre + axisA - axisB, {1, -1}, c, shape};
    const EffectVertex v11{centre + axisA + axisB, {1, 1}, c, shape};
    const EffectVertex v01{centre - axisA + axisB, {-1, 1}, c, shape};
    out.insert(out.end(), {v00, v10, v11, v00, v11, v01});
  }
}

}  // namespace outpost
