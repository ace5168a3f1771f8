// An AudioSystem on a chosen output with one way to let time pass: the silent backend is
// advanced, the OpenAL loopback device renders that much sound first.
#pragma once

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/OpenAlAudioBackend.h"
#include "platform/engine/audio/SilentAudioBackend.h"

namespace outpost::testing {

enum class Output { Silent, OpenAlLoopback };

inline std::string outputName(Output o) {
  return o == Output::Silent ? "Silent" : "OpenAlLoopback";
}

struct StereoLevel {
  double left = 0, right = 0;  // RMS, 0..1
};

class AudioRig {
 public:
  static constexpr int kLoopbackRate = 48000;  // Hz

  // Empty when this OpenAL cannot make a loopback device.
  static std::optional<AudioRig> make(Output output) {
    if (output == Output::Silent) return AudioRig(std::make_unique<SilentAudioBackend>(), nullptr);
    auto opened = OpenAlAudioBackend::openLoopback(kLoopbackRate);
    if (!opened.backend) return std::nullopt;
    OpenAlAudioBackend* loopback = opened.backend.get();
    return AudioRig(std::move(opened.backend), loopback);
  }

  AudioSystem& audio() { return audio_; }
  bool rendersSound() const { return loopback_ != nullptr; }

  // Lets `seconds` pass in steps of about `step`, updating the system after each.
  void advance(double seconds, double step = 0.025) {
    while (seconds > 1e-9) {
      double dt = std::min(step, seconds);
      if (loopback_) render(dt);
      audio_.update(dt);
      seconds -= dt;
    }
  }

  // Loopback only: renders `seconds` of sound and measures each ear; silent gives zeros.
  StereoLevel render(double seconds) {
    StereoLevel level;
    if (!loopback_) return level;
    std::size_t frames = std::size_t(std::lround(seconds * kLoopbackRate));
    std::vector<float> out(frames * 2);
    loopback_->render(out);
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
      level.left += double(out.at(i)) * out.at(i);
      level.right += double(out.at(i + 1)) * out.at(i + 1);
    }
    if (frames > 0) {
      level.left = std::sqrt(level.left / double(frames));
      level.right = std::sqrt(level.right / double(frames));
    }
    return level;
  }

 private:
  AudioRig(std::unique_ptr<AudioBackend> backend, OpenAlAudioBackend* loopback)
      : audio_(std::move(backend)), loopback_(loopback) {}

  AudioSystem audio_;
  OpenAlAudioBackend* loopback_;  // owned by audio_, null on the silent output
};

// A sine tone, mono 16-bit: a clip whose length and loudness are known exactly.
inline AudioClipPtr toneClip(double seconds, int rate = 8000, double hz = 440,
                             double amplitude = 0.5) {
  std::vector<std::int16_t> pcm(std::size_t(std::lround(seconds * rate)));
  for (std::size_t i = 0; i < pcm.size(); ++i)
    pcm.at(i) =
        std::int16_t(std::lround(amplitude * 32767 * std::sin(2 * M_PI * hz * double(i) / rate)));
  return AudioClip::make("tone", 1, rate, std::move(pcm));
}

}  // namespace outpost::testing
