// The sound output seen from the audio system: channels that play one clip each, already mixed
// for the listener (SpatialMix), and the listener's overall gain. OpenAL or silent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Math.h"

namespace outpost {

class AudioBackend {
 public:
  // One playing instance of a clip. Ids are never reused while the backend lives.
  using Channel = std::uint32_t;
  static constexpr Channel kNoChannel = 0;

  struct ChannelParams {
    AudioClipPtr clip;  // never null or empty when starting; ignored by update()
    float gain = 1;     // 0..1, before the listener gain
    float pitch = 1;    // playback rate, SoundVoiceSettings::kMinPitch..kMaxPitch
    bool loop = false;
    Vec3 direction;     // unit vector in listener space (+x right, +y up, +z ahead), or zero
    float spatial = 0;  // 0 = heard from everywhere .. 1 = heard from `direction`
  };

  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;

  // Starts `offset` seconds into the clip (at pitch 1). kNoChannel when the output has no room
  // left; the backend says so in the log.
  virtual Channel start(const ChannelParams& params, double offset) = 0;
  virtual void update(Channel channel, const ChannelParams& params) = 0;
  virtual void seek(Channel channel, double offset) = 0;
  // Stops the channel and forgets it.
  virtual void release(Channel channel) = 0;
  // False once a channel that does not loop has played to its end, and for unknown channels.
  virtual bool isPlaying(Channel channel) const = 0;
  // Seconds into the clip; 0 when stopped.
  virtual double playbackTime(Channel channel) const = 0;
  // The gain the output applies to the channel, as the output reports it.
  virtual float channelGain(Channel channel) const = 0;
  virtual std::size_t channelCount() const = 0;

  // 0..1: the master volume, or 0 while muted.
  virtual void setListenerGain(float gain) = 0;
  virtual float listenerGain() const = 0;

  // Moves playback on by dt seconds where the backend keeps its own clock; a device ignores it
  // and plays on its own time.
  virtual void advance(double dt) = 0;
};

}  // namespace outpost
