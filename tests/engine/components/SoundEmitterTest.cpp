/*
 * Checks sound emitters from the game's side: how long they play, how loud they are, where they
 * are heard from and what they log. The fixture installs an AudioWorld into the test world, and
 * tests set fields on an emitter, play it and step frames. They then read the result from the
 * emitter or from the settings of its voice in the underlying audio system. Field changes and node
 * movement reach the voice during a frame step, so tests step at least one frame before checking
 * them. Times are in game time, so the time scale affects them.
 */
#include "platform/engine/audio/SoundEmitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components/ComponentTestKit.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioWorld.h"
#include "platform/engine/core/World.h"
#include "platform/engine/render/SceneCamera.h"
#include "support/EngineFixture.h"

namespace outpost {
namespace {

using testing::FrameHook;
using testing::getField;
using testing::setField;

// "synth:beep:440:0.5" is 11025 samples at 22050 Hz: exactly half a second.
constexpr const char* kHalfSecond = "synth:beep:440:0.5";
// Must match the duration written in the clip name above, since expected end times are computed
// from it.
constexpr double kHalfSecondLength = 0.5;

class SoundEmitterTest : public testing::EngineFixture {
 protected:
  // The world belongs to the base fixture and so exists before this initializer runs. The member
  // is a reference to the AudioWorld that install returns.
  SoundEmitterTest() : audio(AudioWorld::install(world)) {}

  // The clip is set after the component is added, and nothing sounds until a test calls Play.
  SoundEmitter& emitterAt(Vec3 position, const std::string& clip = kHalfSecond) {
    SceneObject& o = world.createObject("Speaker");
    o.node().setPosition(position);
    auto* e = o.addComponent<SoundEmitter>();
    e->clip = clip;
    return *e;
  }

  SceneObject& mainCamera(Vec3 position) {
    SceneObject& o = world.createObject("Camera");
    // The tag marks this as the main camera, whose position serves as the ears while no listener
    // is active.
    o.setTag(SceneCamera::kMainTag);
    o.node().setPosition(position);
    o.addComponent<SceneCamera>();
    return o;
  }

  AudioWorld& audio;
};

struct Sample {
  double sinceStart;  // seconds of game time since the frame that played the sound
  bool playing;
};

// Plays the emitter from a component's frame step, as game code does, and then notes each frame
// how long ago that was and whether the sound still plays.
std::vector<Sample> playAndWatch(World& world, SoundEmitter& emitter, int frames, float dt) {
  std::vector<Sample> samples;
  // A negative start means not yet played. The first frame plays the sound and records no sample,
  // so stepping 30 frames gives 29 samples.
  double start = -1;
  auto* hook = world.createObject("Watcher").addComponent<FrameHook>();
  hook->each = [&] {
    if (start < 0) {
      emitter.Play();
      start = world.time().now;
      return;
    }
    samples.push_back({world.time().now - start, emitter.isPlaying()});
  };
  world.stepFrames(frames, dt);
  // The hook object stays in the world after this function returns, and its lambda refers to
  // locals here. Left in place, it would touch dead variables at the next step.
  hook->each = nullptr;
  return samples;
}

TEST_F(SoundEmitterTest, ASoundPlaysForItsLengthOverPitchInGameTime) {
  struct Case {
    float pitch;
    float timeScale;
    double expectedLength;  // seconds of game time
  } cases[] = {
      {1, 1, kHalfSecondLength},
      {2, 1, kHalfSecondLength / 2},
      {0.5f, 1, kHalfSecondLength * 2},
      // Slow motion: game time runs at half speed, and the sound is measured in game time.
      {1, 0.5f, kHalfSecondLength},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch << ", time scale " << c.timeScale);
    // The scale stays on the world between cases, so it is set again for each one.
    world.setTimeScale(c.timeScale);
    SoundEmitter& e = emitterAt({});
    e.pitch = c.pitch;
    // Game time that passes per frame. With kDt at 0.025, the slow motion case has dt 0.0125, so
    // half a second needs about 40 frames plus the 10 that look past the end.
    float dt = kDt * c.timeScale;
    auto samples = playAndWatch(world, e, int(c.expectedLength / dt) + 10, kDt);
    ASSERT_FALSE(samples.empty());
    for (const Sample& s : samples) {
      // Half a frame either side of the end, so that rounding cannot decide; a sound ending a
      // frame early or late still fails.
      if (s.sinceStart < c.expectedLength - dt / 2) {
        EXPECT_TRUE(s.playing) << s.sinceStart;
      } else if (s.sinceStart > c.expectedLength + dt / 2) {
        EXPECT_FALSE(s.playing) << s.sinceStart;
      }
    }
  }
}

TEST_F(SoundEmitterTest, PauseHoldsASoundWhereItIsAndResumeFinishesIt) {
  SoundEmitter& e = emitterAt({});
  e.Play();
  runFor(0.2);
  double held = e.playbackTime();
  // Playback may be off by up to a frame, so the tests below count from this measured value and
  // not from 0.2.
  EXPECT_NEAR(held, 0.2, kDt);

  world.setTimeScale(0);
  // Three seconds is six times the clip's length, so the sound would have ended long ago if the
  // pause did not hold it.
  runFor(3);
  EXPECT_TRUE(e.isPlaying());
  EXPECT_DOUBLE_EQ(e.playbackTime(), held);

  world.setTimeScale(1);
  // With about 0.2 already played and kDt at 0.025, this runs about 0.25 and stops two frames
  // short of the end. The three frames after it cross the end.
  runFor(kHalfSecondLength - held - 2 * kDt);
  EXPECT_TRUE(e.isPlaying());
  runFor(3 * kDt);
  EXPECT_FALSE(e.isPlaying());
}

TEST_F(SoundEmitterTest, ALoopingSoundPlaysUntilStoppedAndStopEndsItsOneShotsToo) {
  SoundEmitter& e = emitterAt({});
  e.loop = true;
  e.Play();
  e.PlayOnce("synth:explosion");
  // Three times the length of the looping clip, so still playing proves the loop. The explosion
  // must outlast this as well for its one-shot to be counted below.
  runFor(1.5);
  EXPECT_TRUE(e.isPlaying());
  EXPECT_EQ(audio.audio().oneShotsPlaying(e.voice()), 1);
  e.Stop();
  EXPECT_FALSE(e.isPlaying());
  EXPECT_EQ(audio.audio().oneShotsPlaying(e.voice()), 0);
}

TEST_F(SoundEmitterTest, OneShotsLayerWithoutCountingAsPlayingAndAnEmptyNamePlaysNothing) {
  SoundEmitter& e = emitterAt({}, "");
  e.PlayOnce(kHalfSecond);
  // Calls the method by its registered name, which must add a layer just as the direct call does.
  ASSERT_TRUE(e.call("PlayOnce", Value(kHalfSecond)));
  e.PlayOnce("");
  // Two of the three calls count, since the empty name adds nothing. The emitter's own clip never
  // started, so isPlaying stays false.
  EXPECT_EQ(audio.audio().oneShotsPlaying(e.voice()), 2);
  EXPECT_FALSE(e.isPlaying());
  runFor(kHalfSecondLength + 2 * kDt);
  EXPECT_EQ(audio.audio().oneShotsPlaying(e.voice()), 0);
  EXPECT_EQ(countLog(LogLevel::Warning), 0);
}

TEST_F(SoundEmitterTest, MasterVolumeScalesWhatIsHeardAndTheListenerCarriesItForTheConsole) {
  SoundEmitter& e = emitterAt({});
  e.volume = 0.5f;
  e.loop = true;
  e.Play();
  frames(1);
  EXPECT_FLOAT_EQ(e.effectiveGain(), 0.5f);

  audio.setMasterVolume(0.4f);
  EXPECT_FLOAT_EQ(audio.masterVolume(), 0.4f);
  // The gain is 0.5 * 0.4 = 0.2, and it changes at once, with no frame stepped in between.
  EXPECT_FLOAT_EQ(e.effectiveGain(), 0.2f);

  auto* listener = world.createObject("Ears").addComponent<AudioListener>();
  // The listener was added after the volume was set and still reads 0.4, so its field passes the
  // AudioWorld's value through and holds no default of its own.
  EXPECT_FLOAT_EQ(float(getField(*listener, "masterVolume").asFloat()), 0.4f);
  setField(*listener, "masterVolume", Value(3.0));
  EXPECT_FLOAT_EQ(audio.masterVolume(), 1.0f) << "the volume is held to 0..1";
  // With the master volume held at 1, the gain is back to the emitter's own 0.5; an unlimited 3.0
  // would have given 1.5.
  EXPECT_FLOAT_EQ(e.effectiveGain(), 0.5f);
}

TEST_F(SoundEmitterTest, PositionalSoundFollowsItsNodeAndTheEarsFollowTheMainCameraOrAListener) {
  SceneObject& camera = mainCamera({0, 0, 0});
  SoundEmitter& e = emitterAt({5.5f, 0, 0});
  e.spatialBlend = 1;
  e.rolloff = Rolloff::Linear;
  e.minDistance = 1;
  e.maxDistance = 10;
  e.loop = true;
  e.Play();
  frames(1);
  // Linear roll-off: 1 - (distance - min) / (max - min).
  EXPECT_NEAR(e.effectiveGain(), 0.5f, 1e-5f);

  e.node().setPosition({10, 0, 0});
  frames(1);
  // The distance now equals maxDistance, where linear roll-off reaches zero.
  EXPECT_NEAR(e.effectiveGain(), 0.0f, 1e-5f);

  camera.node().setPosition({5.5f, 0, 0});
  frames(1);
  // The camera moved to 5.5 and the emitter is at 10, so the distance is 4.5 and the gain is 1 -
  // 3.5 / 9, about 0.61.
  EXPECT_NEAR(e.effectiveGain(), 1 - 3.5f / 9, 1e-5f);

  SceneObject& ears = world.createObject("Ears");
  ears.node().setPosition({10, 0, 0});
  ears.addComponent<AudioListener>();
  frames(1);
  // The listener stands on the emitter, and a distance below minDistance gives full gain.
  EXPECT_NEAR(e.effectiveGain(), 1.0f, 1e-5f) << "a listener wins over the main camera";

  ears.setActive(false);
  frames(1);
  EXPECT_NEAR(e.effectiveGain(), 1 - 3.5f / 9, 1e-5f) << "back to the camera";
}

TEST_F(SoundEmitterTest, MotionIsMeasuredForDopplerButAJumpIsNot) {
  SoundEmitter& e = emitterAt({0, 0, 0});
  // With kDt at 0.025, this is 0.25 along x per frame.
  Vec3 step{10 * kDt, 0, 0};  // 10 m/s along x
  auto* mover = e.object().addComponent<FrameHook>();
  mover->each = [&] { e.node().setPosition(e.node().position() + step); };
  frames(5);
  // Velocity is not set by the test; it is worked out from the node's movement between frames.
  EXPECT_NEAR(distance(audio.audio().settings(e.voice()).velocity, {10, 0, 0}), 0, 1e-3f);

  mover->each = [&] { e.node().setPosition(e.node().position() + Vec3{50, 0, 0}); };
  // A move of 50 in 0.025 seconds is 2000 per second, which is treated as a jump and gives zero
  // velocity, not a huge Doppler shift.
  frames(1);
  EXPECT_EQ(audio.audio().settings(e.voice()).velocity, Vec3{}) << "2000 m/s is a teleport";

  mover->each = [&] { e.node().setPosition(e.node().position() + step); };
  world.setTimeScale(0);
  // The node still moves 0.25 in this frame while no game time passes, so the speed must come out
  // as zero and not as a division by zero.
  frames(1);
  EXPECT_EQ(audio.audio().settings(e.voice()).velocity, Vec3{}) << "no time, no speed";
}

TEST_F(SoundEmitterTest, PlayOnWakeFollowsActivationAndDeactivationStops) {
  SceneObject& holder = world.createObject("Holder");
  // The parent is inactive while the emitter is set up, so the fields are already filled in when
  // activation wakes it.
  holder.setActive(false);
  SceneObject& o = world.createObject("Alarm", &holder);
  auto* e = o.addComponent<SoundEmitter>();
  e->clip = kHalfSecond;
  e->loop = true;
  e->playOnWake = true;
  EXPECT_FALSE(e->isPlaying());

  holder.setActive(true);
  // Sound starts and stops inside setActive itself, with no frame step needed.
  EXPECT_TRUE(e->isPlaying());
  holder.setActive(false);
  EXPECT_FALSE(e->isPlaying());
  e->setEnabled(false);
  holder.setActive(true);
  EXPECT_FALSE(e->isPlaying()) << "a disabled emitter does not wake into sound";
  e->setEnabled(true);
  // Enabling counts as waking too, since the object is already active by now.
  EXPECT_TRUE(e->isPlaying());

  std::size_t voices = audio.audio().voiceCount();
  world.destroy(o);
  // The voice count is checked after a frame has been stepped, which gives the destruction time to
  // take effect.
  frames(1);
  EXPECT_EQ(audio.audio().voiceCount(), voices - 1) << "the voice goes with the emitter";
}

TEST_F(SoundEmitterTest, FieldsSetByNameReachTheVoice) {
  SoundEmitter& e = emitterAt({1, 2, 3});
  setField(e, "clip", Value("synth:rifle"));
  setField(e, "volume", Value(0.25));
  setField(e, "pitch", Value(1.5));
  setField(e, "spatialBlend", Value(0.75));
  setField(e, "minDistance", Value(2.0));
  setField(e, "maxDistance", Value(40.0));
  // An enum field is set by the name of its value and arrives as Rolloff::Linear below.
  setField(e, "rolloff", Value("Linear"));
  setField(e, "dopplerLevel", Value(0.0));
  setField(e, "bypassEffects", Value(true));
  setField(e, "bypassListenerEffects", Value(true));
  setField(e, "bypassReverbZones", Value(true));
  setField(e, "loop", Value(true));
  e.call("Play");

  // A copy taken at this moment, so later changes do not show in it and the check after the frame
  // step asks for the settings again.
  SoundVoiceSettings s = audio.audio().settings(e.voice());
  ASSERT_NE(s.clip, nullptr);
  EXPECT_EQ(s.clip->name(), "synth:rifle");
  EXPECT_FLOAT_EQ(s.volume, 0.25f);
  EXPECT_FLOAT_EQ(s.pitch, 1.5f);
  EXPECT_FLOAT_EQ(s.spatialBlend, 0.75f);
  EXPECT_FLOAT_EQ(s.minDistance, 2);
  EXPECT_FLOAT_EQ(s.maxDistance, 40);
  EXPECT_EQ(s.rolloff, Rolloff::Linear);
  EXPECT_FLOAT_EQ(s.dopplerLevel, 0);
  EXPECT_TRUE(s.bypassEffects);
  EXPECT_TRUE(s.bypassListenerEffects);
  EXPECT_TRUE(s.bypassReverbZones);
  EXPECT_TRUE(s.loop);
  // No frame has been stepped yet, so Play itself must pass on the node's position.
  EXPECT_EQ(s.position, (Vec3{1, 2, 3}));
  EXPECT_TRUE(getField(e, "isPlaying").asBool());

  // Changed while playing: the change is heard within the frame, without a restart.
  e.volume = 0.5f;
  frames(1);
  EXPECT_FLOAT_EQ(audio.audio().settings(e.voice()).volume, 0.5f);
  EXPECT_TRUE(e.isPlaying());
}

TEST_F(SoundEmitterTest, AClipThatCannotBeMadeIsOneErrorNamingTheEmitterAndPlaysNothing) {
  SceneObject& gate = world.createObject("Gate");
  SoundEmitter& e = emitterAt({}, "synth:siren");
  // The parent is set after the emitter and its clip, yet the errors name Gate/Speaker, so the
  // path is worked out when the sound is asked for.
  e.object().setParent(&gate);
  e.Play();
  e.Play();
  e.PlayOnce("synth:step:snow");
  EXPECT_FALSE(e.isPlaying());
  std::vector<std::string> errors;
  for (const LogLine& l : logLines())
    if (l.level == LogLevel::Error) errors.push_back(l.text);
  // Two plays of the siren give one error and the one-shot gives the other, in the order they were
  // asked for.
  ASSERT_EQ(errors.size(), 2u) << "one for each name, however often it is asked for";
  EXPECT_NE(errors[0].find("'synth:siren' asked for by Gate/Speaker (SoundEmitter.clip)"),
            std::string::npos)
      << errors[0];
  // The part in brackets tells whether the name came from the clip field or from a PlayOnce call.
  EXPECT_NE(errors[1].find("'synth:step:snow' asked for by Gate/Speaker (SoundEmitter.PlayOnce)"),
            std::string::npos)
      << errors[1];
}

// Uses a plain test and its own World, because the fixture would install sound before the emitter
// is made. It therefore turns log echo off and back on by itself.
TEST(SoundEmitterWithoutAudio, StaysSilentWithOneWarningUntilSoundIsInstalled) {
  LogSinks::get().setEcho(false);
  LogSinks::get().takeCaptured();
  World world;
  SceneObject& o = world.createObject("Speaker");
  o.node().setPosition({3, 0, 0});
  auto* e = o.addComponent<SoundEmitter>();
  e->clip = kHalfSecond;
  e->loop = true;
  e->Play();
  e->Play();
  EXPECT_FALSE(e->isPlaying());
  auto lines = LogSinks::get().takeCaptured();
  // Play was called twice, but the warning is logged once.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines.front().text.find("no AudioWorld"), std::string::npos);

  AudioWorld& audio = AudioWorld::install(world);
  e->spatialBlend = 1;
  e->Play();
  EXPECT_TRUE(e->isPlaying());
  // Enabled before the sound existed, it is still followed frame by frame.
  o.node().setPosition({7, 0, 0});
  // The emitter moved from x = 3 to x = 7 after Play, so the new position can reach the voice only
  // through this step.
  world.step(0.025f);
  EXPECT_EQ(audio.audio().settings(e->voice()).position, (Vec3{7, 0, 0}));
  LogSinks::get().setEcho(true);
}

}  // namespace
}  // namespace outpost
