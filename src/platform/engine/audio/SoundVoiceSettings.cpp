/*
 * Makes voice settings usable by replacing non-finite numbers with the fallback's and clamping the
 * scalar ones to their ranges.
 */
#include "platform/engine/audio/SoundVoiceSettings.h"

#include <algorithm>
#include <cmath>

namespace outpost {

namespace {

// The finite test comes first because std::clamp lets NaN through. The fallback is clamped as
// well, but has to be finite itself.
float limit(float value, float fallback, float lo, float hi) {
  return std::clamp(std::isfinite(value) ? value : fallback, lo, hi);
}

bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

SoundVoiceSettings SoundVoiceSettings::limited(const SoundVoiceSettings& fallback) const {
  SoundVoiceSettings s = *this;
  s.volume = limit(volume, fallback.volume, 0, 1);
  s.pitch = limit(pitch, fallback.pitch, kMinPitch, kMaxPitch);
  s.spatialBlend = limit(spatialBlend, fallback.spatialBlend, 0, 1);
  s.minDistance = limit(minDistance, fallback.minDistance, kMinDistanceLimit, 1e6f);
  // Uses the minimum already limited above, so the range never inverts: min 20 and max 5 become 20
  // and 20.
  s.maxDistance = limit(maxDistance, fallback.maxDistance, s.minDistance, 1e6f);
  s.dopplerLevel = limit(dopplerLevel, fallback.dopplerLevel, 0, kMaxDopplerLevel);
  if (!finite(position)) s.position = finite(fallback.position) ? fallback.position : Vec3{};
  if (!finite(velocity)) s.velocity = finite(fallback.velocity) ? fallback.velocity : Vec3{};
  return s;
}

}  // namespace outpost
