/*
 * Checks how the world drives its components: the order of wake, enable, start, frame, disable and
 * destroy calls, when destroyed objects vanish, and when calls scheduled or posted by name run.
 * The components defined here record what happens to them; each test builds objects in the
 * fixture's world, steps it with frames or runFor, then compares the records. A frame is 0.025 s
 * of game time at time scale 1, which gives the expected frame numbers. The journal is reached
 * through a static pointer, so it must be attached before components are added and detached before
 * it dies.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/engine/core/World.h"
#include "support/EngineFixture.h"

namespace outpost {

// Records every lifecycle call it gets, in order, into a shared journal.
class JournalComponent : public Component {
 public:
  // Shared by every instance and owned by the fixture; while it is null, note drops the call.
  static std::vector<std::string>* journal;
  std::string label = "c";
  int ticks = 0;
  std::string lastText;

  void onWake() override { note("wake"); }
  void onEnabled() override { note("enable"); }
  void onStart() override { note("start"); }
  // Counted instead of noted, so that the journal stays a short list of one-off calls however many
  // frames run.
  void onFrame() override { ++frameCalls; }
  void onDisabled() override { note("disable"); }
  void onDestroyed() override { note("destroy"); }
  void Tick() { ++ticks; }
  void Receive(std::string text) { lastText = std::move(text); }
  void Explode() { throw std::runtime_error("boom"); }
  int frameCalls = 0;

  static void describe(TypeBuilder<JournalComponent>& t) {
    // Scheduling and posting look methods up by these strings, so a method that is not registered
    // here cannot be reached by name even though it is public.
    t.field("label", &JournalComponent::label)
        .readOnly("ticks", &JournalComponent::ticks)
        .method("Tick", &JournalComponent::Tick)
        .method("Receive", &JournalComponent::Receive)
        .method("Explode", &JournalComponent::Explode);
  }

 private:
  void note(const char* what) {
    if (journal) journal->push_back(label + ":" + what);
  }
};
std::vector<std::string>* JournalComponent::journal = nullptr;
OUTPOST_COMPONENT(JournalComponent);

// Notes each of its scheduled calls in its own log; Once cancels itself while it runs.
class Timekeeper : public Component {
 public:
  std::vector<std::string> calls;
  void A() { calls.push_back("A@" + std::to_string(world().time().frame)); }
  void B() { calls.push_back("B@" + std::to_string(world().time().frame)); }
  void Once() {
    calls.push_back("Once@" + std::to_string(world().time().frame));
    // The call being run belongs to a repeat; cancelling from inside it must also stop the
    // repetitions still to come.
    cancel("Once");
  }
  static void describe(TypeBuilder<Timekeeper>& t) {
    t.method("A", &Timekeeper::A).method("B", &Timekeeper::B).method("Once", &Timekeeper::Once);
  }
};
OUTPOST_COMPONENT(Timekeeper);

// Takes none of the per-frame calls.
class QuietComponent : public Component {
 public:
  static void describe(TypeBuilder<QuietComponent>&) {}
};
OUTPOST_COMPONENT(QuietComponent);

namespace {

class Lifecycle : public testing::EngineFixture {
 protected:
  Lifecycle() { JournalComponent::journal = &journal; }
  // The journal member dies before the base fixture that holds the world, so components destroyed
  // with the world must find a null pointer here, not a dead vector.
  ~Lifecycle() override { JournalComponent::journal = nullptr; }
  JournalComponent* add(SceneObject& o, const std::string& label) {
    auto* c = o.addComponent<JournalComponent>();
    c->label = label;
    return c;
  }
  std::vector<std::string> journal;
};

TEST_F(Lifecycle, RunTimeAddedComponentWakesAtOnceAndStartsBeforeItsFirstFrame) {
  SceneObject& o = world.createObject("A");
  // The label is set after addComponent, so the wake is recorded under the default label.
  JournalComponent* c = add(o, "a");
  // No frame has run yet: wake and enable come from within addComponent, while start waits for the
  // frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"c:wake", "c:enable"}));
  EXPECT_EQ(c->frameCalls, 0);
  frames(1);
  EXPECT_EQ(journal.back(), "a:start");
  EXPECT_EQ(c->frameCalls, 1);
}

TEST_F(Lifecycle, InactiveParentDelaysWakeUntilActivation) {
  SceneObject& parent = world.createObject("Parent");
  parent.setActive(false);
  SceneObject& child = world.createObject("Child", &parent);
  add(child, "x");
  EXPECT_TRUE(journal.empty());
  frames(1);
  EXPECT_TRUE(journal.empty());
  parent.setActive(true);
  // The wake was held back until now, so the label given by add is already in place and the
  // entries read "x", not "c".
  EXPECT_EQ(journal, (std::vector<std::string>{"x:wake", "x:enable"}));
  // Switched off and on again before any frame: enable is repeated, wake is not, and the start
  // still owed comes once, in the frame that follows.
  parent.setActive(false);
  parent.setActive(true);
  frames(1);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"x:wake", "x:enable", "x:disable", "x:enable", "x:start"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoFramesAndStartsWhenEnabled) {
  SceneObject& o = world.createObject("A");
  JournalComponent* c = add(o, "a");
  // Disabled before its first frame, so its start is still owed; it must come after the enabling
  // below and not during the two frames between.
  c->setEnabled(false);
  frames(2);
  EXPECT_EQ(c->frameCalls, 0);
  c->setEnabled(true);
  frames(1);
  EXPECT_EQ(c->frameCalls, 1);
  EXPECT_EQ(journal.back(), "a:start");
}

TEST_F(Lifecycle, FramesStillReachEveryComponentThatTakesThemAfterTheWorldTidiesUp) {
  // Quiet and frame-taking components side by side, then most objects gone at once, which
  // makes the world close up its list: each survivor must keep getting exactly its frames.
  std::vector<SceneObject*> objects;
  std::vector<Ref<JournalComponent>> takers;
  for (int i = 0; i < 300; ++i) {
    SceneObject& o = world.createObject("O" + std::to_string(i));
    if (i % 3 == 0) o.addComponent<QuietComponent>();
    takers.emplace_back(add(o, "c"));
    if (i % 3 == 1) o.addComponent<QuietComponent>();
    objects.push_back(&o);
  }
  frames(2);
  // Keeps every fifth object, 60 of the 300. The raw pointers of the others are not to be used
  // once the next frame has ended.
  for (int i = 0; i < 300; ++i)
    if (i % 5 != 0) objects[i]->destroy();
  frames(3);
  SceneObject& late = world.createObject("Late");
  late.addComponent<QuietComponent>();
  Ref<JournalComponent> newcomer(add(late, "n"));
  frames(1);
  // Survivors lived through 2 + 3 + 1 = 6 frames. A smaller count means a frame was skipped while
  // the list was closed up, a larger one that a component was called twice.
  for (int i = 0; i < 300; i += 5) EXPECT_EQ(takers[i]->frameCalls, 6) << "object " << i;
  EXPECT_EQ(newcomer->frameCalls, 1);
}

TEST_F(Lifecycle, RefIsEmptyAfterDestroyAtEndOfFrame) {
  SceneObject& o = world.createObject("A");
  Ref<SceneObject> obj(&o);
  Ref<JournalComponent> comp(add(o, "a"));
  o.destroy();
  EXPECT_TRUE(obj);  // still there until the frame ends
  frames(1);
  EXPECT_FALSE(obj);
  EXPECT_FALSE(comp);
  // Going through an empty Ref throws instead of touching the freed component.
  EXPECT_THROW(comp->Tick(), MissingReference);
  EXPECT_EQ(journal.back(), "a:destroy");
}

TEST_F(Lifecycle, ChildrenDieWithTheirParent) {
  SceneObject& p = world.createObject("P");
  SceneObject& c = world.createObject("C", &p);
  Ref<SceneObject> child(&c);
  p.destroy();
  frames(1);
  EXPECT_FALSE(child);
  // The path lookup must forget the child too, not just the Ref.
  EXPECT_EQ(world.find("P/C"), nullptr);
}

TEST_F(Lifecycle, PathsFindObjects) {
  SceneObject& hud = world.createObject("HUD");
  SceneObject& panels = world.createObject("Panels", &hud);
  SceneObject& pause = world.createObject("Pause", &panels);
  EXPECT_EQ(world.find("HUD/Panels/Pause"), &pause);
  EXPECT_EQ(pause.path(), "HUD/Panels/Pause");
  EXPECT_EQ(world.find("HUD/Nope"), nullptr);
  // The HUD has a single child, so index 5 is past the end.
  EXPECT_THROW(hud.childAt(5), std::out_of_range);
}

TEST_F(Lifecycle, ReparentingKeepsWorldPlacement) {
  SceneObject& car = world.createObject("Car");
  car.node().setPosition({10, 0, 5});
  car.node().setEulerAngles({0, 90, 0});
  SceneObject& player = world.createObject("Player");
  player.node().setPosition({12, 1, 5});
  // With true the player keeps its place in the world, so its local position has to be worked out
  // against a parent that is both moved and turned by 90 degrees.
  player.setParent(&car, true);
  Vec3 p = player.node().position();
  EXPECT_NEAR(p.x, 12, 1e-4);
  EXPECT_NEAR(p.y, 1, 1e-4);
  EXPECT_NEAR(p.z, 5, 1e-4);
  // Now the position is relative to the car: the car stands at height 0 and is turned about the
  // vertical axis alone, so a local height of 3 is also 3 in the world.
  player.node().setLocalPosition({0, 3, 0});
  EXPECT_NEAR(player.node().position().y, 3, 1e-4);
}

class Scheduling : public Lifecycle {};

TEST_F(Scheduling, FirstCallRepeatAndCancelByName) {
  SceneObject& o = world.createObject("A");
  JournalComponent* c = add(o, "a");
  c->scheduleRepeating("Tick", 1.0, 0.5);
  EXPECT_TRUE(c->isScheduled("Tick"));
  // Stops short of the first call at 1.0 s; the next 0.1 s carries the clock past it.
  runFor(0.95);
  EXPECT_EQ(c->ticks, 0);
  runFor(0.1);
  EXPECT_EQ(c->ticks, 1);
  // The clock reaches 2.05 s, so the calls due at 1.0, 1.5 and 2.0 s have run: three ticks.
  runFor(1.0);
  EXPECT_EQ(c->ticks, 3);
  c->cancel("Tick");
  EXPECT_FALSE(c->isScheduled("Tick"));
  runFor(2.0);
  EXPECT_EQ(c->ticks, 3);
}

TEST_F(Scheduling, FrozenAtTimeScaleZero) {
  SceneObject& o = world.createObject("A");
  JournalComponent* c = add(o, "a");
  c->schedule("Tick", 0.5);
  // Delays count game time, so at scale 0 the call neither runs nor gets lost, and the whole 0.5 s
  // is still to wait afterwards.
  world.setTimeScale(0);
  runFor(3.0);
  EXPECT_EQ(c->ticks, 0);
  EXPECT_TRUE(c->isScheduled("Tick"));
  world.setTimeScale(1);
  runFor(0.55);
  EXPECT_EQ(c->ticks, 1);
  EXPECT_FALSE(c->isScheduled("Tick"));
}

TEST_F(Scheduling, CancelRemovesEveryPendingCallOfThatName) {
  SceneObject& o = world.createObject("A");
  JournalComponent* c = add(o, "a");
  c->schedule("Tick", 0.2);
  c->schedule("Tick", 0.4);
  c->cancel("Tick");
  c->schedule("Tick", 0.6);
  // Long enough for all three delays; the single tick is the call made after the cancel, which
  // does not block later calls of the same name.
  runFor(1.0);
  EXPECT_EQ(c->ticks, 1);
}

TEST_F(Scheduling, DueCallsRunInTheOrderTheyWereMadeAtMostOnceAFrameEachAndStayCancelled) {
  auto* t = world.createObject("T").addComponent<Timekeeper>();
  t->schedule("B", 0.06);                 // due in frame 3, with A
  t->scheduleRepeating("A", 0.06, 0.01);  // a shorter period than a frame: once a frame
  t->scheduleRepeating("Once", 0, 0.025);
  frames(5);
  // With frames of 0.025 s, a delay of 0.06 s is first passed at 0.075 s, in frame 3. B was
  // scheduled before A and so goes first. A falls due more than once per frame from then on but
  // runs once in each.
  EXPECT_EQ(t->calls, (std::vector<std::string>{"Once@1", "B@3", "A@3", "A@4", "A@5"}));
  EXPECT_FALSE(t->isScheduled("Once"));
  EXPECT_TRUE(t->isScheduled("A"));
}

TEST_F(Scheduling, UnknownMethodLogsOneError) {
  SceneObject& o = world.createObject("A");
  add(o, "a")->schedule("Nope", 1);
  // No frame has been run, so the error has to come from the schedule call itself.
  EXPECT_EQ(countLog(LogLevel::Error, "Nope"), 1);
}

TEST_F(Scheduling, ThrowingScheduledCallLogsAndTheFrameGoesOn) {
  SceneObject& o = world.createObject("A");
  JournalComponent* c = add(o, "a");
  c->schedule("Explode", 0.1);
  // Due in the same frame as the throwing call and made after it, so its tick proves that the
  // exception did not cut off the rest of the frame.
  c->schedule("Tick", 0.1);
  runFor(0.5);
  EXPECT_EQ(countLog(LogLevel::Error, "boom"), 1);
  EXPECT_EQ(c->ticks, 1);
}

class Messages : public Lifecycle {};

TEST_F(Messages, PostedFromAnotherThreadArrivesNextFrame) {
  SceneObject& sdk = world.createObject("Sdk");
  JournalComponent* c = add(sdk, "sdk");
  std::thread t([&] { world.post("Sdk", "Receive", "hello"); });
  // Joining first makes sure that the message is posted before the checks; the text stays empty
  // until a frame hands it over.
  t.join();
  EXPECT_EQ(c->lastText, "");
  frames(1);
  EXPECT_EQ(c->lastText, "hello");
}

TEST_F(Messages, MessageToMissingObjectIsDroppedWithAWarning) {
  world.post("Nobody", "Receive", "x");
  frames(1);
  EXPECT_EQ(countLog(LogLevel::Warning, "Nobody"), 1);
}

}  // namespace
}  // namespace outpost
