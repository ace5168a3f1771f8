// A decoded sound held in memory: interleaved signed 16-bit PCM, mono or stereo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace outpost {

class AudioClip;
// Clips are immutable once made and shared by every voice that plays them.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  static constexpr int kMinSampleRate = 1000;    // Hz
  static constexpr int kMaxSampleRate = 384000;  // Hz

  // Throws std::invalid_argument unless channels is 1 or 2, the rate lies within
  // [kMinSampleRate, kMaxSampleRate] and samples holds whole frames.
  AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);
  static AudioClipPtr make(std::string name, int channels, int sampleRate,
                           std::vector<std::int16_t> samples);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  std::size_t frameCount() const { return samples_.size() / std::size_t(channels_); }
  // Seconds at pitch 1.
  double lengthSeconds() const { return double(frameCount()) / double(sampleRate_); }
  bool empty() const { return samples_.empty(); }
  // Interleaved: frame f, channel c is at f * channels() + c.
  std::span<const std::int16_t> samples() const { return samples_; }
  // Throws std::out_of_range past the last frame or channel.
  std::int16_t sampleAt(std::size_t frame, int channel = 0) const;

 private:
  std::string name_;
  int channels_;    // 1 or 2
  int sampleRate_;  // Hz, [kMinSampleRate, kMaxSampleRate]
  std::vector<std::int16_t> samples_;
};

}  // namespace outpost
