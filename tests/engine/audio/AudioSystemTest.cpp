/*
 * Checks how AudioSystem plays clips and one-shots on voices, works out gain, limits settings and
 * treats bad voice ids. The TEST_P tests run once per output on an AudioRig, where advance() lets
 * playback time pass, and look at the result through the voice's id. The backend's channel count
 * shows whether sounds that ended or were stopped gave their channels back. The plain tests open a
 * silent system directly. Log lines are captured for all tests together, so those that count them
 * empty the capture first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/audio/AudioTestRig.h"
#include "platform/engine/core/Log.h"

using namespace outpost;
using namespace outpost::testing;

namespace {

// Counts just the Error level, so other captured lines do not disturb a test that expects no
// errors.
std::size_t errorLines(const std::vector<LogLine>& lines) {
  return std::size_t(std::count_if(lines.begin(), lines.end(),
                                   [](const LogLine& l) { return l.level == LogLevel::Error; }));
}

// The same behaviour on every output: the silent backend's clock and the OpenAL device's.
class AudioOnEveryOutput : public ::testing::TestWithParam<Output> {
 protected:
  void SetUp() override {
    rig_ = AudioRig::make(GetParam());
    // make() gives an empty optional when the output cannot be opened. Skipping in SetUp also
    // keeps the test body from running, which would otherwise dereference the empty rig_.
    if (!rig_) GTEST_SKIP() << "this OpenAL cannot open a loopback device";
    // Drops whatever earlier tests and the opening of the output logged, so a test sees its own
    // lines.
    LogSinks::get().takeCaptured();
  }
  AudioSystem& audio() { return rig_->audio(); }
  void advance(double seconds) { rig_->advance(seconds); }
  // Everything but the clip keeps its default. A null clip is allowed and gives a voice that can
  // still play one-shots.
  SoundVoiceId voiceWith(AudioClipPtr clip) {
    SoundVoiceSettings s;
    s.clip = std::move(clip);
    return audio().createVoice(s);
  }

  // Optional because the output is known only in SetUp and may fail to open. Each test gets a rig
  // of its own, so volumes and voices do not carry over.
  std::optional<AudioRig> rig_;
};

INSTANTIATE_TEST_SUITE_P(Outputs, AudioOnEveryOutput,
                         ::testing::Values(Output::Silent, Output::OpenAlLoopback),
                         [](const auto& info) { return outputName(info.param); });

TEST_P(AudioOnEveryOutput, AClipPlaysForItsLengthOverPitchAndLoopsWhenAsked) {
  struct Case {
    float pitch;
    bool loop;
    double stillPlayingAt, stoppedAt;  // seconds; stoppedAt < 0: still playing then too
  };
  // The 0.5 s clip lasts 0.25 s at pitch 2 and 1 s at pitch 0.5, and each pair of times lies on
  // either side of that end. The looping row is checked at 1.7 s, after three full passes.
  const Case cases[] = {
      {1.0f, false, 0.4, 0.6},
      {2.0f, false, 0.2, 0.3},
      {0.5f, false, 0.9, 1.1},
      {1.0f, true, 1.7, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch << (c.loop ? " looping" : ""));
    SoundVoiceId v = voiceWith(toneClip(0.5));
    audio().setPitch(v, c.pitch);
    audio().setLoop(v, c.loop);
    EXPECT_FALSE(audio().isPlaying(v));
    audio().play(v);
    EXPECT_TRUE(audio().isPlaying(v));
    advance(c.stillPlayingAt);
    EXPECT_TRUE(audio().isPlaying(v));
    if (c.stoppedAt >= 0) {
      // Both times are measured from play(), so only the difference is still to be advanced.
      advance(c.stoppedAt - c.stillPlayingAt);
      EXPECT_FALSE(audio().isPlaying(v));
      EXPECT_EQ(audio().playbackTime(v), 0);
    }
    audio().destroyVoice(v);
  }
  // Covers the looping voice too, which was still playing when it was destroyed.
  EXPECT_EQ(audio().backend().channelCount(), 0u);
}

TEST_P(AudioOnEveryOutput, PlaybackTimeRunsAtPitchAndWrapsWhenLooping) {
  SoundVoiceId v = voiceWith(toneClip(1.0));
  audio().setPitch(v, 2);
  audio().setLoop(v, true);
  audio().play(v);
  // 0.2 s at pitch 2 is 0.4 s into the clip. After 0.6 s in all it is 1.2 s, which wraps in the 1
  // s clip to 0.2.
  advance(0.2);
  EXPECT_NEAR(audio().playbackTime(v), 0.4, 0.03);
  advance(0.4);
  EXPECT_NEAR(audio().playbackTime(v), 0.2, 0.03);
}

TEST_P(AudioOnEveryOutput, StopEndsTheClipAndItsOneShotsAtOnce) {
  SoundVoiceId v = voiceWith(toneClip(1.0));
  audio().play(v);
  audio().playOnce(v, toneClip(1.0));
  advance(0.1);
  audio().stop(v);
  EXPECT_FALSE(audio().isPlaying(v));
  EXPECT_EQ(audio().oneShotsPlaying(v), 0);
  // Counted without advancing time first, so stop() itself has to release both channels.
  EXPECT_EQ(audio().backend().channelCount(), 0u);
  audio().play(v);  // the voice itself survives a stop
  EXPECT_TRUE(audio().isPlaying(v));
}

TEST_P(AudioOnEveryOutput, PlayAgainRestartsFromTheBeginning) {
  SoundVoiceId v = voiceWith(toneClip(0.5));
  audio().play(v);
  advance(0.4);
  audio().play(v);
  // Had the second play() not restarted the clip, it would have ended by now, at 0.7 s of its 0.5
  // s. The single channel shows that the first run was replaced, not left sounding beside the new
  // one.
  advance(0.3);
  EXPECT_TRUE(audio().isPlaying(v));
  EXPECT_EQ(audio().backend().channelCount(), 1u);
}

TEST_P(AudioOnEveryOutput, OneShotsOverlapEachOtherAndTheClipAndEndByThemselves) {
  SoundVoiceId v = voiceWith(toneClip(2.0));
  AudioClipPtr shot = toneClip(0.5);
  // The first shot lasts from 0 to 0.5 s, the second from 0.2 to 0.7 s and the clip from 0.2 to
  // 2.2 s. The checks come at 0.3, 0.6 and 0.8 s, when two, one and no shots are left.
  audio().playOnce(v, shot);
  advance(0.2);
  audio().playOnce(v, shot, 0.5f);
  audio().play(v);
  advance(0.1);
  EXPECT_EQ(audio().oneShotsPlaying(v), 2);
  EXPECT_TRUE(audio().isPlaying(v));  // the clip, not the one-shots
  advance(0.3);                       // the first shot has ended
  EXPECT_EQ(audio().oneShotsPlaying(v), 1);
  advance(0.2);
  EXPECT_EQ(audio().oneShotsPlaying(v), 0);
  EXPECT_TRUE(audio().isPlaying(v));
  EXPECT_EQ(audio().backend().channelCount(), 1u);  // finished shots gave their channels back
}

TEST_P(AudioOnEveryOutput, OneShotsDoNotCountAsPlaying) {
  // The voice has no clip of its own, so isPlaying() could be true only by counting the one-shot.
  SoundVoiceId v = voiceWith(nullptr);
  audio().playOnce(v, toneClip(0.5));
  EXPECT_EQ(audio().oneShotsPlaying(v), 1);
  EXPECT_FALSE(audio().isPlaying(v));
}

TEST_P(AudioOnEveryOutput, EffectiveGainIsVolumeTimesMasterAndMuteSilencesWithoutForgetting) {
  SoundVoiceId v = voiceWith(toneClip(1.0));
  audio().setLoop(v, true);
  audio().setVolume(v, 0.5f);
  audio().setMasterVolume(0.4f);
  audio().play(v);
  EXPECT_FLOAT_EQ(audio().masterVolume(), 0.4f);
  EXPECT_FLOAT_EQ(audio().listenerGain(), 0.4f);
  // 0.5 of the voice times 0.4 of the master.
  EXPECT_FLOAT_EQ(audio().effectiveGain(v), 0.2f);

  // Muting must not overwrite the master volume, or unmuting could not bring back the gain of 0.2.
  audio().setMuted(true);
  EXPECT_TRUE(audio().muted());
  EXPECT_FLOAT_EQ(audio().masterVolume(), 0.4f);
  EXPECT_EQ(audio().effectiveGain(v), 0);
  audio().setMuted(false);
  EXPECT_FLOAT_EQ(audio().effectiveGain(v), 0.2f);

  struct Case {
    float asked, kept;
  };
  // The rows build on each other: NaN is ignored, so the 0.7 from the row before must still be
  // there.
  for (Case c : {Case{1.5f, 1}, Case{-1, 0}, Case{0.7f, 0.7f},
                 Case{std::numeric_limits<float>::quiet_NaN(), 0.7f}}) {
    audio().setMasterVolume(c.asked);
    EXPECT_FLOAT_EQ(audio().masterVolume(), c.kept) << "asked " << c.asked;
    EXPECT_FLOAT_EQ(audio().listenerGain(), c.kept) << "asked " << c.asked;
  }
}

TEST_P(AudioOnEveryOutput, A3DVoiceFollowsTheListenerWhilePlaying) {
  SoundVoiceSettings s;
  s.clip = toneClip(1.0);
  s.loop = true;
  s.spatialBlend = 1;
  s.rolloff = Rolloff::Linear;
  s.minDistance = 1;
  s.maxDistance = 11;
  s.position = {6, 0, 0};
  SoundVoiceId v = audio().createVoice(s);
  audio().play(v);
  // The listener is still at the origin, 6 away. Linear rolloff between 1 and 11 gives 1 - (6 - 1)
  // / (11 - 1) = 0.5.
  EXPECT_NEAR(audio().effectiveGain(v), 0.5f, 1e-5f);
  audio().setListener({{6, 0, 0}, {}, {}});
  // At distance 0, inside the minimum distance, the gain stays at 1 and does not rise above it.
  EXPECT_NEAR(audio().effectiveGain(v), 1.0f, 1e-5f);
  audio().setPosition(v, {6, 0, 20});
  // The distance is now 20, beyond the maximum of 11, where linear rolloff has reached zero.
  EXPECT_EQ(audio().effectiveGain(v), 0);
}

TEST_P(AudioOnEveryOutput, PlaybackTimeSetBeforePlayIsWherePlayStarts) {
  SoundVoiceId v = voiceWith(toneClip(1.0));
  audio().setPlaybackTime(v, 0.8);
  audio().play(v);
  EXPECT_NEAR(audio().playbackTime(v), 0.8, 0.01);
  // 0.8 + 0.3 passes the end of the 1 s clip. If the next play() used the offset again, it would
  // have ended by its own check too.
  advance(0.3);
  EXPECT_FALSE(audio().isPlaying(v));
  audio().play(v);  // the offset was for one play only
  advance(0.3);
  EXPECT_TRUE(audio().isPlaying(v));
}

TEST_P(AudioOnEveryOutput, PlaybackTimeSetWhilePlayingJumpsAndStaysInsideTheClip) {
  SoundVoiceId v = voiceWith(toneClip(1.0));
  audio().play(v);
  audio().setPlaybackTime(v, 0.9);
  // Starting from 0.9, the clip has 0.1 s left; without the jump it would still be playing after
  // this step.
  advance(0.2);
  EXPECT_FALSE(audio().isPlaying(v));
  audio().play(v);
  // A time past the end is not an error: the position is pulled into the clip, so playback ends
  // almost at once and no error line is logged.
  audio().setPlaybackTime(v, 5.0);
  advance(0.05);
  EXPECT_FALSE(audio().isPlaying(v));
  EXPECT_EQ(errorLines(LogSinks::get().takeCaptured()), 0u);
}

TEST_P(AudioOnEveryOutput, ANewClipStopsTheOldOneButNotTheOneShots) {
  SoundVoiceId v = voiceWith(toneClip(1.0));
  audio().play(v);
  audio().playOnce(v, toneClip(1.0));
  audio().setClip(v, toneClip(1.0));
  EXPECT_FALSE(audio().isPlaying(v));
  // The one-shot has a clip of its own, so changing the voice's clip must not cut it off.
  EXPECT_EQ(audio().oneShotsPlaying(v), 1);
}

TEST_P(AudioOnEveryOutput, NothingToPlayIsQuietlyNothing) {
  SoundVoiceId v = voiceWith(nullptr);
  // Tries both kinds of nothing, a null clip and a clip with no frames. None of the calls may take
  // a channel or log an error, so callers need not check for a missing sound first.
  audio().play(v);
  audio().playOnce(v, nullptr);
  audio().playOnce(v, AudioClip::make("empty", 1, 8000, {}));
  audio().setClip(v, AudioClip::make("empty", 1, 8000, {}));
  audio().play(v);
  audio().playAt(nullptr, {});
  EXPECT_FALSE(audio().isPlaying(v));
  EXPECT_EQ(audio().backend().channelCount(), 0u);
  EXPECT_EQ(errorLines(LogSinks::get().takeCaptured()), 0u);
}

TEST_P(AudioOnEveryOutput, PlayAtOwnsItsVoiceUntilTheClipEnds) {
  // The test keeps no id for this voice, so it cannot destroy it; the system has to remove the
  // voice itself once the 0.3 s clip is over.
  audio().playAt(toneClip(0.3), {3, 0, 0}, 0.8f);
  EXPECT_EQ(audio().voiceCount(), 1u);
  EXPECT_EQ(audio().backend().channelCount(), 1u);
  advance(0.4);
  EXPECT_EQ(audio().voiceCount(), 0u);
  EXPECT_EQ(audio().backend().channelCount(), 0u);
  // Its slot goes to the next voice without confusing the two.
  SoundVoiceId v = voiceWith(toneClip(0.3));
  EXPECT_TRUE(audio().isValid(v));
}

TEST_P(AudioOnEveryOutput, DestroyingAVoiceEndsEverythingItPlays) {
  SoundVoiceId v = voiceWith(toneClip(1.0));
  audio().play(v);
  audio().playOnce(v, toneClip(1.0));
  audio().destroyVoice(v);
  EXPECT_FALSE(audio().isValid(v));
  EXPECT_EQ(audio().voiceCount(), 0u);
  // The clip and the one-shot each held a channel, and both must go with the voice.
  EXPECT_EQ(audio().backend().channelCount(), 0u);
}

TEST(AudioSystem, SettingsArePulledIntoTheirLimits) {
  AudioSystem audio = AudioSystem::open(AudioOutput::Silent);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The cases share this one voice and run in order. "Keeps the last" refers to what the row
  // before left, such as volume 1 for the NaN row, so the rows cannot be reordered freely.
  SoundVoiceId v = audio.createVoice();
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<float(const SoundVoiceSettings&)> read;
    float expected;
  };
  // For the distances, a maximum of 2 is raised to the minimum of 4, so the range never turns
  // around. The position row reads z: a NaN in x alone must refuse the whole vector, leaving 3
  // where a partial write would leave 0.
  const Case cases[] = {
      {"volume above 1", [&] { audio.setVolume(v, 2); }, [](auto& s) { return s.volume; }, 1},
      {"volume NaN keeps the last", [&] { audio.setVolume(v, nan); },
       [](auto& s) { return s.volume; }, 1},
      {"negative volume", [&] { audio.setVolume(v, -1); }, [](auto& s) { return s.volume; }, 0},
      {"pitch 0", [&] { audio.setPitch(v, 0); }, [](auto& s) { return s.pitch; },
       SoundVoiceSettings::kMinPitch},
      {"pitch infinite keeps the last", [&] { audio.setPitch(v, INFINITY); },
       [](auto& s) { return s.pitch; }, SoundVoiceSettings::kMinPitch},
      {"blend above 1", [&] { audio.setSpatialBlend(v, 3); },
       [](auto& s) { return s.spatialBlend; }, 1},
      {"negative min distance", [&] { audio.setMinDistance(v, -5); },
       [](auto& s) { return s.minDistance; }, SoundVoiceSettings::kMinDistanceLimit},
      {"max distance under min",
       [&] {
         audio.setMinDistance(v, 4);
         audio.setMaxDistance(v, 2);
       },
       [](auto& s) { return s.maxDistance; }, 4},
      {"doppler above its limit", [&] { audio.setDopplerLevel(v, 9); },
       [](auto& s) { return s.dopplerLevel; }, SoundVoiceSettings::kMaxDopplerLevel},
      {"position NaN keeps the last",
       [&] {
         audio.setPosition(v, {1, 2, 3});
         audio.setPosition(v, {nan, 0, 0});
       },
       [](auto& s) { return s.position.z; }, 3},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_FLOAT_EQ(c.read(audio.settings(v)), c.expected) << c.what;
  }
}

TEST(AudioSystem, BypassFlagsAndRolloffAreKeptForTheVoice) {
  AudioSystem audio = AudioSystem::open(AudioOutput::Silent);
  SoundVoiceId v = audio.createVoice();
  audio.setBypassEffects(v, true);
  audio.setBypassReverbZones(v, true);
  audio.setRolloff(v, Rolloff::Linear);
  SoundVoiceSettings s = audio.settings(v);
  EXPECT_TRUE(s.bypassEffects);
  // The one flag that was not set, which shows that the setters do not write to each other's flag.
  EXPECT_FALSE(s.bypassListenerEffects);
  EXPECT_TRUE(s.bypassReverbZones);
  EXPECT_EQ(s.rolloff, Rolloff::Linear);
}

TEST(AudioSystem, BadVoiceIdsEndTheCallWithOneErrorLine) {
  AudioSystem audio = AudioSystem::open(AudioOutput::Silent);
  AudioClipPtr clip = toneClip(0.5);
  SoundVoiceId destroyed = audio.createVoice();
  audio.destroyVoice(destroyed);
  SoundVoiceId reuser = audio.createVoice();  // takes the destroyed voice's slot
  // Differs from the volume of 1 that the table below tries to set, so a stale id that reached
  // this voice would be noticed.
  audio.setVolume(reuser, 0.25f);
  // The test depends on the slot being reused: only then does the old id point at a live voice
  // that it must not reach.
  ASSERT_EQ(reuser.slot, destroyed.slot);

  // An id that was never assigned, one whose voice is gone but whose slot is in use again, and one
  // with a slot this system has not given out.
  const SoundVoiceId badIds[] = {SoundVoiceId{}, destroyed, SoundVoiceId{57, 1}};
  // Each entry makes one call with the bad id. Calls that return something must give a neutral
  // value: no clip, false or 0.
  const std::pair<const char*, std::function<void(SoundVoiceId)>> calls[] = {
      {"destroyVoice", [&](SoundVoiceId id) { audio.destroyVoice(id); }},
      {"configure", [&](SoundVoiceId id) { audio.configure(id, {}); }},
      {"settings", [&](SoundVoiceId id) { EXPECT_EQ(audio.settings(id).clip, nullptr); }},
      {"setClip", [&](SoundVoiceId id) { audio.setClip(id, clip); }},
      {"setVolume", [&](SoundVoiceId id) { audio.setVolume(id, 1); }},
      {"setPosition",
       [&](SoundVoiceId id) {
         audio.setPosition(id, {1, 1, 1});
       }},
      {"play", [&](SoundVoiceId id) { audio.play(id); }},
      {"playOnce", [&](SoundVoiceId id) { audio.playOnce(id, clip); }},
      {"stop", [&](SoundVoiceId id) { audio.stop(id); }},
      {"isPlaying", [&](SoundVoiceId id) { EXPECT_FALSE(audio.isPlaying(id)); }},
      {"oneShotsPlaying", [&](SoundVoiceId id) { EXPECT_EQ(audio.oneShotsPlaying(id), 0); }},
      {"playbackTime", [&](SoundVoiceId id) { EXPECT_EQ(audio.playbackTime(id), 0); }},
      {"setPlaybackTime", [&](SoundVoiceId id) { audio.setPlaybackTime(id, 0.1); }},
      {"effectiveGain", [&](SoundVoiceId id) { EXPECT_EQ(audio.effectiveGain(id), 0); }},
  };
  LogSinks::get().takeCaptured();
  for (SoundVoiceId id : badIds) {
    for (const auto& [name, call] : calls) {
      call(id);
      // Draining the capture after each call ties the error line to that call, so one that logs
      // twice or not at all is found by name.
      auto lines = LogSinks::get().takeCaptured();
      ASSERT_EQ(errorLines(lines), 1u) << name << " on slot " << id.slot;
      // The error has to name the method that was called. The assertion above guarantees that
      // there is a last line to read.
      EXPECT_NE(lines.back().text.find(name), std::string::npos) << lines.back().text;
    }
  }
  // After all the bad calls, among them a destroy and a play through the stale id, the voice in
  // the reused slot is still valid, silent and at its own volume.
  EXPECT_TRUE(audio.isValid(reuser));
  EXPECT_FLOAT_EQ(audio.settings(reuser).volume, 0.25f);
  EXPECT_FALSE(audio.isPlaying(reuser));
  EXPECT_EQ(audio.backend().channelCount(), 0u);
}

TEST(AudioSystem, ForcedSilentNeverTouchesADevice) {
  LogSinks::get().takeCaptured();
  AudioSystem audio = AudioSystem::open(AudioOutput::Silent);
  EXPECT_EQ(audio.backendName(), "silent");
  // No line of any level is expected, so a warning about falling back from a device would fail
  // here.
  EXPECT_TRUE(LogSinks::get().takeCaptured().empty());
}

}  // namespace
