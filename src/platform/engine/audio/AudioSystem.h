// The game's sound service: voices playing clips in 2D or 3D, the listener, master volume, mute.
// OpenAL when a device opens, else silent with the same timing. Game thread only.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/audio/AudioBackend.h"
#include "platform/engine/audio/ListenerPose.h"
#include "platform/engine/audio/SoundVoiceId.h"
#include "platform/engine/audio/SoundVoiceSettings.h"

namespace outpost {

enum class AudioOutput {
  Device,  // the sound device if one opens, else silent
  Silent,  // never touch a device: tests, headless runs
};

class AudioSystem {
 public:
  // Tries the device once; when it does not open, says so in one info line and goes silent.
  static AudioSystem open(AudioOutput output, const std::string& deviceName = {});
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  // A moved-from system may only be destroyed or assigned to.
  AudioSystem(AudioSystem&&) noexcept = default;
  AudioSystem& operator=(AudioSystem&&) noexcept = default;

  std::string_view backendName() const { return backend_->name(); }
  AudioBackend& backend() { return *backend_; }

  // Calls with an empty, destroyed or unknown id write one error line and do nothing (getters
  // answer false or 0); only isValid() asks without complaint.
  SoundVoiceId createVoice(const SoundVoiceSettings& settings = {});
  // Stops everything the voice plays, its one-shots too.
  void destroyVoice(SoundVoiceId id);
  bool isValid(SoundVoiceId id) const;
  // Live voices, those playAt() made included.
  std::size_t voiceCount() const { return liveVoices_; }

  // Numbers are pulled into the limits SoundVoiceSettings states; changes reach what the voice
  // is playing at once.
  void configure(SoundVoiceId id, const SoundVoiceSettings& settings);
  SoundVoiceSettings settings(SoundVoiceId id) const;
  // A new clip stops the clip playing now (not the one-shots).
  void setClip(SoundVoiceId id, AudioClipPtr clip);
  void setVolume(SoundVoiceId id, float volume);
  void setPitch(SoundVoiceId id, float pitch);
  void setSpatialBlend(SoundVoiceId id, float blend);
  void setMinDistance(SoundVoiceId id, float metres);
  void setMaxDistance(SoundVoiceId id, float metres);
  void setRolloff(SoundVoiceId id, Rolloff rolloff);
  void setDopplerLevel(SoundVoiceId id, float level);
  void setBypassEffects(SoundVoiceId id, bool bypass);
  void setBypassListenerEffects(SoundVoiceId id, bool bypass);
  void setBypassReverbZones(SoundVoiceId id, bool bypass);
  void setLoop(SoundVoiceId id, bool loop);
  void setPosition(SoundVoiceId id, Vec3 position);
  void setVelocity(SoundVoiceId id, Vec3 velocity);

  // Plays the voice's clip from the start (or from setPlaybackTime), replacing what it played.
  // No clip: nothing happens.
  void play(SoundVoiceId id);
  // Fire and forget: `clip` plays once over whatever the voice plays, with the voice's settings
  // and volume * volumeScale (0..1). It follows the voice's later changes but not its loop or
  // clip, and does not count as isPlaying().
  void playOnce(SoundVoiceId id, AudioClipPtr clip, float volumeScale = 1);
  // A 3D one-shot at a place, owned by nobody: it ends by itself (an explosion whose object has
  // gone). Volume 0..1.
  void playAt(AudioClipPtr clip, Vec3 position, float volume = 1);
  // The same heard alike everywhere (2D): a menu click, a sound of the player's own hands.
  void playFlat(AudioClipPtr clip, float volume = 1);
  // Stops the clip and the one-shots.
  void stop(SoundVoiceId id);
  bool isPlaying(SoundVoiceId id) const;
  int oneShotsPlaying(SoundVoiceId id) const;
  // Seconds into the clip, 0 when not playing.
  double playbackTime(SoundVoiceId id) const;
  // Jumps while playing; otherwise the next play() starts there. Clamped to the clip.
  void setPlaybackTime(SoundVoiceId id, double seconds);
  // What the listener hears of the clip now, 0..1, as the output reports it: volume after
  // roll-off times the listener gain. 0 when not playing.
  float effectiveGain(SoundVoiceId id) const;

  void setListener(const ListenerPose& pose);
  const ListenerPose& listener() const { return listener_; }
  // 0..1, applied on the listener.
  void setMasterVolume(float volume);
  float masterVolume() const { return masterVolume_; }
  // Silences everything without touching the master volume: the window lost focus.
  void setMuted(bool muted);
  bool muted() const { return muted_; }
  // The gain the output applies over every voice, as it reports it.
  float listenerGain() const { return backend_->listenerGain(); }

  // Names of the clips started on the output, oldest first, the last kRemembered of them: what
  // the player has heard, for the console and tests.
  static constexpr std::size_t kRemembered = 256;
  const std::deque<std::string>& startedClips() const { return started_; }
  void clearStartedClips() { started_.clear(); }

  // Once a frame: moves silent playback on by dt seconds (real or game time, the caller's
  // choice; a device keeps its own) and gives back the channels of whatever has finished.
  void update(double dt);

 private:
  struct Voice {
    std::uint32_t generation = 0;  // even while free, so the next owner gets a fresh one
    bool alive = false;
    bool detached = false;  // made by playAt(): goes away when it falls silent
    SoundVoiceSettings settings;
    double startOffset = 0;  // seconds, where the next play() begins
    AudioBackend::Channel channel = AudioBackend::kNoChannel;
    std::vector<std::pair<AudioBackend::Channel, float>> oneShots;  // channel, volume scale
  };

  AudioBackend::Channel start(const AudioBackend::ChannelParams& params, double offset);
  void playDetached(AudioClipPtr clip, SoundVoiceSettings settings, float volume);
  Voice* find(SoundVoiceId id, const char* call);
  const Voice* find(SoundVoiceId id, const char* call) const;
  template <class Change>
  void edit(SoundVoiceId id, const char* call, Change change);
  AudioBackend::ChannelParams paramsFor(const Voice& voice, const AudioClipPtr& clip, bool loop,
                                        float volumeScale) const;
  void push(Voice& voice);
  void stopAll(Voice& voice);
  void freeSlot(std::size_t slot);
  void applyListenerGain();

  std::unique_ptr<AudioBackend> backend_;
  std::vector<Voice> voices_;
  std::vector<std::size_t> freeSlots_;
  std::size_t liveVoices_ = 0;
  ListenerPose listener_;
  float masterVolume_ = 1;  // 0..1
  bool muted_ = false;
  std::deque<std::string> started_;
};

}  // namespace outpost
