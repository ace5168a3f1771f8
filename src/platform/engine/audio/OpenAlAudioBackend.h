// The audio backend that plays through OpenAL Soft: on a sound device, or on a loopback device
// that mixes into memory only when asked to render (recording, and checks without a device).
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/audio/AudioBackend.h"

namespace outpost {

class OpenAlAudioBackend final : public AudioBackend {
 public:
  struct Opened {
    std::unique_ptr<OpenAlAudioBackend> backend;  // null on failure
    std::string error;                            // why, one line
  };

  // Tries once. Without a sound card this fails (OpenAL Soft does not fall back by itself);
  // the caller then picks another backend instead of trying again. Only one OpenAL backend
  // may be open at a time, since OpenAL has one current context per process.
  static Opened openDevice(const std::string& deviceName = {});  // empty: the default device
  static Opened openLoopback(int sampleRate);                    // Hz

  ~OpenAlAudioBackend() override;
  OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
  OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

  std::string_view name() const override { return "openal"; }
  const std::string& deviceName() const { return deviceName_; }
  bool isLoopback() const { return renderSamples_ != nullptr; }
  // Loopback only: mixes out.size() / 2 frames of interleaved stereo floats, moving the
  // device's time on by as much. False (and `out` untouched) on a real device.
  bool render(std::span<float> out);

  Channel start(const ChannelParams& params, double offset) override;
  void update(Channel channel, const ChannelParams& params) override;
  void seek(Channel channel, double offset) override;
  void release(Channel channel) override;
  bool isPlaying(Channel channel) const override;
  double playbackTime(Channel channel) const override;
  float channelGain(Channel channel) const override;
  std::size_t channelCount() const override { return channels_.size(); }
  void setListenerGain(float gain) override;
  float listenerGain() const override;
  // The device keeps time; this only frees the buffers of clips nobody holds any more.
  void advance(double dt) override;

 private:
  using RenderFn = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
  struct Playing {
    ALuint source = 0;
    AudioClipPtr clip;  // keeps the buffer's clip alive while the source plays it
  };
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
  };

  OpenAlAudioBackend(ALCdevice* device, ALCcontext* context, std::string deviceName,
                     RenderFn renderSamples);
  static Opened finishOpening(ALCdevice* device, const ALCint* attributes, std::string deviceName,
                              RenderFn renderSamples);
  ALuint bufferFor(const AudioClipPtr& clip);
  ALuint takeSource();
  void apply(ALuint source, const ChannelParams& params) const;
  const Playing* find(Channel channel) const;

  ALCdevice* device_;
  ALCcontext* context_;
  std::string deviceName_;
  RenderFn renderSamples_;  // set only on a loopback device
  bool hasSourceRadius_ = false;
  bool reportedNoSource_ = false;  // one log line per run of dropped sounds
  std::unordered_map<Channel, Playing> channels_;
  std::vector<ALuint> idleSources_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
  Channel nextChannel_ = 1;
};

}  // namespace outpost
