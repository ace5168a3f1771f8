/*
 * Feeds EngineInput the way a platform layer would and checks what the game reads from it in each
 * frame. Presses, axis motion, pointer and touch events are written at any time, become visible
 * together at beginFrame, and lose their one-frame parts at endFrame, while held state carries
 * over. Keys drive actions and axes through the bindings, with virtual buttons and fed axis values
 * as a second source. Reads therefore belong between beginFrame and endFrame, and a write made
 * there shows one frame later.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/engine/input/EngineInput.h"

using namespace outpost;

namespace {

// What the game sees of one key, frame after frame.
struct Seen {
  // Held is the state after all events since the last frame, while down and up tell that a press
  // or a release happened among them, so all three can be true at once.
  bool down, held, up;
  bool operator==(const Seen&) const = default;
};

// Lets a failed comparison print the three flags in readable form.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{down " << s.down << ", held " << s.held << ", up " << s.up << "}";
}

// Runs one whole frame and reads in the middle of it, because endFrame clears down and up.
Seen frame(EngineInput& in, Key key) {
  in.beginFrame();
  Seen s{in.keyDown(key), in.keyHeld(key), in.keyUp(key)};
  in.endFrame();
  return s;
}

}  // namespace

TEST(EngineInput, KeyIsDownForOneFrameHeldWhileHeldAndUpForOneFrame) {
  EngineInput in;
  in.pressKey(Key::W);
  EXPECT_EQ(frame(in, Key::W), (Seen{true, true, false}));
  EXPECT_EQ(frame(in, Key::W), (Seen{false, true, false}));
  EXPECT_EQ(frame(in, Key::W), (Seen{false, true, false}));
  in.releaseKey(Key::W);
  EXPECT_EQ(frame(in, Key::W), (Seen{false, false, true}));
  EXPECT_EQ(frame(in, Key::W), (Seen{false, false, false}));
}

TEST(EngineInput, PressAndReleaseBetweenTwoFramesReportsBoth) {
  EngineInput in;
  in.pressKey(Key::Escape);
  in.releaseKey(Key::Escape);
  EXPECT_EQ(frame(in, Key::Escape), (Seen{true, false, true}));
  EXPECT_EQ(frame(in, Key::Escape), (Seen{false, false, false}));

  // Let go and caught again between frames: one of each, and still held.
  in.pressKey(Key::Space);
  // Uses up the first press, so the down seen next can only come from the second one.
  frame(in, Key::Space);
  in.releaseKey(Key::Space);
  in.pressKey(Key::Space);
  EXPECT_EQ(frame(in, Key::Space), (Seen{true, true, true}));
}

TEST(EngineInput, AutoRepeatAndStrayReleasesChangeNothing) {
  EngineInput in;
  // Never pressed, so the release must not produce an up.
  in.releaseKey(Key::R);
  EXPECT_EQ(frame(in, Key::R), (Seen{false, false, false}));
  in.pressKey(Key::R);
  frame(in, Key::R);
  // Repeated presses of a key already held, as a system's auto-repeat sends them, give no new
  // down.
  in.pressKey(Key::R);
  in.pressKey(Key::R);
  EXPECT_EQ(frame(in, Key::R), (Seen{false, true, false}));
}

TEST(EngineInput, WritesDuringAFrameShowFromTheNextOne) {
  EngineInput in;
  in.beginFrame();
  // A touch control that runs in the middle of the frame presses fire: components that read
  // before and after it in this frame must agree, and none may miss the press.
  in.pressKey(Key::Mouse0);
  in.addAxisDelta(kAxisMouseX, 4);
  EXPECT_FALSE(in.keyDown(Key::Mouse0));
  EXPECT_FALSE(in.keyHeld(Key::Mouse0));
  EXPECT_EQ(in.axis(kAxisMouseX), 0.0f);
  in.endFrame();
  in.beginFrame();
  EXPECT_TRUE(in.keyDown(Key::Mouse0));
  EXPECT_EQ(in.axis(kAxisMouseX), 4.0f);
}

TEST(EngineInput, EndFrameLeavesOnlyWhatIsHeld) {
  EngineInput in;
  in.pressKey(Key::Q);
  in.addAxisDelta(kAxisMouseY, 2);
  in.beginFrame();
  in.endFrame();
  // Read after endFrame on purpose: the press and the motion are gone, the held state is not.
  EXPECT_FALSE(in.keyDown(Key::Q));
  EXPECT_TRUE(in.keyHeld(Key::Q));
  EXPECT_EQ(in.axis(kAxisMouseY), 0.0f);
}

TEST(EngineInput, MoveAxesFromBoundKeys) {
  struct Case {
    std::vector<Key> held;
    float horizontal, vertical;
  };
  // Opposite keys cancel out to 0, and UpArrow moves nothing because the default bindings do not
  // use it.
  const Case cases[] = {
      {{}, 0, 0},       {{Key::D}, 1, 0},  {{Key::A}, -1, 0},         {{Key::A, Key::D}, 0, 0},
      {{Key::W}, 0, 1}, {{Key::S}, 0, -1}, {{Key::W, Key::A}, -1, 1}, {{Key::UpArrow}, 0, 0},
  };
  for (const Case& k : cases) {
    // A new object for each row, so no key stays held from the row before.
    EngineInput in;
    std::string keys;
    for (Key key : k.held) {
      in.pressKey(key);
      keys += std::string(keyName(key)) + " ";
    }
    SCOPED_TRACE("held: " + keys);
    in.beginFrame();
    EXPECT_EQ(in.axis(kAxisHorizontal), k.horizontal);
    EXPECT_EQ(in.axis(kAxisVertical), k.vertical);
  }
}

TEST(EngineInput, SetAxisHoldsUntilChangedAndMeetsKeysByTheLargerSize) {
  EngineInput in;
  in.setAxis(kAxisHorizontal, 0.5f);
  for (int i = 0; i < 3; ++i) {
    in.beginFrame();
    EXPECT_EQ(in.axis(kAxisHorizontal), 0.5f);
    in.endFrame();
  }
  in.pressKey(Key::A);
  in.beginFrame();
  // The two sources are not added, which would give -0.5; the one with the larger magnitude wins,
  // sign included.
  EXPECT_EQ(in.axis(kAxisHorizontal), -1.0f) << "the key is pushed further than the stick";
  in.endFrame();
  in.releaseKey(Key::A);
  // The stick value has to be set back by hand, or 0.5 would return once the key is up.
  in.setAxis(kAxisHorizontal, 0);
  in.beginFrame();
  EXPECT_EQ(in.axis(kAxisHorizontal), 0.0f);
  in.endFrame();

  // An axis nobody binds works as soon as it is fed; one never fed reads 0.
  in.setAxis("Zoom", -0.25f);
  in.beginFrame();
  EXPECT_EQ(in.axis("Zoom"), -0.25f);
  EXPECT_EQ(in.axis("Nothing"), 0.0f);
}

TEST(EngineInput, AxisDeltasAddUpForOneFrame) {
  EngineInput in;
  in.addAxisDelta(kAxisMouseX, 3);
  in.addAxisDelta(kAxisMouseX, -1);
  // A set value stays, a delta lasts one frame: the axis reads 1 + 0.5 = 1.5 now and 1 in the next
  // frame.
  in.setAxis(kAxisMouseY, 1);
  in.addAxisDelta(kAxisMouseY, 0.5f);
  in.beginFrame();
  EXPECT_EQ(in.axis(kAxisMouseX), 2.0f);
  EXPECT_EQ(in.axis(kAxisMouseY), 1.5f) << "a frame's motion adds to the held value";
  in.endFrame();
  in.beginFrame();
  EXPECT_EQ(in.axis(kAxisMouseX), 0.0f);
  EXPECT_EQ(in.axis(kAxisMouseY), 1.0f);
}

TEST(EngineInput, NonFiniteAxisValuesAreRefused) {
  EngineInput in;
  in.setAxis(kAxisHorizontal, 0.5f);
  // The refused write leaves the earlier 0.5 in place instead of resetting the axis.
  in.setAxis(kAxisHorizontal, std::numeric_limits<float>::quiet_NaN());
  in.addAxisDelta(kAxisMouseX, std::numeric_limits<float>::infinity());
  in.beginFrame();
  EXPECT_EQ(in.axis(kAxisHorizontal), 0.5f);
  EXPECT_EQ(in.axis(kAxisMouseX), 0.0f);
}

TEST(EngineInput, WheelStepsMoveTheScrollAxisAndTapWheelKeys) {
  EngineInput in;
  in.scrollWheel(1);
  in.scrollWheel(1);
  in.beginFrame();
  // Both steps count on the axis, but the wheel key is pressed and released between frames, so the
  // action is down without being held.
  EXPECT_EQ(in.axis(kAxisScrollWheel), 2.0f);
  EXPECT_TRUE(in.actionDown(Action::PreviousWeapon));
  EXPECT_FALSE(in.actionHeld(Action::PreviousWeapon));
  EXPECT_FALSE(in.actionDown(Action::NextWeapon));
  in.endFrame();
  in.scrollWheel(-1);
  in.beginFrame();
  EXPECT_EQ(in.axis(kAxisScrollWheel), -1.0f);
  EXPECT_TRUE(in.actionDown(Action::NextWeapon));
  EXPECT_FALSE(in.actionDown(Action::PreviousWeapon));
  in.endFrame();

  // A touchpad's fractions of a step move the axis at once and switch weapons per whole step.
  std::vector<bool> switched;
  // The steps add up to 0.4, 0.8 and 1.2, so the third one completes a whole step and switches;
  // the -0.4 after it is not enough to switch back.
  for (float step : {0.4f, 0.4f, 0.4f, -0.4f}) {
    in.scrollWheel(step);
    in.beginFrame();
    EXPECT_EQ(in.axis(kAxisScrollWheel), step);
    switched.push_back(in.actionDown(Action::PreviousWeapon) || in.actionDown(Action::NextWeapon));
    in.endFrame();
  }
  EXPECT_EQ(switched, (std::vector<bool>{false, false, true, false}));
}

TEST(EngineInput, ReboundKeyMovesTheSameAxisAndFiresTheSameAction) {
  EngineInput in;
  // The negative keys come first, then the positive ones. Both calls replace the old lists, so A,
  // D and R lose their roles.
  in.bindings().setAxisKeys(kAxisHorizontal, {{Key::LeftArrow}, {Key::RightArrow}});
  in.bindings().setKeys(Action::Reload, {Key::Mouse2});
  in.pressKey(Key::RightArrow);
  in.pressKey(Key::Mouse2);
  in.beginFrame();
  EXPECT_EQ(in.axis(kAxisHorizontal), 1.0f);
  EXPECT_TRUE(in.actionDown(Action::Reload));
  in.endFrame();

  in.releaseKey(Key::RightArrow);
  in.releaseKey(Key::Mouse2);
  // The former keys go down in the same frame as the new ones go up, so the up seen for Reload
  // comes from Mouse2 and R adds no hold.
  in.pressKey(Key::D);
  in.pressKey(Key::R);
  in.beginFrame();
  EXPECT_EQ(in.axis(kAxisHorizontal), 0.0f) << "the old key no longer moves it";
  EXPECT_FALSE(in.actionHeld(Action::Reload));
  EXPECT_TRUE(in.actionUp(Action::Reload));
}

TEST(EngineInput, ActionsComeFromKeysOrVirtualButtons) {
  EngineInput in;
  in.pressKey(Key::Space);
  in.pressAction(Action::Fire);
  in.beginFrame();
  EXPECT_TRUE(in.actionDown(Action::Jump));
  EXPECT_TRUE(in.actionDown(Action::Fire));
  EXPECT_TRUE(in.actionHeld(Action::Fire));
  EXPECT_FALSE(in.keyHeld(Key::Mouse0)) << "a virtual button presses no key";
  in.endFrame();
  in.releaseAction(Action::Fire);
  in.beginFrame();
  EXPECT_TRUE(in.actionUp(Action::Fire));
  // Space was never let go, so Jump is still held but no longer newly down.
  EXPECT_TRUE(in.actionHeld(Action::Jump));
  EXPECT_FALSE(in.actionDown(Action::Jump));
}

TEST(EngineInput, ReleaseAllLetsGoOfEverything) {
  EngineInput in;
  in.pressKey(Key::W);
  in.pressAction(Action::Aim);
  in.pressPointer();
  in.beginFrame();
  in.endFrame();
  // The presses were already seen in an earlier frame; letting go of everything still reports an
  // ordinary up for each, so the game can end what it began.
  in.releaseAll();
  in.beginFrame();
  EXPECT_TRUE(in.keyUp(Key::W));
  EXPECT_TRUE(in.actionUp(Action::Aim));
  EXPECT_TRUE(in.pointerUp());
  EXPECT_EQ(in.axis(kAxisVertical), 0.0f);
}

TEST(EngineInput, PointerPositionAndButton) {
  EngineInput in;
  in.setPointerPosition({100, 50});
  in.pressPointer();
  in.beginFrame();
  EXPECT_EQ(in.pointerPosition(), (Vec2{100, 50}));
  EXPECT_TRUE(in.pointerDown());
  EXPECT_TRUE(in.pointerHeld());
  in.endFrame();
  in.setPointerPosition({120, 60});
  in.releasePointer();
  in.beginFrame();
  EXPECT_EQ(in.pointerPosition(), (Vec2{120, 60}));
  EXPECT_FALSE(in.pointerDown());
  EXPECT_TRUE(in.pointerUp());
}

TEST(EngineInput, TouchGoesThroughItsPhasesOneFrameEach) {
  EngineInput in;
  std::vector<std::vector<Touch>> frames;
  auto step = [&] {
    in.beginFrame();
    // Keeps a copy of each frame's touches, so the phases can be compared after the run.
    frames.push_back(in.touches());
    in.endFrame();
  };
  in.beginTouch(7, {10, 10});
  step();
  in.moveTouch(7, {15, 12});
  // Two moves within one frame are joined into one report: from {10, 10} to {20, 14} is a delta of
  // {10, 4}.
  in.moveTouch(7, {20, 14});
  step();
  step();
  in.endTouch(7, {22, 14});
  step();
  step();

  // Asserted, not merely expected, because the lines below index into these lists.
  ASSERT_EQ(frames.size(), 5u);
  for (std::size_t i = 0; i < 4; ++i) ASSERT_EQ(frames[i].size(), 1u) << "frame " << i;
  EXPECT_EQ(frames[0][0].phase, TouchPhase::Began);
  EXPECT_EQ(frames[0][0].position, (Vec2{10, 10}));
  EXPECT_EQ(frames[1][0].phase, TouchPhase::Moved);
  EXPECT_EQ(frames[1][0].delta, (Vec2{10, 4})) << "both moves add up";
  EXPECT_EQ(frames[2][0].phase, TouchPhase::Stationary);
  EXPECT_EQ(frames[2][0].delta, (Vec2{0, 0}));
  EXPECT_EQ(frames[3][0].phase, TouchPhase::Ended);
  EXPECT_EQ(frames[3][0].position, (Vec2{22, 14}));
  EXPECT_TRUE(frames[4].empty());
}

TEST(EngineInput, QuickTapIsSeenBeginningAndThenEnding) {
  EngineInput in;
  in.beginTouch(1, {5, 5});
  in.endTouch(1, {5, 5});
  in.beginTouch(2, {50, 50});
  in.cancelTouch(2);
  std::vector<TouchPhase> phases;
  // Both taps began and ended before the first frame. The begin shows in one frame and the end in
  // the next, so neither phase is lost; the third frame adds nothing.
  for (int i = 0; i < 3; ++i) {
    in.beginFrame();
    for (const Touch& t : in.touches()) phases.push_back(t.phase);
    in.endFrame();
  }
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Began,
                                             TouchPhase::Ended, TouchPhase::Canceled}));
}

TEST(EngineInput, FingerIdsStayUniqueAmongLiveTouches) {
  EngineInput in;
  in.beginTouch(3, {1, 1});
  in.beginTouch(3, {2, 2});  // a source that lost the end of an earlier touch
  in.moveTouch(99, {0, 0});  // and one that never began
  in.endTouch(98, {0, 0});
  in.beginFrame();
  // The second begin with id 3 replaces the first, and events for ids that never began leave no
  // touch behind.
  ASSERT_EQ(in.touches().size(), 1u);
  EXPECT_EQ(in.touches()[0].position, (Vec2{2, 2}));
  in.endFrame();

  // Once its end is given, the id may begin again between the same two frames.
  in.endTouch(3, {2, 2});
  in.beginTouch(3, {8, 8});
  in.beginFrame();
  // For this one frame two entries share id 3, the old touch ending before the new one begins, so
  // the id alone does not tell them apart.
  ASSERT_EQ(in.touches().size(), 2u);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(in.touches()[1].phase, TouchPhase::Began);
  in.endFrame();
  in.beginFrame();
  ASSERT_EQ(in.touches().size(), 1u);
  // The ended entry has left and the new finger has not moved since it began.
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
}
