/*
 * Checks that WAV and Ogg Vorbis bytes become 16-bit clips, that clips turn back into WAV bytes,
 * and that bad input is refused with a reason. WAV input is put together in memory: fmtBody, pcm16
 * and float32 make chunk bodies, chunk adds the id and size, and riff joins the chunks into a
 * file. Optional arguments let a test make one field disagree with the rest. The decoders report
 * failure in their result, with a null clip and an error text, while the AudioClip constructor
 * throws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/TinyOgg.h"
#include "platform/engine/audio/AudioClipDecoder.h"
#include "platform/engine/audio/WavEncoder.h"

using namespace outpost;
using Bytes = std::vector<std::uint8_t>;

namespace {

// WAV files written byte by byte here, apart from WavEncoder, so the two cannot share a mistake.
void put16(Bytes& b, std::uint32_t v) {
  // Low byte first, as WAV stores numbers: 0x1234 is written as 34 12. Anything above 16 bits is
  // cut off by the casts.
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
void put32(Bytes& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
// Passing a size makes the header claim a length that differs from the body. The pad byte after an
// odd body is not counted: 3 bytes are written with size 3 but take up 4.
Bytes chunk(std::string_view id, const Bytes& body, std::optional<std::uint32_t> size = {}) {
  Bytes b(id.begin(), id.end());
  put32(b, size.value_or(std::uint32_t(body.size())));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2) b.push_back(0);
  return b;
}
Bytes fmtBody(std::uint16_t code, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
              std::optional<std::uint16_t> blockAlign = {}) {
  Bytes b;
  // Bytes per frame: 2 channels of 16 bits give 4. The division truncates, so 12 bits would give
  // 1, and a test that wants another value passes it.
  std::uint16_t align = blockAlign.value_or(std::uint16_t(channels * bits / 8));
  put16(b, code);
  put16(b, channels);
  put32(b, rate);
  // The byte rate follows the block align, even one that was passed in, so the two fields agree
  // with each other.
  put32(b, rate * align);
  put16(b, align);
  put16(b, bits);
  return b;
}
Bytes riff(const std::vector<Bytes>& chunks, std::string_view form = "WAVE") {
  Bytes body(form.begin(), form.end());
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b{'R', 'I', 'F', 'F'};
  // The size counts the form name and the chunks, but not the 8 bytes of "RIFF" and the size
  // itself.
  put32(b, std::uint32_t(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}
Bytes pcm16(const std::vector<std::int16_t>& samples) {
  Bytes b;
  // The cast keeps the bit pattern, so -1 is written as FF FF.
  for (std::int16_t s : samples) put16(b, std::uint16_t(s));
  return b;
}
Bytes float32(const std::vector<float>& samples) {
  Bytes b;
  for (float f : samples) {
    std::uint32_t raw;
    // memcpy takes the float's bits as they are; a cast would convert the value, and reading it
    // through another pointer type is undefined behaviour.
    std::memcpy(&raw, &f, sizeof raw);
    put32(b, raw);
  }
  return b;
}
std::vector<std::int16_t> samplesOf(const AudioClip& clip) {
  return {clip.samples().begin(), clip.samples().end()};
}

TEST(WavDecoding, AMono16BitFileGivesItsSamplesRateAndLength) {
  std::vector<std::int16_t> ramp;
  // The ramp runs from -32000 to 31920 without leaving the 16-bit range, and no value repeats, so
  // a lost, doubled or swapped sample shows up in the comparison.
  for (int i = 0; i < 800; ++i) ramp.push_back(std::int16_t(i * 80 - 32000));
  Bytes wav = riff({chunk("fmt ", fmtBody(1, 1, 8000, 16)), chunk("data", pcm16(ramp))});
  auto result = AudioClipDecoder::decodeWav(wav, "ramp");
  // The clip is null on failure, so the test has to stop here before dereferencing it.
  ASSERT_TRUE(result) << result.error;
  const AudioClip& clip = *result.clip;
  EXPECT_EQ(clip.name(), "ramp");
  EXPECT_EQ(clip.channels(), 1);
  EXPECT_EQ(clip.sampleRate(), 8000);
  EXPECT_EQ(clip.frameCount(), 800u);
  EXPECT_DOUBLE_EQ(clip.lengthSeconds(), 0.1);
  EXPECT_EQ(samplesOf(clip), ramp);
}

TEST(WavDecoding, EverySampleFormatBecomes16Bit) {
  struct Case {
    const char* what;
    Bytes fmt, data;
    int channels;
    // Floats are scaled by 32767 and rounded: 0.5 gives 16383.5 and so 16384, and -1 gives -32767.
    // Values beyond full scale are held at the limit, and NaN becomes silence.
    std::vector<std::int16_t> expected;
  };
  // The extensible form appends 24 bytes to the basic 16. The extension size of 22 leaves out its
  // own two bytes: 2 for valid bits, 4 for the mask and 16 for the sub-format.
  Bytes extensible = fmtBody(0xFFFE, 1, 8000, 16);
  put16(extensible, 22);   // extension size
  put16(extensible, 16);   // valid bits
  put32(extensible, 0x4);  // channel mask
  put16(extensible, 1);    // sub-format: PCM, then the rest of the GUID
  for (int i = 0; i < 14; ++i) extensible.push_back(0);
  // 8-bit samples are centred on 0x80, so 0xFF gives 127 * 256 = 32512 and 0x00 gives -32768.
  // Wider integers keep their top 16 bits: the 24-bit value 0x400000 becomes 0x4000, which is
  // 16384, and all ones stay -1, so the sign must survive the narrowing.
  const Case cases[] = {
      {"8-bit unsigned",
       fmtBody(1, 1, 8000, 8),
       {0x80, 0xFF, 0x00, 0x00},
       1,
       {0, 32512, -32768, -32768}},
      {"24-bit", fmtBody(1, 1, 8000, 24), {0x00, 0x00, 0x40, 0xFF, 0xFF, 0xFF}, 1, {16384, -1}},
      {"32-bit integer",
       fmtBody(1, 1, 8000, 32),
       {0, 0, 0, 0x80, 0, 0, 0xFF, 0x7F},
       1,
       {-32768, 32767}},
      {"32-bit float",
       fmtBody(3, 1, 8000, 32),
       float32({0.5f, -1.0f, 2.0f, NAN}),
       1,
       {16384, -32767, 32767, 0}},
      {"16-bit stereo", fmtBody(1, 2, 8000, 16), pcm16({1, -1, 300, -300}), 2, {1, -1, 300, -300}},
      {"extensible PCM", extensible, pcm16({5, 6}), 1, {5, 6}},
  };
  for (const Case& c : cases) {
    auto result =
        AudioClipDecoder::decodeWav(riff({chunk("fmt ", c.fmt), chunk("data", c.data)}), c.what);
    ASSERT_TRUE(result) << c.what << ": " << result.error;
    EXPECT_EQ(result.clip->channels(), c.channels) << c.what;
    EXPECT_EQ(samplesOf(*result.clip), c.expected) << c.what;
  }
}

TEST(WavDecoding, OtherChunksPaddingAndOrderDoNotMatter) {
  Bytes data = chunk("data", pcm16({7, 8, 9}));
  Bytes fmt = chunk("fmt ", fmtBody(1, 1, 8000, 16));
  Bytes odd = chunk("LIST", {'a', 'b', 'c'});  // odd size: a pad byte follows
  // A walk that forgot the pad byte would look for the next chunk one byte early. The second file
  // puts the samples before their format, so they cannot be converted in the order the chunks
  // arrive.
  for (const Bytes& wav : {riff({odd, fmt, odd, data}), riff({data, odd, fmt})}) {
    auto result = AudioClipDecoder::decodeWav(wav, "chunks");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(samplesOf(*result.clip), (std::vector<std::int16_t>{7, 8, 9}));
  }
}

TEST(WavDecoding, ACutOffFileKeepsTheWholeFramesThatArrived) {
  Bytes wav =
      riff({chunk("fmt ", fmtBody(1, 2, 8000, 16)), chunk("data", pcm16({1, 2, 3, 4, 5}), 400)});
  wav.pop_back();  // the pad byte
  auto result = AudioClipDecoder::decodeWav(wav, "cut");
  ASSERT_TRUE(result) << result.error;
  // The chunk claims 400 bytes but 9 are left: two stereo frames of 4 bytes and one byte over,
  // which is dropped. Taking the claimed size at its word would read past the buffer.
  EXPECT_EQ(samplesOf(*result.clip), (std::vector<std::int16_t>{1, 2, 3, 4}));
}

TEST(WavDecoding, MalformedFilesAreRejectedWithAReason) {
  Bytes fmt = chunk("fmt ", fmtBody(1, 1, 8000, 16));
  Bytes data = chunk("data", pcm16({1, 2}));
  struct Case {
    const char* what;
    Bytes wav;
    // A part of the expected error text, so a file refused for some other reason fails the test.
    const char* reason;
  };
  // Each file has one thing wrong. The rows for no channels and 12 bits pass a block align of 2,
  // since the computed one would be 0 or 1 and would add a second fault. In the last row the pad
  // byte lies outside the declared size, so a single byte remains of a 2-byte frame.
  const Case cases[] = {
      {"empty", {}, "too short"},
      {"eleven bytes", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V'}, "too short"},
      {"big-endian RIFX",
       [&] {
         Bytes b = riff({fmt, data});
         b.at(3) = 'X';
         return b;
       }(),
       "not a RIFF WAVE"},
      {"not WAVE", riff({fmt, data}, "AVI "), "not a RIFF WAVE"},
      {"no fmt", riff({data}), "no fmt"},
      {"no data", riff({fmt}), "no data"},
      {"short fmt", riff({chunk("fmt ", Bytes(14, 0)), data}), "fmt chunk is 14 bytes"},
      {"fmt past the end", riff({chunk("fmt ", fmtBody(1, 1, 8000, 16), 4000)}), "past the end"},
      {"ADPCM", riff({chunk("fmt ", fmtBody(2, 1, 8000, 4)), data}), "format code 2"},
      {"no channels", riff({chunk("fmt ", fmtBody(1, 0, 8000, 16, 2)), data}), "0 channels"},
      {"six channels", riff({chunk("fmt ", fmtBody(1, 6, 8000, 16)), data}), "6 channels"},
      {"12-bit", riff({chunk("fmt ", fmtBody(1, 1, 8000, 12, 2)), data}), "12 bits"},
      {"16-bit float", riff({chunk("fmt ", fmtBody(3, 1, 8000, 16)), data}), "16 bits"},
      {"rate 0", riff({chunk("fmt ", fmtBody(1, 1, 0, 16)), data}), "sample rate 0"},
      {"block align off", riff({chunk("fmt ", fmtBody(1, 1, 8000, 16, 3)), data}), "block align 3"},
      {"short extensible", riff({chunk("fmt ", fmtBody(0xFFFE, 1, 8000, 16)), data}), "extensible"},
      {"empty data", riff({fmt, chunk("data", {})}), "no samples"},
      {"half a frame", riff({fmt, chunk("data", {1})}), "no samples"},
  };
  for (const Case& c : cases) {
    auto result = AudioClipDecoder::decodeWav(c.wav, c.what);
    EXPECT_FALSE(result) << c.what;
    EXPECT_EQ(result.clip, nullptr) << c.what;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.what << ": " << result.error;
  }
}

TEST(WavDecoding, DamagedBytesNeverCrashTheDecoder) {
  Bytes wav = riff({chunk("LIST", {'x', 'y', 'z'}), chunk("fmt ", fmtBody(1, 2, 8000, 16)),
                    chunk("data", pcm16({1, 2, 3, 4, 5, 6}))});
  // Every cut-off prefix, then every byte set to values that make sizes huge or odd.
  for (std::size_t n = 0; n <= wav.size(); ++n) {
    // The pointer and length cover the first n bytes in place, from the empty input at 0 up to the
    // whole file.
    auto r = AudioClipDecoder::decodeWav({wav.data(), n}, "prefix");
    // Some prefixes still hold whole frames and decode, so the check is just that a clip comes
    // exactly when there is no error text.
    EXPECT_EQ(bool(r), r.error.empty()) << n;
  }
  for (std::size_t i = 0; i < wav.size(); ++i) {
    // In the top byte of a 32-bit size 0xFF claims about 4 GB, while 0x7F and 0x80 lie on either
    // side of the sign bit.
    for (std::uint8_t v : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
      Bytes damaged = wav;
      damaged.at(i) = v;
      auto r = AudioClipDecoder::decodeWav(damaged, "damaged");
      EXPECT_EQ(bool(r), r.error.empty()) << i;
    }
  }
}

TEST(WavEncoding, ClipsSurviveARoundTripThroughWav) {
  // Both ends of the 16-bit range are included, because a round trip that scaled the samples would
  // change them first.
  AudioClipPtr stereo = AudioClip::make("stereo", 2, 44100, {0, 1, -1, 32767, -32768, 12345});
  Bytes wav = WavEncoder::encode(*stereo);
  Bytes expected = riff({chunk("fmt ", fmtBody(1, 2, 44100, 16)),
                         chunk("data", pcm16({0, 1, -1, 32767, -32768, 12345}))});
  // Comparing whole files fixes the header and the chunk order too, which decoding alone would not
  // notice.
  EXPECT_EQ(wav, expected);
  auto back = AudioClipDecoder::decode(wav, "stereo");
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(back.clip->sampleRate(), 44100);
  EXPECT_EQ(samplesOf(*back.clip), samplesOf(*stereo));
}

TEST(OggDecoding, ATinyVorbisFileDecodesToItsTone) {
  using namespace outpost::testing;
  auto result = AudioClipDecoder::decodeOggVorbis(kTinyOgg, "tiny");
  ASSERT_TRUE(result) << result.error;
  const AudioClip& clip = *result.clip;
  EXPECT_EQ(clip.channels(), 1);
  EXPECT_EQ(clip.sampleRate(), kTinyOggRate);
  EXPECT_EQ(clip.frameCount(), std::size_t(kTinyOggFrames));
  // Lossy, so judge the tone: its pitch by rising zero crossings, its loudness by the peak.
  int crossings = 0, peak = 0;
  // Starts at 1 because each sample is compared with the one before it. Zero counts as positive,
  // so a rise that touches zero is counted once.
  for (std::size_t i = 1; i < clip.frameCount(); ++i) {
    if (clip.sampleAt(i - 1) < 0 && clip.sampleAt(i) >= 0) ++crossings;
    peak = std::max(peak, std::abs(int(clip.sampleAt(i))));
  }
  // A tone rises through zero once per cycle, so crossings per second are its pitch; the 5% margin
  // covers a cycle cut off at either end.
  double hz = crossings / clip.lengthSeconds();
  EXPECT_NEAR(hz, kTinyOggToneHz, kTinyOggToneHz * 0.05);
  EXPECT_NEAR(peak, 12000, 3000);
}

TEST(OggDecoding, BrokenStreamsAreRejectedWithAReason) {
  using namespace outpost::testing;
  Bytes headerDamaged(kTinyOgg.begin(), kTinyOgg.end());
  // XOR with a value other than zero changes each of these twelve bytes, whatever it held.
  for (std::size_t i = 28; i < 40; ++i) headerDamaged.at(i) ^= 0x5A;  // the Vorbis id header
  // The last case is sound but stops early: a Vorbis stream needs its comment and setup headers
  // after the id header before any audio can be decoded.
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"capture pattern only", {'O', 'g', 'g', 'S'}},
      {"damaged id header", headerDamaged},
      {"first page only", Bytes(kTinyOgg.begin(), kTinyOgg.begin() + 58)},
  };
  for (const auto& [what, bytes] : cases) {
    auto result = AudioClipDecoder::decodeOggVorbis(bytes, what);
    EXPECT_FALSE(result) << what;
    EXPECT_FALSE(result.error.empty()) << what;
  }
}

TEST(ClipDecoding, TheFormatIsRecognisedFromTheBytes) {
  using namespace outpost::testing;
  Bytes wav = riff({chunk("fmt ", fmtBody(1, 1, 8000, 16)), chunk("data", pcm16({1}))});
  // The names carry no file extension, so the leading bytes are all that decode can go by.
  EXPECT_EQ(AudioClipDecoder::decode(wav, "w").clip->frameCount(), 1u);
  EXPECT_EQ(AudioClipDecoder::decode(kTinyOgg, "o").clip->sampleRate(), kTinyOggRate);
  Bytes text{'I', 'D', '3', 4, 0};
  auto unknown = AudioClipDecoder::decode(text, "mp3");
  EXPECT_FALSE(unknown);
  EXPECT_NE(unknown.error.find("not a WAV or OGG"), std::string::npos);
}

TEST(AudioClip, RefusesDataItCannotDescribe) {
  struct Case {
    int channels, rate;
    std::vector<std::int16_t> samples;
  };
  // The rows are no channels, too many channels, a rate below and one above the accepted range,
  // and three samples that do not divide into stereo frames.
  for (const Case& c : {Case{0, 8000, {}}, Case{3, 8000, {1, 2, 3}}, Case{1, 999, {1}},
                        Case{1, 400000, {1}}, Case{2, 8000, {1, 2, 3}}}) {
    EXPECT_THROW(AudioClip("bad", c.channels, c.rate, c.samples), std::invalid_argument)
        << c.channels << " channels at " << c.rate;
  }
  AudioClip stereo("ok", 2, 8000, {1, 2, 3, 4});
  // The arguments are frame, then channel: frame 1, channel 1 is the fourth sample of the
  // interleaved data. The two calls below each go one past the end of one argument.
  EXPECT_EQ(stereo.sampleAt(1, 1), 4);
  EXPECT_THROW(stereo.sampleAt(2, 0), std::out_of_range);
  EXPECT_THROW(stereo.sampleAt(0, 2), std::out_of_range);
}

}  // namespace
