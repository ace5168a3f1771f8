#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioTestRig.h"
#include "platform/engine/core/Log.h"

using namespace outpost;
using namespace outpost::testing;

namespace {

TEST(OpenAlAudioBackend, TheDefaultDevicePlaysOnTheNullDriver) {
  // OpenAL Soft reads its driver list once per process, so this only takes when it comes
  // first; otherwise the machine's own default is tried, and the test skips without one.
  setenv("ALSOFT_DRIVERS", "null", 1);
  LogSinks::get().takeCaptured();
  AudioSystem audio = AudioSystem::open(AudioOutput::Device);
  if (audio.backendName() != "openal") GTEST_SKIP() << "no OpenAL device opens here";
  auto lines = LogSinks::get().takeCaptured();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines.front().text.find("OpenAL"), std::string::npos) << lines.front().text;

  SoundVoiceSettings s;
  s.clip = toneClip(0.2);
  s.volume = 0.5f;
  SoundVoiceId v = audio.createVoice(s);
  audio.setMasterVolume(0.5f);
  audio.play(v);
  EXPECT_TRUE(audio.isPlaying(v));
  EXPECT_FLOAT_EQ(audio.effectiveGain(v), 0.25f);
  // The device plays on its own clock, so wait for it, with a generous bound.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (audio.isPlaying(v) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    audio.update(0.02);
  }
  EXPECT_FALSE(audio.isPlaying(v));
  EXPECT_EQ(audio.backend().channelCount(), 0u);
}

TEST(OpenAlAudioBackend, ADeviceThatDoesNotOpenFallsBackToSilenceWithOneInfoLine) {
  LogSinks::get().takeCaptured();
  AudioSystem audio = AudioSystem::open(AudioOutput::Device, "outpost-no-such-device");
  EXPECT_EQ(audio.backendName(), "silent");
  auto lines = LogSinks::get().takeCaptured();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines.front().level, LogLevel::Info);
  EXPECT_NE(lines.front().text.find("outpost-no-such-device"), std::string::npos);
  // The silent system still keeps time.
  SoundVoiceId v = audio.createVoice();
  audio.setClip(v, toneClip(0.5));
  audio.play(v);
  audio.update(0.6);
  EXPECT_FALSE(audio.isPlaying(v));
}

TEST(OpenAlAudioBackend, OnlyOneOpenAlOutputAtATime) {
  auto first = OpenAlAudioBackend::openLoopback(AudioRig::kLoopbackRate);
  if (!first.backend) GTEST_SKIP() << first.error;
  auto second = OpenAlAudioBackend::openLoopback(AudioRig::kLoopbackRate);
  EXPECT_EQ(second.backend, nullptr);
  EXPECT_FALSE(second.error.empty());
  first.backend.reset();
  auto third = OpenAlAudioBackend::openLoopback(AudioRig::kLoopbackRate);
  EXPECT_NE(third.backend, nullptr) << third.error;
}

// What a listener hears, measured on the loopback device's rendered output.
class OpenAlLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    rig_ = AudioRig::make(Output::OpenAlLoopback);
    if (!rig_) GTEST_SKIP() << "this OpenAL cannot open a loopback device";
  }
  AudioSystem& audio() { return rig_->audio(); }
  // A looping tone with the given settings, rendered a moment so gain ramps have settled.
  StereoLevel levelOf(SoundVoiceSettings s) {
    s.clip = toneClip(1.0);
    s.loop = true;
    SoundVoiceId v = audio().createVoice(s);
    audio().play(v);
    rig_->render(0.05);
    StereoLevel level = rig_->render(0.2);
    audio().destroyVoice(v);
    return level;
  }
  std::optional<AudioRig> rig_;
};

TEST_F(OpenAlLoopback, A3DVoiceIsHeardFromItsSideOfTheListener) {
  enum class Side { Left, Right, Both };
  struct Case {
    const char* what;
    Quat listener;
    Vec3 voice;
    float blend;
    Side heard;
  };
  const Case cases[] = {
      {"to the right", {}, {4, 0, 0}, 1, Side::Right},
      {"to the left", {}, {-4, 0, 0}, 1, Side::Left},
      {"straight ahead", {}, {0, 0, 4}, 1, Side::Both},
      {"behind", {}, {0, 0, -4}, 1, Side::Both},
      {"to the right in 2D", {}, {4, 0, 0}, 0, Side::Both},
      // Turned to face +x, the world's -z lies on the listener's right.
      {"on the right of a turned listener", Quat::euler(0, 90, 0), {0, 0, -4}, 1, Side::Right},
      {"ahead of a turned listener", Quat::euler(0, 90, 0), {4, 0, 0}, 1, Side::Both},
  };
  for (const Case& c : cases) {
    audio().setListener({{}, c.listener, {}});
    SoundVoiceSettings s;
    s.spatialBlend = c.blend;
    s.minDistance = 10;  // no roll-off in the way
    s.position = c.voice;
    StereoLevel l = levelOf(s);
    ASSERT_GT(l.left + l.right, 0.05) << c.what;
    switch (c.heard) {
      case Side::Right:
        EXPECT_GT(l.right, 2 * l.left) << c.what;
        break;
      case Side::Left:
        EXPECT_GT(l.left, 2 * l.right) << c.what;
        break;
      case Side::Both:
        EXPECT_NEAR(l.left / l.right, 1.0, 0.1) << c.what;
        break;
    }
  }
}

TEST_F(OpenAlLoopback, LoudnessFollowsVolumeMasterMuteAndRolloff) {
  SoundVoiceSettings base;
  const double full = levelOf(base).left;
  ASSERT_GT(full, 0.05);

  struct Case {
    const char* what;
    float volume, master;
    bool muted;
    float blend, distance;
    Rolloff rolloff;
    double expectedRatio;
  };
  const Case cases[] = {
      {"half volume", 0.5f, 1, false, 0, 0, Rolloff::Linear, 0.5},
      {"half master", 1, 0.5f, false, 0, 0, Rolloff::Linear, 0.5},
      {"both", 0.5f, 0.5f, false, 0, 0, Rolloff::Linear, 0.25},
      {"muted", 1, 1, true, 0, 0, Rolloff::Linear, 0},
      {"linear, halfway out", 1, 1, false, 1, 6, Rolloff::Linear, 0.5},
      {"linear, past max", 1, 1, false, 1, 12, Rolloff::Linear, 0},
      {"logarithmic, twice min", 1, 1, false, 1, 2, Rolloff::Logarithmic, 0.5},
  };
  for (const Case& c : cases) {
    audio().setMasterVolume(c.master);
    audio().setMuted(c.muted);
    SoundVoiceSettings s;
    s.volume = c.volume;
    s.spatialBlend = c.blend;
    s.rolloff = c.rolloff;
    s.minDistance = 1;
    s.maxDistance = 11;
    s.position = {0, 0, c.distance};  // ahead: both ears alike
    StereoLevel l = levelOf(s);
    // A sound ahead is spread over both ears, so compare it with the same sound at full gain.
    double reference = full;
    if (c.blend > 0) {
      audio().setMasterVolume(1);
      audio().setMuted(false);
      SoundVoiceSettings near = s;
      near.volume = 1;
      near.position = {0, 0, 1};
      reference = levelOf(near).left;
    }
    EXPECT_NEAR(l.left / reference, c.expectedRatio, 0.03) << c.what;
  }
}

}  // namespace
