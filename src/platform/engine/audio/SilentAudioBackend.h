// The audio backend for machines with no sound device, and for tests: no sound, but the same
// play state and timing, driven by advance(dt) on whatever clock the caller chooses.
#pragma once

#include <unordered_map>

#include "platform/engine/audio/AudioBackend.h"

namespace outpost {

class SilentAudioBackend final : public AudioBackend {
 public:
  std::string_view name() const override { return "silent"; }
  Channel start(const ChannelParams& params, double offset) override;
  void update(Channel channel, const ChannelParams& params) override;
  void seek(Channel channel, double offset) override;
  void release(Channel channel) override;
  bool isPlaying(Channel channel) const override;
  double playbackTime(Channel channel) const override;
  float channelGain(Channel channel) const override;
  std::size_t channelCount() const override { return channels_.size(); }
  void setListenerGain(float gain) override { listenerGain_ = gain; }
  float listenerGain() const override { return listenerGain_; }
  void advance(double dt) override;

 private:
  struct State {
    ChannelParams params;
    double time = 0;  // seconds into the clip, 0..clip length
    bool playing = true;
  };
  std::unordered_map<Channel, State> channels_;
  Channel nextChannel_ = 1;
  float listenerGain_ = 1;  // 0..1
};

}  // namespace outpost
