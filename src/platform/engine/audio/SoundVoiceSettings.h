// Everything a voice is told about how to sound: clip, loudness, pitch, 3D behaviour, loop.
#pragma once

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Math.h"

namespace outpost {

// How loudness falls off between the min and max distance of a 3D voice.
enum class Rolloff {
  Logarithmic,  // min / distance, held at its max-distance level beyond max
  Linear,       // straight from full at min to silent at max
};

struct SoundVoiceSettings {
  static constexpr float kMinPitch = 0.01f;
  static constexpr float kMaxPitch = 10.0f;
  static constexpr float kMinDistanceLimit = 0.01f;  // metres
  static constexpr float kMaxDopplerLevel = 5.0f;

  AudioClipPtr clip;       // what play() plays; null plays nothing
  float volume = 1;        // 0..1
  float pitch = 1;         // playback rate, [kMinPitch, kMaxPitch]; 2 = an octave up, twice as fast
  float spatialBlend = 0;  // 0 = 2D (no distance, no panning) .. 1 = fully 3D
  float minDistance = 1;   // metres, >= kMinDistanceLimit; full volume inside it
  float maxDistance = 500;  // metres, >= minDistance
  Rolloff rolloff = Rolloff::Logarithmic;
  float dopplerLevel = 1;  // 0 (none) .. kMaxDopplerLevel
  // Kept for the effects chain; the current backends have no effects and ignore them.
  bool bypassEffects = false;
  bool bypassListenerEffects = false;
  bool bypassReverbZones = false;
  bool loop = false;
  Vec3 position;  // metres, world space
  Vec3 velocity;  // metres per second, world space; only Doppler reads it

  // The same settings with every number pulled into its limits; a non-finite number takes the
  // value from `fallback`, so one bad frame never silences or detunes a voice.
  SoundVoiceSettings limited(const SoundVoiceSettings& fallback) const;
};

}  // namespace outpost
