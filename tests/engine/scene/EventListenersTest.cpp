/*
 * Loads a fixture scene and checks which listeners an event calls, in what order and with which
 * argument. Listeners come either wired from the scene file or added at run time, and the wired
 * ones run first. CallJournal writes calls into one static list shared by its instances, so the
 * order can be compared across objects; that list outlives a test and has to be cleared before
 * each one. Failures are read from the log.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SceneTestComponents.h"
#include "platform/engine/scene/SceneFileSource.h"
#include "support/EngineFixture.h"

namespace outpost::testing {
namespace {

using Lines = std::vector<std::string>;

class EventListeners : public EngineFixture {
 protected:
  EventListeners() {
    CallJournal::lines.clear();
    Resources fixtures(OUTPOST_TEST_FIXTURES "/events");
    // The reader lambda takes its own copy of the resources, because the world goes on using it
    // after the constructor has returned.
    world.setSceneSource(std::make_shared<SceneFileSource>(
        [fixtures](const std::string& path) { return fixtures.readText(path); }));
    world.loadSceneNow(0);
  }
  // Throws with the object's name when the object or its component is absent, so a mistake in the
  // fixture shows up as a readable failure.
  EventSource& source(const std::string& name) {
    SceneObject* o = world.find(name);
    if (!o || !o->getComponent<EventSource>()) throw std::runtime_error("no " + name);
    return *o->getComponent<EventSource>();
  }
  CallJournal& journal(const std::string& name) {
    return *world.find(name)->getComponent<CallJournal>();
  }
};

// One event to fire and the journal lines it must leave, in order. The firing is a function
// because each event takes a different argument type.
struct Firing {
  const char* what;
  std::function<void(EventSource&, World&)> fire;
  Lines expected;
};

// The wired listeners of the fixture's "Button", fired one event at a time. "Other" is inactive:
// a listener is a plain call and reaches it all the same.
const std::vector<Firing> kFirings = {
    {"no argument: listeners get nothing or their own",
     [](EventSource& s, World&) { s.onPing.fire(); },
     {"Target.Ping", "Target.TakeInt:3", "Other.TakeObject:Button"}},
    {"int argument passed on, converted to float, or replaced",
     [](EventSource& s, World&) { s.onCount.fire(5); },
     {"Target.TakeInt:5", "Target.TakeFloat:5.000000", "Other.TakeInt:9", "Target.Ping"}},
    {"float argument",
     [](EventSource& s, World&) { s.onValue.fire(0.25f); },
     {"Target.TakeFloat:0.250000", "Other.TakeText:slider"}},
    {"text argument",
     [](EventSource& s, World&) { s.onText.fire("hello"); },
     {"Target.TakeText:hello"}},
    {"object argument, and a fixed null that replaces it",
     [](EventSource& s, World& w) { s.onObject.fire(w.find("Other")); },
     {"Target.TakeObject:Other", "Target.TakeObject:null"}},
};

TEST_F(EventListeners, WiredListenersGetTheRightMethodWithTheRightArgument) {
  for (const Firing& f : kFirings) {
    SCOPED_TRACE(f.what);
    CallJournal::lines.clear();
    f.fire(source("Button"), world);
    EXPECT_EQ(CallJournal::lines, f.expected);
  }
  // Calling a listener on an inactive object or passing a fixed null is no error and must leave
  // the log empty of them.
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

TEST_F(EventListeners, ThrowingListenerLogsOneLineAndTheNextStillRuns) {
  source("Fragile").onPing.listen([] { throw std::runtime_error("callback failed"); });
  source("Fragile").onPing.listen([] { CallJournal::lines.push_back("callback"); });
  source("Fragile").onPing.fire();
  EXPECT_EQ(CallJournal::lines, (Lines{"Target.Ping", "callback"}));
  // Two calls but only one line from Target: the method that throws counts its call and writes no
  // line.
  EXPECT_EQ(journal("Target").calls, 2);
  auto errors = logLines();
  ASSERT_EQ(errors.size(), 2u);
  // A wired listener is reported by component, method and object. A plain callback has no such
  // names, so its message below is general.
  EXPECT_EQ(errors[0].text, "CallJournal.Explode on 'Target': listener exploded");
  EXPECT_EQ(errors[1].text, "event listener: callback failed");
}

TEST_F(EventListeners, RunTimeListenersRunAfterTheWiredOnesUntilRemoved) {
  EventSource& button = source("Button");
  std::vector<int> seen;
  // Three kinds of run-time listener: a callback that gets the event's value, a named method that
  // gets it too, and a named method with a fixed argument that replaces it.
  ListenerId id = button.onCount.listen([&](int v) { seen.push_back(v); });
  button.onCount.listen(journal("Other"), "TakeInt");
  button.onCount.listen(journal("Other"), "TakeText", Value("run time"));
  button.onCount.fire(4);
  EXPECT_EQ(seen, (std::vector<int>{4}));
  EXPECT_EQ(CallJournal::lines,
            (Lines{"Target.TakeInt:4", "Target.TakeFloat:4.000000", "Other.TakeInt:9",
                   "Target.Ping", "Other.TakeInt:4", "Other.TakeText:run time"}));

  // The id removes just the callback; the next call drops the other run-time listeners, which were
  // added without keeping an id.
  button.onCount.unlisten(id);
  button.onCount.removeRunTimeListeners();
  CallJournal::lines.clear();
  button.onCount.fire(1);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(CallJournal::lines.size(), 4u);  // the wired ones stay
  // The method name is looked up when the listener is added, so a wrong name fails here and not at
  // the first fire.
  EXPECT_THROW(button.onCount.listen(journal("Other"), "Nope"), std::invalid_argument);
}

TEST_F(EventListeners, ListenerWhoseTargetIsGoneIsSkippedQuietly) {
  world.find("Target")->destroy();
  // Runs a frame so that the destruction has taken effect before the event fires.
  frames(1);
  source("Button").onPing.fire();
  EXPECT_EQ(CallJournal::lines, (Lines{"Other.TakeObject:Button"}));
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

TEST_F(EventListeners, ListenerWhoseComponentWasRemovedLogsWhatIsMissing) {
  // Here the object stays and only its component goes. Unlike a destroyed target, that is logged
  // as an error.
  world.destroy(journal("Target"));
  frames(1);
  source("Button").onText.fire("x");
  EXPECT_EQ(countLog(LogLevel::Error, "no CallJournal component on 'Target'"), 1);
}

}  // namespace
}  // namespace outpost::testing
