/*
 * Builds a whole WAV file in memory, a 44-byte header and then the samples, with every number in
 * little-endian order.
 */
#include "platform/engine/audio/WavEncoder.h"

#include <limits>
#include <stdexcept>
#include <string_view>

namespace outpost {

namespace {

void putTag(std::vector<std::uint8_t>& out, std::string_view tag) {
  out.insert(out.end(), tag.begin(), tag.end());
}
// Writes the low byte first whatever the host's byte order: 0x1234 becomes 34 12. Bits above the
// lowest 16 are dropped.
void putU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v & 0xFF));
  out.push_back(std::uint8_t((v >> 8) & 0xFF));
}
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  putU16(out, v & 0xFFFF);
  putU16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> WavEncoder::encode(const AudioClip& clip) {
  // Widened to 64 bits before doubling, so the size check below sees the true length and not a
  // wrapped one.
  const std::uint64_t dataBytes = std::uint64_t(clip.samples().size()) * 2;
  // RIFF sizes are 32-bit: the whole file, less its first 8 bytes, must fit.
  if (dataBytes > std::numeric_limits<std::uint32_t>::max() - 36)
    throw std::length_error("clip '" + clip.name() + "' is too long for a WAV file");
  const auto channels = std::uint32_t(clip.channels());
  const auto rate = std::uint32_t(clip.sampleRate());

  std::vector<std::uint8_t> out;
  out.reserve(std::size_t(44 + dataBytes));
  putTag(out, "RIFF");
  // 36 is the 44-byte header less the 8 bytes of the tag and this size.
  putU32(out, std::uint32_t(36 + dataBytes));
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  putU32(out, 16);
  putU16(out, 1);  // PCM
  putU16(out, channels);
  putU32(out, rate);
  // Bytes per second, then bytes per frame: stereo at 48000 Hz gives 192000 and 4.
  putU32(out, rate * channels * 2);
  putU16(out, channels * 2);
  putU16(out, 16);
  putTag(out, "data");
  putU32(out, std::uint32_t(dataBytes));
  for (std::int16_t s : clip.samples()) putU16(out, std::uint16_t(s));
  return out;
}

}  // namespace outpost
