// Turns the bytes of a WAV or OGG Vorbis file into an AudioClip; bad files give an error text.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/engine/audio/AudioClip.h"

namespace outpost {

class AudioClipDecoder {
 public:
  struct Result {
    AudioClipPtr clip;  // null when the bytes could not be decoded
    std::string error;  // why not, one line; empty on success
    explicit operator bool() const { return clip != nullptr; }
  };

  // Picks the format from the first bytes ("RIFF....WAVE" or "OggS").
  static Result decode(std::span<const std::uint8_t> bytes, std::string name);
  // PCM 8/16/24/32-bit integer or 32-bit float, mono or stereo; converted to 16-bit.
  static Result decodeWav(std::span<const std::uint8_t> bytes, std::string name);
  // Mono or stereo Vorbis in an Ogg stream, decoded whole.
  static Result decodeOggVorbis(std::span<const std::uint8_t> bytes, std::string name);
};

}  // namespace outpost
