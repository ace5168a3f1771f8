// The world's sound: owns the AudioSystem and the clip library, keeps voices and the listener
// where their nodes are, and moves silent playback on with game time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/ClipLibrary.h"
#include "platform/engine/audio/VelocityTracker.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/WorldSystem.h"

namespace outpost {

class AudioListener;
class Node;
class SoundEmitter;
class World;

// Timing: without a device, playback advances by the game's dt once a frame, after late frames,
// so a sound started at game time t reads as playing to every component until now >= t + its
// length / pitch, and stands still at time scale 0 (a paused game keeps its place in every
// sound). A device plays on its own clock, in real time, also while paused.
class AudioWorld : public WorldSystem {
 public:
  // The world's AudioWorld, made on the first call: silent unless `output` asks for the device.
  // Later calls return the same one and ignore the arguments.
  static AudioWorld& install(World& world, AudioOutput output = AudioOutput::Silent,
                             const std::string& deviceName = {});
  // Null when none is installed.
  static AudioWorld* of(const World& world);

  AudioWorld(World& world, AudioSystem audio);

  AudioSystem& audio() { return audio_; }
  const AudioSystem& audio() const { return audio_; }
  ClipLibrary& clips() { return clips_; }

  // The game's output volume, 0..1; kept across scene loads.
  void setMasterVolume(float volume) { audio_.setMasterVolume(volume); }
  float masterVolume() const { return audio_.masterVolume(); }

  // A 3D one-shot at a place that outlives whoever caused it (a blast whose object has gone).
  // Volume 0..1. `askedBy` names who wants it, for the error when the clip cannot be made.
  void playAt(std::string_view clip, Vec3 position, float volume, std::string_view askedBy);
  // A one-shot heard alike everywhere (2D): a menu click.
  void playFlat(std::string_view clip, float volume, std::string_view askedBy);

  // The ears: the first active AudioListener, else the main camera; null when there is neither.
  Node* listenerNode() const;

  // Emitters and listeners announce themselves while they are active and enabled.
  void addEmitter(SoundEmitter& emitter);
  void removeEmitter(SoundEmitter& emitter);
  void addListener(AudioListener& listener);
  void removeListener(AudioListener& listener);

  void afterLateFrame(World& world) override;

 private:
  void placeListener(float dt);

  World* world_;
  AudioSystem audio_;
  ClipLibrary clips_;
  std::vector<Ref<SoundEmitter>> emitters_;
  std::vector<Ref<AudioListener>> listeners_;
  VelocityTracker listenerMotion_;
  Ref<Node> lastListenerNode_;
  ListenerPose placed_;  // what the AudioSystem was last told
  bool placedOnce_ = false;
};

}  // namespace outpost
