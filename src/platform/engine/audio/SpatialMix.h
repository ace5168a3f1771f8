// How one voice reaches the listener this frame: gain after roll-off, Doppler-shifted pitch and
// the direction it comes from. Worked out here so that every backend sounds and times the same.
#pragma once

#include "platform/engine/audio/ListenerPose.h"
#include "platform/engine/audio/SoundVoiceSettings.h"

namespace outpost {

struct SpatialMix {
  static constexpr float kSpeedOfSound = 343.0f;  // metres per second
  // Doppler never shifts further than an octave, so a teleport cannot make a voice squeal.
  static constexpr float kMaxDopplerShift = 2.0f;

  float gain = 1;     // 0..1, the voice's volume after roll-off, before the listener gain
  float pitch = 1;    // playback rate: the voice's pitch times the Doppler shift
  Vec3 direction;     // unit vector in listener space (+x right, +y up, +z ahead); zero at the ears
  float spatial = 0;  // 0..1, how far the direction pans: the voice's spatial blend

  static SpatialMix of(const SoundVoiceSettings& voice, const ListenerPose& listener);
  // 0..1 for a distance in metres; min and max as in SoundVoiceSettings.
  static float rolloffGain(Rolloff rolloff, float distance, float minDistance, float maxDistance);
  // Pitch factor for a voice and listener moving along the line between them.
  static float dopplerShift(const SoundVoiceSettings& voice, const ListenerPose& listener,
                            float level);
};

}  // namespace outpost
