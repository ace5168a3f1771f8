/*
 * Makes no sound but keeps the time a real output would. start files a state per channel, and only
 * advance moves it on, by dt times pitch, wrapping a loop and stopping anything else at the clip's
 * end. A stopped channel stays listed, at time 0, until release.
 */
#include "platform/engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace outpost {

namespace {

// The very end is allowed here; the next advance then stops the sound or wraps it.
double clampToClip(double offset, const AudioClip& clip) {
  return std::isfinite(offset) ? std::clamp(offset, 0.0, clip.lengthSeconds()) : 0.0;
}

}  // namespace

AudioBackend::Channel SilentAudioBackend::start(const ChannelParams& params, double offset) {
  // advance relies on this: it reads the clip unchecked and divides by its length.
  if (!params.clip || params.clip->empty()) return kNoChannel;
  Channel id = nextChannel_++;
  channels_[id] = State{params, clampToClip(offset, *params.clip), true};
  return id;
}

void SilentAudioBackend::update(Channel channel, const ChannelParams& params) {
  auto it = channels_.find(channel);
  if (it == channels_.end()) return;
  // Saved because the assignment replaces the whole struct; the channel keeps its first clip.
  AudioClipPtr clip = it->second.params.clip;
  it->second.params = params;
  it->second.params.clip = std::move(clip);
}

void SilentAudioBackend::seek(Channel channel, double offset) {
  auto it = channels_.find(channel);
  if (it == channels_.end() || !it->second.playing) return;
  it->second.time = clampToClip(offset, *it->second.params.clip);
}

void SilentAudioBackend::release(Channel channel) {
  channels_.erase(channel);
}

bool SilentAudioBackend::isPlaying(Channel channel) const {
  auto it = channels_.find(channel);
  return it != channels_.end() && it->second.playing;
}

double SilentAudioBackend::playbackTime(Channel channel) const {
  auto it = channels_.find(channel);
  return it != channels_.end() && it->second.playing ? it->second.time : 0.0;
}

float SilentAudioBackend::channelGain(Channel channel) const {
  auto it = channels_.find(channel);
  return it != channels_.end() ? it->second.params.gain : 0.0f;
}

void SilentAudioBackend::advance(double dt) {
  // Written this way round to turn away NaN as well.
  if (!(dt > 0)) return;
  for (auto& [id, s] : channels_) {
    if (!s.playing) continue;
    double length = s.params.clip->lengthSeconds();
    s.time += dt * double(s.params.pitch);
    if (s.time < length) continue;
    if (s.params.loop) {
      // Handles a step over several rounds: time 5 in a 2 s clip gives 5 - 2 * 2 = 1.
      s.time -= length * std::floor(s.time / length);
    } else {
      s.playing = false;
      s.time = 0;
    }
  }
}

}  // namespace outpost
