// Writes a clip as a 16-bit PCM WAV file, for sounds generated once and shipped as assets.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/audio/AudioClip.h"

namespace outpost {

class WavEncoder {
 public:
  static std::vector<std::uint8_t> encode(const AudioClip& clip);
};

}  // namespace outpost
