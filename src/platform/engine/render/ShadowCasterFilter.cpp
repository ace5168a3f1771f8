#include "platform/engine/render/ShadowCasterFilter.h"

#include <algorithm>
#include <cmath>

namespace outpost {

namespace {

bool liesFlatOnTheGround(const ShadowCasterFilter::Caster& c, float level) {
  const float width = std::min(c.high.x - c.low.x, c.high.z - c.low.z);
  return c.high.y <= level + ShadowCasterFilter::kLevelTolerance &&
         (c.high.y - c.low.y) * ShadowCasterFilter::kFlatness <= width;
}

// The sun shines from above, so a caster shades only what lies lower than its top, and only
// along the light from it down to the lowest ground. Whether any of that is close enough to
// the camera for its shadow to show.
bool shadowWithinReach(const ShadowCasterFilter::Caster& c,
                       const ShadowCasterFilter::Scene& scene) {
  Vec3 light = scene.sunDirection.normalized();
  if (light.lengthSquared() < 0.5f) light = {0, -1, 0};
  const Vec3 centre = (c.low + c.high) * 0.5f;
  float length = ShadowCasterFilter::kLongestShadow;
  if (light.y < 0) length = std::min(length, (c.high.y - scene.level) / -light.y);
  length = std::max(length, 0.0f);
  const float along = std::clamp(dot(scene.camera - centre, light), 0.0f, length);
  const float apart = (centre + light * along - scene.camera).length();
  return apart - c.radius <= scene.reach;
}

}  // namespace

ShadowCasterFilter::Caster ShadowCasterFilter::place(const Mat4& model, Vec3 low, Vec3 high,
                                                     float radius) {
  const Vec3 centre = model.transformPoint((low + high) * 0.5f);
  const Vec3 half = (high - low) * 0.5f;
  const float* m = model.m;
  const Vec3 reach{std::fabs(m[0]) * half.x + std::fabs(m[4]) * half.y + std::fabs(m[8]) * half.z,
                   std::fabs(m[1]) * half.x + std::fabs(m[5]) * half.y + std::fabs(m[9]) * half.z,
                   std::fabs(m[2]) * half.x + std::fabs(m[6]) * half.y + std::fabs(m[10]) * half.z};
  return {centre - reach, centre + reach, radius};
}

void ShadowCasterFilter::choose(const std::vector<Caster>& casters, const Scene& scene,
                                std::vector<bool>& keep) {
  keep.assign(casters.size(), true);
  const float smallest = kSmallestTexels * std::max(scene.texelMetres, 0.0f);
  for (std::size_t i = 0; i < casters.size(); ++i) {
    const Caster& c = casters[i];
    if (c.radius < smallest || liesFlatOnTheGround(c, scene.level) || !shadowWithinReach(c, scene))
      keep[i] = false;
  }
}

}  // namespace outpost
