/*
 * Guards the shape of decoded sound: the constructor refuses a channel count, rate or sample count
 * that would upset the arithmetic of the other methods, which can then divide without checking.
 */
#include "platform/engine/audio/AudioClip.h"

#include <fmt/format.h>

#include <stdexcept>

namespace outpost {

AudioClip::AudioClip(std::string name, int channels, int sampleRate,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      samples_(std::move(samples)) {
  // The checks read the members because `name` and `samples` have been moved from. This one comes
  // first, as the remainder below divides by the channel count.
  if (channels_ != 1 && channels_ != 2)
    throw std::invalid_argument(fmt::format(
        "clip '{}': {} channels; only mono and stereo are supported", name_, channels_));
  if (sampleRate_ < kMinSampleRate || sampleRate_ > kMaxSampleRate)
    throw std::invalid_argument(fmt::format("clip '{}': sample rate {} Hz is outside {}..{}", name_,
                                            sampleRate_, kMinSampleRate, kMaxSampleRate));
  // Only stereo can fail here, for instance with 5 samples; an empty clip passes.
  if (samples_.size() % std::size_t(channels_) != 0)
    throw std::invalid_argument(fmt::format("clip '{}': {} samples do not make whole stereo frames",
                                            name_, samples_.size()));
}

AudioClipPtr AudioClip::make(std::string name, int channels, int sampleRate,
                             std::vector<std::int16_t> samples) {
  return std::make_shared<const AudioClip>(std::move(name), channels, sampleRate,
                                           std::move(samples));
}

// Frame 3, channel 1 of a stereo clip is sample 3 * 2 + 1 = 7.
std::int16_t AudioClip::sampleAt(std::size_t frame, int channel) const {
  if (channel < 0 || channel >= channels_ || frame >= frameCount())
    throw std::out_of_range(
        fmt::format("clip '{}': no sample at frame {} channel {}", name_, frame, channel));
  return samples_.at(frame * std::size_t(channels_) + std::size_t(channel));
}

}  // namespace outpost
