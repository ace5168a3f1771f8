/*
 * Decodes WAV and OGG Vorbis bytes into 16-bit clips. decode() chooses the decoder by the first
 * four bytes. For WAV, parseWav walks the RIFF chunks, parseFmt checks the format and toPcm16
 * converts one sample at a time; for OGG, stb_vorbis decodes the stream in one call. Bad input
 * comes back as a null clip with an error text, and decodeWav turns exceptions from the checked
 * reads into that form too. Both paths test AudioClip's limits on channels and rate before making
 * the clip, so the message can speak of the file.
 */
#include "platform/engine/audio/AudioClipDecoder.h"

#include <fmt/format.h>
#include <stb/stb_vorbis.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace outpost {

namespace {

constexpr std::uint16_t kWavPcm = 1;
constexpr std::uint16_t kWavFloat = 3;
constexpr std::uint16_t kWavExtensible = 0xFFFE;

AudioClipDecoder::Result fail(std::string error) {
  return {nullptr, std::move(error)};
}

// Checked views and little-endian reads: a range past the end throws instead of reading it.
std::span<const std::uint8_t> slice(std::span<const std::uint8_t> b, std::uint64_t at,
                                    std::uint64_t count) {
  // Compares by subtraction because `at + count` could wrap round; the first test keeps the
  // subtraction from going below zero.
  if (at > b.size() || count > b.size() - at) throw std::out_of_range("WAV read past its end");
  return b.subspan(std::size_t(at), std::size_t(count));
}
std::uint16_t readU16(std::span<const std::uint8_t> b, std::uint64_t at) {
  auto s = slice(b, at, 2);
  // The low byte comes first: 0x34 0x12 gives 0x1234.
  return std::uint16_t(s.front() | (s.back() << 8));
}
std::uint32_t readU32(std::span<const std::uint8_t> b, std::uint64_t at) {
  return std::uint32_t(readU16(b, at)) | (std::uint32_t(readU16(b, at + 2)) << 16);
}
// Answers false when too few bytes are left, without throwing, so it can be asked of a buffer of
// any length.
bool hasTag(std::span<const std::uint8_t> b, std::uint64_t at, std::string_view tag) {
  return at <= b.size() && tag.size() <= b.size() - at &&
         std::memcmp(b.data() + at, tag.data(), tag.size()) == 0;
}

struct WavFormat {
  std::uint16_t code = 0;
  int channels = 0;
  std::uint32_t sampleRate = 0;
  int blockAlign = 0;  // bytes per frame
  int bits = 0;        // per sample
};

// Returns the error text, or nullopt when the format can be decoded. After an error `f` may be
// partly filled and must not be used.
std::optional<std::string> parseFmt(std::span<const std::uint8_t> body, WavFormat& f) {
  if (body.size() < 16) return fmt::format("WAV fmt chunk is {} bytes, needs 16", body.size());
  f.code = readU16(body, 0);
  f.channels = readU16(body, 2);
  f.sampleRate = readU32(body, 4);
  f.blockAlign = readU16(body, 12);
  f.bits = readU16(body, 14);
  if (f.code == kWavExtensible) {
    // The real format code is the first two bytes of the sub-format GUID.
    if (body.size() < 40) return std::string("WAV extensible fmt chunk is too short");
    // Replaces the code before the checks below, so an extensible file has to meet the same rules
    // as a plain one.
    f.code = readU16(body, 24);
  }
  if (f.code != kWavPcm && f.code != kWavFloat)
    return fmt::format("WAV format code {} is not PCM or float", f.code);
  if (f.channels != 1 && f.channels != 2)
    return fmt::format("WAV has {} channels; only mono and stereo are supported", f.channels);
  bool bitsOk = f.code == kWavFloat ? f.bits == 32
                                    : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  if (!bitsOk) return fmt::format("WAV sample size of {} bits is not supported", f.bits);
  if (f.sampleRate < std::uint32_t(AudioClip::kMinSampleRate) ||
      f.sampleRate > std::uint32_t(AudioClip::kMaxSampleRate))
    return fmt::format("WAV sample rate {} Hz is not supported", f.sampleRate);
  // 16-bit stereo needs 2 * 16 / 8 = 4. With channels and bits already checked, this also means a
  // frame size that is not zero and samples packed without gaps, both of which parseWav counts on.
  if (f.blockAlign != f.channels * f.bits / 8)
    return fmt::format("WAV block align {} does not match {} channels of {} bits", f.blockAlign,
                       f.channels, f.bits);
  return std::nullopt;
}

// `s` must hold exactly one sample, f.bits / 8 bytes.
std::int16_t toPcm16(std::span<const std::uint8_t> s, const WavFormat& f) {
  if (f.code == kWavFloat) {
    float v;
    std::uint32_t raw = readU32(s, 0);
    std::memcpy(&v, &raw, sizeof v);
    // clamp would let a NaN through, and rounding that to an integer has no defined result;
    // infinities become silence as well.
    if (!std::isfinite(v)) return 0;
    // Scaling by 32767 on both sides keeps +1 in range: 1 gives 32767, -1 gives -32767 and 0.5
    // gives 16384.
    return std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
  }
  switch (f.bits) {
    case 8:
      // 8-bit WAV samples are unsigned with silence at 128: 0 gives -32768, 128 gives 0 and 255
      // gives 32512.
      return std::int16_t((int(s.front()) - 128) * 256);
    // Wider integers keep their two most significant bytes.
    case 24:
      // Starts at byte 1 to leave out the lowest: 0x56 0x34 0x12 gives 0x1234.
      return std::int16_t(readU16(s, 1));
    case 32:
      return std::int16_t(readU16(s, 2));
    default:
      return std::int16_t(readU16(s, 0));
  }
}

AudioClipDecoder::Result parseWav(std::span<const std::uint8_t> bytes, std::string name) {
  if (bytes.size() < 12) return fail("WAV is too short for a RIFF header");
  if (!hasTag(bytes, 0, "RIFF") || !hasTag(bytes, 8, "WAVE")) return fail("not a RIFF WAVE file");
  // Tools that stream WAVs write a RIFF size they cannot know; the buffer's end is the truth.
  std::uint64_t end = std::min<std::uint64_t>(bytes.size(), 8ull + readU32(bytes, 4));

  std::optional<WavFormat> format;
  std::span<const std::uint8_t> data;
  bool haveData = false;
  std::uint64_t pos = 12;
  // Positions are 64-bit, so adding a 32-bit chunk size cannot wrap. The condition leaves room for
  // a chunk header, which also keeps `avail` from going below zero.
  while (pos + 8 <= end) {
    std::uint64_t size = readU32(bytes, pos + 4);
    std::uint64_t body = pos + 8;
    std::uint64_t avail = end - body;
    if (hasTag(bytes, pos, "fmt ")) {
      if (size > avail) return fail("WAV fmt chunk runs past the end of the file");
      WavFormat f;
      if (auto error = parseFmt(slice(bytes, body, size), f)) return fail(*error);
      // A later fmt chunk replaces an earlier one, while for data the first one counts. Conversion
      // waits until the loop is done, so the two may come in either order.
      format = f;
    } else if (hasTag(bytes, pos, "data") && !haveData) {
      // A truncated download still plays what arrived; the last partial frame is dropped below.
      data = slice(bytes, body, std::min(size, avail));
      haveData = true;
    }
    // Steps over chunks of other kinds too. A body of 5 bytes at 20 puts the next chunk at 20 + 5
    // + 1 = 26. Each step is at least 8 bytes, so the loop ends.
    pos = body + size + (size & 1);  // chunks are padded to an even size
  }
  if (!format) return fail("WAV has no fmt chunk");
  if (!haveData) return fail("WAV has no data chunk");

  const WavFormat& f = *format;
  // Rounds down to whole frames: 10 bytes at 4 per frame make 2 frames, and the last 2 bytes are
  // dropped.
  std::size_t frames = data.size() / std::size_t(f.blockAlign);
  if (frames == 0) return fail("WAV data chunk holds no samples");
  std::size_t bytesPerSample = std::size_t(f.bits / 8);
  std::vector<std::int16_t> samples;
  samples.reserve(frames * std::size_t(f.channels));
  // Counts single samples across both channels, which keeps the interleaved order that AudioClip
  // expects.
  for (std::size_t i = 0; i < frames * std::size_t(f.channels); ++i)
    samples.push_back(toPcm16(slice(data, i * bytesPerSample, bytesPerSample), f));
  return {AudioClip::make(std::move(name), f.channels, int(f.sampleRate), std::move(samples)), {}};
}

}  // namespace

AudioClipDecoder::Result AudioClipDecoder::decode(std::span<const std::uint8_t> bytes,
                                                  std::string name) {
  if (hasTag(bytes, 0, "RIFF")) return decodeWav(bytes, std::move(name));
  if (hasTag(bytes, 0, "OggS")) return decodeOggVorbis(bytes, std::move(name));
  return fail("not a WAV or OGG Vorbis file");
}

AudioClipDecoder::Result AudioClipDecoder::decodeWav(std::span<const std::uint8_t> bytes,
                                                     std::string name) {
  try {
    return parseWav(bytes, std::move(name));
  } catch (const std::exception& e) {
    return fail(fmt::format("WAV is malformed: {}", e.what()));
  }
}

AudioClipDecoder::Result AudioClipDecoder::decodeOggVorbis(std::span<const std::uint8_t> bytes,
                                                           std::string name) {
  if (bytes.empty()) return fail("OGG is empty");
  // stb_vorbis takes the length as an int, so this has to come before the cast.
  if (bytes.size() > std::size_t(INT_MAX)) return fail("OGG is too large to decode in memory");
  int channels = 0, rate = 0;
  short* output = nullptr;
  // The result counts frames, that is samples per channel, and is negative on failure.
  int frames = stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &output);
  // stb_vorbis hands over a malloc()ed buffer; take a copy and free it on every path.
  std::unique_ptr<short, decltype(&std::free)> owned(output, &std::free);
  if (frames < 0 || !output) return fail("not a decodable OGG Vorbis stream");
  if (channels != 1 && channels != 2)
    return fail(fmt::format("OGG has {} channels; only mono and stereo are supported", channels));
  if (rate < AudioClip::kMinSampleRate || rate > AudioClip::kMaxSampleRate)
    return fail(fmt::format("OGG sample rate {} Hz is not supported", rate));
  if (frames == 0) return fail("OGG holds no samples");
  // The buffer is interleaved, so its length is frames times channels: 100 stereo frames are 200
  // values.
  std::span<const short> decoded(owned.get(), std::size_t(frames) * std::size_t(channels));
  std::vector<std::int16_t> samples(decoded.begin(), decoded.end());
  return {AudioClip::make(std::move(name), channels, rate, std::move(samples)), {}};
}

}  // namespace outpost
