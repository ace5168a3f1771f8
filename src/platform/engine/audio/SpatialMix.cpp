/*
 * Works out gain, pitch and direction for one voice from its settings and the listener's pose.
 * of() combines the two helpers and keeps no state between calls.
 */
#include "platform/engine/audio/SpatialMix.h"

#include <algorithm>
#include <cmath>

namespace outpost {

float SpatialMix::rolloffGain(Rolloff rolloff, float distance, float minDistance,
                              float maxDistance) {
  if (!(distance > minDistance)) return 1;  // also catches NaN
  switch (rolloff) {
    case Rolloff::Linear:
      if (distance >= maxDistance) return 0;
      // With min 1 and max 5, a distance of 2 gives 0.75. Equal limits never divide by zero, as
      // the line above has already returned.
      return 1 - (distance - minDistance) / (maxDistance - minDistance);
    case Rolloff::Logarithmic:
      return minDistance / std::min(distance, maxDistance);
  }
  return 1;
}

float SpatialMix::dopplerShift(const SoundVoiceSettings& voice, const ListenerPose& listener,
                               float level) {
  Vec3 toListener = listener.position - voice.position;
  float d = toListener.length();
  if (level <= 0 || d < 1e-4f) return 1;
  Vec3 u = toListener / d;
  // Speeds towards the other party along the line, as OpenAL's model has them; capped below
  // the speed of sound so that the ratio stays finite and positive.
  float c = kSpeedOfSound;
  // Keeps level times speed at or below half of c, so neither bracket in the ratio drops under
  // 171.5. At level 5 the cap is 34.3 m/s.
  float cap = 0.5f * c / level;
  float listenerAway = std::min(dot(listener.velocity, u), cap);
  float voiceTowards = std::min(dot(voice.velocity, u), cap);
  float shift = (c - level * listenerAway) / (c - level * voiceTowards);
  return std::clamp(shift, 1 / kMaxDopplerShift, kMaxDopplerShift);
}

SpatialMix SpatialMix::of(const SoundVoiceSettings& voice, const ListenerPose& listener) {
  SpatialMix mix;
  float blend = voice.spatialBlend;
  // The inverse rotation turns the world offset into listener space. Its length stays the same, so
  // it also serves as the distance.
  Vec3 offset = listener.rotation.normalized().conjugate() * (voice.position - listener.position);
  float distance = offset.length();
  float rolloff = rolloffGain(voice.rolloff, distance, voice.minDistance, voice.maxDistance);
  // Blend 0.5 with a roll-off of 0.2 gives 0.6 of the volume; blend 0 ignores distance.
  mix.gain = voice.volume * ((1 - blend) + blend * rolloff);
  mix.pitch = std::clamp(voice.pitch * dopplerShift(voice, listener, voice.dopplerLevel * blend),
                         SoundVoiceSettings::kMinPitch, SoundVoiceSettings::kMaxPitch);
  mix.direction = offset.normalized();
  mix.spatial = blend;
  return mix;
}

}  // namespace outpost
