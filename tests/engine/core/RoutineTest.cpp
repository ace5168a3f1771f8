/*
 * Checks the coroutines that components run across frames: waiting on game time, on the next frame
 * or on another routine, and ending by name, by deactivation or by an exception. startRoutine runs
 * a routine at once up to its first wait, and the fixture's frames then carry it on. Walker's
 * routines leave steps and counts on the component itself, while Waiter's write name and frame
 * number into one log shared by two components, which shows the order between them. That log is a
 * static pointer, so the test has to set it before any routine goes on.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/World.h"
#include "support/EngineFixture.h"

namespace outpost {

class Walker : public Component {
 public:
  std::vector<std::string> steps;
  int frameCount = 0;

  Routine waitTwice() {
    steps.push_back("begin");
    co_await seconds(1.0);
    steps.push_back("after 1s");
    co_await seconds(0.5);
    steps.push_back("after 1.5s");
  }
  Routine countFrames() {
    for (;;) {
      co_await nextFrame();
      ++frameCount;
    }
  }
  Routine child() {
    steps.push_back("child");
    co_await seconds(0.5);
    steps.push_back("child done");
  }
  Routine instant() { co_return; }
  Routine parent() {
    co_await child();
    // Reached when the child has ended, not when it first waits; no start or stop of the child by
    // name is needed.
    steps.push_back("parent resumed");
    // Many sub-routines that finish at once must not grow the stack.
    for (int i = 0; i < 100000; ++i) co_await instant();
    steps.push_back("parent done");
  }
  Routine throwing() {
    co_await seconds(0.1);
    throw std::runtime_error("routine failed");
  }
  Routine ByName() {
    steps.push_back("by name");
    co_return;
  }

  static void describe(TypeBuilder<Walker>& t) { t.method("ByName", &Walker::ByName); }
};
OUTPOST_COMPONENT(Walker);

// Notes "name@frame" in a shared log each time one of its routines goes on.
class Waiter : public Component {
 public:
  // Belongs to the running test; note writes through it without a null check, so it must be set
  // while routines run.
  static std::vector<std::string>* log;
  Waiter* other = nullptr;
  // Frames are numbered from 1, so the default 0 starts nothing.
  std::uint64_t startLateAt = 0;  // frame in which onFrame starts the routine "late"

  void note(const std::string& name) {
    log->push_back(name + "@" + std::to_string(world().time().frame));
  }
  Routine everyFrame(std::string name) {
    for (;;) {
      co_await nextFrame();
      note(name);
    }
  }
  Routine everyMoment(std::string name) {
    for (;;) {
      // A wait of no time still gives up the frame. It counts as a time wait, which puts it in a
      // different group from nextFrame when the order is decided.
      co_await seconds(0.0);
      note(name);
    }
  }
  // Stops its neighbour's "b1" in frame 3, and itself in frame 4.
  Routine stopper() {
    for (;;) {
      co_await nextFrame();
      note("stopper");
      // Both stops happen while routines are being resumed, one for a routine whose turn is still
      // to come and one for the routine that is running.
      if (world().time().frame == 3) other->stopRoutine("b1");
      if (world().time().frame == 4) stopRoutine("stopper");
    }
  }
  void onFrame() override {
    if (world().time().frame == startLateAt) startRoutine("late", everyFrame("late"));
  }
  static void describe(TypeBuilder<Waiter>&) {}
};
std::vector<std::string>* Waiter::log = nullptr;
OUTPOST_COMPONENT(Waiter);

namespace {

class Routines : public testing::EngineFixture {
 protected:
  Walker& walker() {
    // Made on first use, so a test that never asks for it has no such object.
    if (!w) w = world.createObject("W").addComponent<Walker>();
    return *w;
  }
  Walker* w = nullptr;
};

TEST_F(Routines, WaitOnGameTime) {
  walker().startRoutine("waitTwice", walker().waitTwice());
  EXPECT_EQ(walker().steps, (std::vector<std::string>{"begin"}));
  runFor(1.05);
  EXPECT_EQ(walker().steps.back(), "after 1s");
  world.setTimeScale(0);
  runFor(5);
  EXPECT_EQ(walker().steps.size(), 2u);
  world.setTimeScale(1);
  // The second wait began when the first ended, just after 1 s. The clock stood still at 1.05 s
  // through the pause and now gets to about 1.55 s, past the end of that wait.
  runFor(0.5);
  EXPECT_EQ(walker().steps.back(), "after 1.5s");
  EXPECT_FALSE(walker().isRoutineRunning("waitTwice"));
}

TEST_F(Routines, FrameWaitsResumeEveryFrameEvenAtTimeScaleZero) {
  world.setTimeScale(0);
  walker().startRoutine("frames", walker().countFrames());
  frames(5);
  EXPECT_EQ(walker().frameCount, 5);
}

TEST_F(Routines, AwaitingARoutineResumesWhenItEnds) {
  walker().startRoutine("parent", walker().parent());
  EXPECT_EQ(walker().steps, (std::vector<std::string>{"child"}));
  // The child's 0.5 s wait ends in this stretch, and the hundred thousand instant routines run
  // through without costing frames of their own.
  runFor(0.55);
  EXPECT_EQ(walker().steps,
            (std::vector<std::string>{"child", "child done", "parent resumed", "parent done"}));
}

TEST_F(Routines, StopByNameAndStopAll) {
  walker().startRoutine("a", walker().waitTwice());
  walker().startRoutine("b", walker().countFrames());
  walker().stopRoutine("a");
  EXPECT_FALSE(walker().isRoutineRunning("a"));
  EXPECT_TRUE(walker().isRoutineRunning("b"));
  runFor(2);
  // Stopped during its first wait, the routine must not wake up later to add its second step.
  EXPECT_EQ(walker().steps, (std::vector<std::string>{"begin"}));
  walker().stopAllRoutines();
  int n = walker().frameCount;
  frames(3);
  EXPECT_EQ(walker().frameCount, n);
}

TEST_F(Routines, EndWhenTheObjectIsDeactivated) {
  walker().startRoutine("frames", walker().countFrames());
  // Deactivation ends the routine for good; activating the object again does not bring it back.
  walker().object().setActive(false);
  walker().object().setActive(true);
  int n = walker().frameCount;
  frames(3);
  EXPECT_EQ(walker().frameCount, n);
}

TEST_F(Routines, AThrowingRoutineEndsWithOneErrorLineAndTheFrameGoesOn) {
  walker().startRoutine("bad", walker().throwing());
  walker().startRoutine("frames", walker().countFrames());
  runFor(0.5);
  EXPECT_EQ(countLog(LogLevel::Error, "routine failed"), 1);
  EXPECT_FALSE(walker().isRoutineRunning("bad"));
  // Half a second is 20 frames of 0.025 s; one is allowed for rounding of the clock.
  EXPECT_GE(walker().frameCount, 19);
}

TEST_F(Routines, GoOnInTheOrderTheyBeganWaitingAndAWaitBegunInAFrameEndsInTheNext) {
  std::vector<std::string> log;
  Waiter::log = &log;
  auto* a = world.createObject("A").addComponent<Waiter>();
  auto* b = world.createObject("B").addComponent<Waiter>();
  // The stopper stops "b1" through this pointer, here on its own component.
  b->other = b;
  a->startLateAt = 2;
  b->startRoutine("stopper", b->stopper());
  a->startRoutine("a1", a->everyFrame("a1"));
  b->startRoutine("b1", b->everyFrame("b1"));
  a->startRoutine("t", a->everyMoment("t"));
  frames(5);
  // Cleared before the log goes out of scope, since the pointer would outlive the local vector.
  Waiter::log = nullptr;
  // Time waits that are over go first, then frame waits in the order they began; "late" began
  // in frame 2's frame calls, so it goes on in frame 3, ahead of those that waited again later.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "t@1", "stopper@1", "a1@1", "b1@1",    //
                     "t@2", "stopper@2", "a1@2", "b1@2",    //
                     "t@3", "late@3", "stopper@3", "a1@3",  // b1 stopped before its turn
                     "t@4", "late@4", "stopper@4", "a1@4",  // the stopper stops itself
                     "t@5", "late@5", "a1@5"}));
  EXPECT_FALSE(b->isRoutineRunning("b1"));
  EXPECT_FALSE(b->isRoutineRunning("stopper"));
}

TEST_F(Routines, StartedByRegisteredName) {
  // No frame runs between this call and the check: a routine without waits finishes inside
  // startRoutine.
  EXPECT_TRUE(walker().startRoutine(std::string_view("ByName")));
  EXPECT_EQ(walker().steps, (std::vector<std::string>{"by name"}));
}

}  // namespace
}  // namespace outpost
