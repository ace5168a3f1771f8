/*
 * Checks how a clip library turns names into sounds: names starting with synth: are synthesized,
 * others are read as files below an asset root, and a bad name gives null and a single logged
 * error. The fixture builds a scratch directory with a good file, a broken one and one outside the
 * root, then points its Resources at it. Tests load names through the library and judge the
 * returned pointer together with the captured log. That log is shared through LogSinks, so the
 * fixture drains it before a test starts, and counting errors drains it again.
 */
#include "platform/engine/audio/ClipLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/audio/ClipSynth.h"
#include "platform/engine/audio/WavEncoder.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"

namespace outpost {
namespace {

namespace fs = std::filesystem;

// A scratch asset root with a real sound in it, and a sound just outside it.
class ClipLibraryTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so library already exists when resources_ is
  // assigned at the end. File names resolve below the scratch root because library works from that
  // same resources_ object.
  ClipLibraryTest() {
    LogSinks::get().setEcho(false);
    LogSinks::get().takeCaptured();
    base_ = fs::temp_directory_path() /
            ("outpost-cliplibrary-" +
             std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The same seed and test name give the same path again, so files left by an interrupted run
    // are cleared before new ones are written.
    fs::remove_all(base_);
    fs::create_directories(base_ / "assets" / "sounds");
    AudioClipPtr tone = ClipSynth::beep(440, 0.3f, 0.5f, "tone");
    write(base_ / "assets" / "sounds" / "tone.wav", WavEncoder::encode(*tone));
    write(base_ / "outside.wav", WavEncoder::encode(*tone));
    // The file exists and starts like a WAV, so loading it fails at decoding and not at finding
    // the file, which sounds/missing.wav covers.
    std::string junk = "RIFF and then nothing a decoder could use";
    write(base_ / "assets" / "sounds" / "broken.wav", {junk.begin(), junk.end()});
    resources_ = Resources((base_ / "assets").string());
  }
  ~ClipLibraryTest() override {
    std::error_code ec;
    // The error_code overload reports failure without throwing; an exception leaving a destructor
    // would end the whole test program.
    fs::remove_all(base_, ec);
    LogSinks::get().setEcho(true);
  }

  static void write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // Error lines since the last call, and the last of them.
  int errors() {
    int n = 0;
    for (const LogLine& l : LogSinks::get().takeCaptured())
      if (l.level == LogLevel::Error || l.level == LogLevel::Warning) {
        // One error and one warning add up to 101, so a test expecting 1 or 0 fails on a stray
        // warning too.
        n += l.level == LogLevel::Error ? 1 : 100;  // a warning is the wrong level
        lastError = l.text;
      }
    return n;
  }
  std::string lastError;

  fs::path base_;
  Resources resources_;
  // Must stay declared after resources_, since members are built in declaration order and this
  // initializer uses it.
  ClipLibrary library{resources_};
};

TEST_F(ClipLibraryTest, SynthesizedNamesMakeTheirSounds) {
  struct Case {
    const char* name;
    double length;  // seconds; 0 = any length above 0
  } cases[] = {
      {"synth:beep:880:0.2", 0.2},
      {"synth:beep", 0.2},
      {"synth:beep:300:1.5:0.3", 1.5},
      {"synth:rifle", 0},
      {"synth:pistol:7", 0},
      {"synth:shotgun", 0},
      {"synth:sniper", 0},
      {"synth:footstep", 0},
      {"synth:footstep:3:0.9", 0},
      {"synth:reload", 0},
      {"synth:reload:3:2", 0},
      {"synth:explosion", 0},
      {"synth:taunt:3", 0},
      {"synth:alert:1", 0},
      {"synth:click", 0},
      {"synth:smg:2", 0.5},
      {"synth:revolver", 0.8},
      {"synth:carbine", 0.8},
      {"synth:machinegun", 0.7},
      {"synth:reload:shotgun", 2.05},
      {"synth:reload:sniper:2", 2.1},
      {"synth:step:sand", 0.3},
      {"synth:step:metal:3", 0.45},
      {"synth:impact:dust:2", 0.3},
      {"synth:impact:metal", 0.6},
      {"synth:impact:flesh:1", 0.16},
      {"synth:whoosh:1", 0.35},
      {"synth:button", 0.06},
      {"synth:wind", 8},
      {"synth:music:menu", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioClipPtr clip = library.load(c.name);
    ASSERT_NE(clip, nullptr);
    // The tolerance is one sample period, which allows for a length rounded to whole samples.
    if (c.length > 0)
      EXPECT_NEAR(clip->lengthSeconds(), c.length, 1.0 / ClipSynth::kSampleRate);
    else
      EXPECT_GT(clip->lengthSeconds(), 0);
    EXPECT_EQ(clip->name(), c.name);
  }
  EXPECT_EQ(errors(), 0);
  // Another seed is another take, not the same sound under a second name.
  AudioClipPtr a = library.load("synth:footstep:1"), b = library.load("synth:footstep:2");
  // This form of std::equal also returns false for different lengths, so two takes may differ in
  // length or in content.
  EXPECT_FALSE(std::equal(a->samples().begin(), a->samples().end(), b->samples().begin(),
                          b->samples().end()));
}

TEST_F(ClipLibraryTest, ABadNameGivesNothingAndOneErrorNamingWhoAskedHoweverOftenItIsAsked) {
  const char* bad[] = {
      "synth:laser",
      "synth:",
      "synth:beep:loud",
      "synth:beep:1:2:3:4",
      "synth:taunt:-1",
      "synth:click:1",
      "synth:beep:nan",
      "synth:rifle:1.5",
      "../outside.wav",
      "/etc/hostname",
      "sounds/../../outside.wav",
      "sounds/missing.wav",
      "sounds/broken.wav",
      "synth:step:snow",
      "synth:impact",
      "synth:music:battle",
      "synth:reload:bow",
      "synth:wind:1:2",
      "synth:step:sand:1:2",
  };
  for (const char* name : bad) {
    SCOPED_TRACE(name);
    EXPECT_EQ(library.load(name, "Level/Gate (SoundEmitter.clip)"), nullptr);
    // The log is drained after both loads, so a count of 1 shows that the repeat failed again
    // without logging again.
    EXPECT_EQ(library.load(name, "Level/Gate (SoundEmitter.clip)"), nullptr);
    EXPECT_EQ(errors(), 1);
    EXPECT_NE(lastError.find(name), std::string::npos) << lastError;
    EXPECT_NE(lastError.find("asked for by Level/Gate (SoundEmitter.clip)"), std::string::npos)
        << lastError;
  }
}

TEST_F(ClipLibraryTest, APathOutsideTheAssetRootIsRefusedEvenWhenTheFileExists) {
  // Without this check, a null clip could just mean that the file was never written.
  ASSERT_TRUE(fs::exists(base_ / "outside.wav"));
  EXPECT_EQ(library.load("../outside.wav"), nullptr);
  auto lines = LogSinks::get().takeCaptured();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines.front().text.find("leaves the asset root"), std::string::npos);
}

TEST_F(ClipLibraryTest, SoundFilesBelowTheRootLoadOnceAndAreShared) {
  AudioClipPtr first = library.load("sounds/tone.wav");
  ASSERT_NE(first, nullptr);
  EXPECT_NEAR(first->lengthSeconds(), 0.3, 1.0 / ClipSynth::kSampleRate);
  EXPECT_NEAR(library.lengthOf("sounds/tone.wav"), 0.3, 1.0 / ClipSynth::kSampleRate);
  EXPECT_EQ(library.load("sounds/tone.wav"), first) << "the same clip, not a second copy";
  EXPECT_EQ(library.load("synth:click"), library.load("synth:click"));
  EXPECT_EQ(library.lengthOf("sounds/missing.wav"), 0);
  EXPECT_EQ(library.load(""), nullptr);

  library.clear();
  // While first keeps the old clip alive, its address cannot be reused, so a different pointer
  // really means a new clip.
  AudioClipPtr again = library.load("sounds/tone.wav");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, first) << "cleared: read afresh";
}

}  // namespace
}  // namespace outpost
