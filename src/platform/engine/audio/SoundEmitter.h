// A sound source on a scene object: one voice of the world's AudioSystem that plays the clip its
// fields name, from where the object is.
#pragma once

#include <string>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/SoundVoiceId.h"
#include "platform/engine/audio/SoundVoiceSettings.h"
#include "platform/engine/audio/VelocityTracker.h"
#include "platform/engine/core/Component.h"

namespace outpost {

class AudioWorld;

// Needs an AudioWorld in the world; without one it stays silent and says so once. Field changes
// reach the sound within the frame (after late frames); Play() and PlayOnce() apply them at once.
// Disabling the emitter or its object stops what it plays.
class SoundEmitter : public Component {
 public:
  std::string clip;        ///< "synth:..." or a sound file below assets/; read at each Play().
  float volume = 1;        ///< [Limit: 0..1]
  float pitch = 1;         ///< Playback rate; 2 is an octave up and half as long. [Limit: 0.01..10]
  float spatialBlend = 0;  ///< 0 heard alike everywhere (2D) .. 1 fully positional (3D).
  float minDistance = 1;   ///< Metres; full volume inside. [Limit: >= 0.01]
  float maxDistance = 500;  ///< Metres; where roll-off ends. [Limit: >= minDistance]
  Rolloff rolloff = Rolloff::Logarithmic;
  float dopplerLevel = 1;  ///< 0 none .. 5; how much motion bends the pitch.
  // Kept for an effects chain; our outputs have no effects yet.
  bool bypassEffects = false;
  bool bypassListenerEffects = false;
  bool bypassReverbZones = false;
  bool loop = false;
  bool playOnWake = false;  ///< Play() each time the emitter becomes active and enabled.

  // Plays `clip` from its start, replacing what Play() played before. No clip: nothing.
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  // Plays a clip once over whatever plays, at this emitter's settings; an empty name plays
  // nothing. One-shots do not count as playing.
  void PlayOnce(const std::string& clipName);
  // volumeScale: 0..1 on top of `volume`.
  void PlayOnce(const AudioClipPtr& clipToPlay, float volumeScale = 1);

  // The clip of Play() is still sounding.
  bool isPlaying() const;
  // Seconds into the clip of Play(); 0 when it is not playing.
  double playbackTime() const;
  // What the listener hears of the clip of Play() now, 0..1 (volume, roll-off, master volume).
  float effectiveGain() const;
  SoundVoiceId voice() const { return voice_; }

  // The AudioWorld's frame step: brings the voice up to the fields and the node.
  void follow(float dt);

  void onWake() override;
  void onEnabled() override;
  void onDisabled() override;
  void onDestroyed() override;

  static void describe(TypeBuilder<SoundEmitter>& t);

 private:
  // The world's audio with this emitter's voice in it; null (after one warning) without one.
  AudioWorld* ready();
  void push(AudioWorld& audio, Vec3 velocity, bool force);

  SoundVoiceId voice_;
  bool warnedNoAudio_ = false;
  AudioClipPtr clip_;     // what `clip` named at the last Play()
  std::string clipName_;  // that name
  SoundVoiceSettings pushed_;
  bool pushedOnce_ = false;
  VelocityTracker motion_;
};

}  // namespace outpost
