/*
 * Steps an Animator inside a world and checks which state it is in, how far along that state is
 * and what its parameters hold. A graph reaches it either as JSON text in graphJson or by name
 * from AnimationGraphs, and the tests also cover a graph that is malformed, unknown or registered
 * late. Parameters are set directly or through call, the by-name route. States change during a
 * frame, so the tests set parameters first, then step, then read the state.
 */
#include "platform/engine/animation/Animator.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/components/ComponentTestKit.h"
#include "platform/engine/animation/AnimationGraphs.h"
#include "support/EngineFixture.h"

namespace outpost {
namespace {

using testing::getField;

// A soldier's graph in small: AnimState picks idle or walk; the Attack trigger plays a one-shot
// from anywhere, which then returns to idle.
constexpr const char* kSoldierJson = R"({
  "name": "test soldier",
  "parameters": [
    { "name": "AnimState", "kind": "int" },
    { "name": "Attack", "kind": "trigger" },
    { "name": "Crouched", "kind": "bool" },
    { "name": "Blend", "kind": "float", "default": 0.25 }
  ],
  "states": [
    { "name": "Idle", "length": 1 },
    { "name": "Walk", "length": 0.8 },
    { "name": "Shoot", "length": 0.5, "loop": false }
  ],
  "transitions": [
    { "to": "Shoot", "conditions": [ { "parameter": "Attack", "check": "isSet" } ] },
    { "from": "Shoot", "to": "Idle", "exitTime": 1 },
    { "from": "Idle", "to": "Walk",
      "conditions": [ { "parameter": "AnimState", "check": "equals", "threshold": 1 } ] },
    { "from": "Walk", "to": "Idle",
      "conditions": [ { "parameter": "AnimState", "check": "equals", "threshold": 0 } ] }
  ]
})";

class AnimatorTest : public testing::EngineFixture {
 protected:
  // Each call makes a new object with a fresh Animator, so a table-driven test starts every case
  // from the graph's default parameters. Soldiers of earlier cases stay in the world but are not
  // read again.
  Animator& soldier() {
    auto* a = world.createObject("Soldier").addComponent<Animator>();
    a->graphJson = kSoldierJson;
    return *a;
  }
  std::string state(Animator& a) { return getField(a, "currentState").asText(); }
};

TEST_F(AnimatorTest, ATriggerPlaysItsStateOnceAndIsUsedUp) {
  Animator& a = soldier();
  frames(1);
  ASSERT_EQ(state(a), "Idle");

  ASSERT_TRUE(a.call("SetTrigger", Value("Attack")));
  EXPECT_TRUE(a.isTriggerSet("Attack"));
  // The Attack transition names no "from", so it can leave Idle even though Idle's own transition
  // still waits for AnimState 1.
  frames(1);
  EXPECT_EQ(state(a), "Shoot");
  EXPECT_FALSE(a.isTriggerSet("Attack")) << "the transition that tested it cleared it";

  // Shoot lasts 0.5 s and does not loop, and its exitTime of 1 lets it go after one full pass. The
  // two extra frames leave room for rounding at the end.
  runFor(0.5 + 2 * kDt);
  EXPECT_EQ(state(a), "Idle");
  runFor(2);
  EXPECT_EQ(state(a), "Idle") << "a used trigger does not fire again";

  a.SetTrigger("Attack");
  a.ResetTrigger("Attack");
  frames(1);
  EXPECT_EQ(state(a), "Idle") << "a reset trigger fires nothing";
}

TEST_F(AnimatorTest, NormalizedTimeRunsOnGameTimeAtTheAnimatorsSpeed) {
  // Idle is 1 s long, so normalized time equals the seconds played: frames * kDt * time scale *
  // speed. Ten frames at time scale 0.5 give 5 * kDt, and at speed 2 they give 20 * kDt. A speed
  // of -3 holds the state at 0 instead of running it backwards.
  struct Case {
    float timeScale;
    float speed;
    float expected;  // normalized time of Idle (length 1 s) after 10 frames
  } cases[] = {
      {1, 1, 10 * kDt}, {0.5f, 1, 5 * kDt}, {1, 2, 20 * kDt}, {0, 1, 0}, {1, 0, 0}, {1, -3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "time scale " << c.timeScale << ", speed " << c.speed);
    world.setTimeScale(c.timeScale);
    Animator& a = soldier();
    a.speed = c.speed;
    frames(10);
    EXPECT_EQ(state(a), "Idle");
    EXPECT_NEAR(float(getField(a, "normalizedTime").asFloat()), c.expected, 1e-5f);
    EXPECT_NEAR(a.normalizedTime(), c.expected, 1e-5f);
  }
}

TEST_F(AnimatorTest, AGraphRegisteredInCodeIsFoundByName) {
  AnimationGraph g;
  g.parameters = {{"AnimState", AnimationGraph::ParameterKind::Int, 0}};
  g.states = {{"Idle", 1, true, 1}, {"Run", 0.6f, true, 1}};
  g.transitions = {{"Idle", "Run", {{"AnimState", AnimationGraph::Check::Equals, 2}}, {}}};
  AnimationGraphs::registerGraph("animator test runner", g);

  auto* a = world.createObject("Runner").addComponent<Animator>();
  a->graph = "animator test runner";
  // Set before any frame has run, so the graph must be looked up by this call for the 2 to be
  // kept. The single frame that follows is enough to get from Idle to Run.
  a->SetInt("AnimState", 2);
  frames(1);
  EXPECT_EQ(a->currentState(), "Run");
  EXPECT_EQ(a->getInt("AnimState"), 2);
  EXPECT_EQ(countLog(LogLevel::Warning), 0);
}

TEST_F(AnimatorTest, AGraphRegisteredAfterTheFirstUseIsTakenUpWhenItArrives) {
  auto* a = world.createObject("Early").addComponent<Animator>();
  // This name must not be registered by another test: registerGraph is static and not tied to this
  // world, and the test needs the first lookup to fail.
  a->graph = "animator test late graph";
  a->SetInt("AnimState", 2);  // before the graph exists: one warning, nothing animates
  EXPECT_EQ(a->getInt("AnimState"), 0);

  AnimationGraph g;
  g.parameters = {{"AnimState", AnimationGraph::ParameterKind::Int, 0}};
  g.states = {{"Idle", 1, true, 1}, {"Run", 0.6f, true, 1}};
  g.transitions = {{"Idle", "Run", {{"AnimState", AnimationGraph::Check::Equals, 2}}, {}}};
  AnimationGraphs::registerGraph("animator test late graph", g);
  // The earlier SetInt was dropped, as getInt showed, so the value has to be set again now that
  // the graph exists.
  a->SetInt("AnimState", 2);
  frames(1);
  EXPECT_EQ(a->currentState(), "Run");
  EXPECT_EQ(countLog(LogLevel::Warning, "late graph"), 1);
}

TEST_F(AnimatorTest, SetParameterTakesNameAndValueInOneText) {
  // A refused text leaves all parameters at their defaults and warns once. Spaces around name and
  // value are ignored, and a trigger is set by its bare name, so "Attack=5" is refused. An int
  // takes no fraction, and a float must be finite.
  struct Case {
    const char* assignment;
    const char* parameters;  // every parameter afterwards
    bool accepted;
  } cases[] = {
      {"AnimState=2", "AnimState=2 Attack=false Crouched=false Blend=0.25", true},
      {" AnimState = -1 ", "AnimState=-1 Attack=false Crouched=false Blend=0.25", true},
      {"Attack", "AnimState=0 Attack=true Crouched=false Blend=0.25", true},
      {"Crouched=true", "AnimState=0 Attack=false Crouched=true Blend=0.25", true},
      {"Crouched=1", "AnimState=0 Attack=false Crouched=true Blend=0.25", true},
      {"Blend=0.75", "AnimState=0 Attack=false Crouched=false Blend=0.75", true},
      {"AnimState=1.5", "AnimState=0 Attack=false Crouched=false Blend=0.25", false},
      {"AnimState=", "AnimState=0 Attack=false Crouched=false Blend=0.25", false},
      {"Crouched=maybe", "AnimState=0 Attack=false Crouched=false Blend=0.25", false},
      {"Blend=inf", "AnimState=0 Attack=false Crouched=false Blend=0.25", false},
      {"Attack=5", "AnimState=0 Attack=false Crouched=false Blend=0.25", false},
      {"Speed=3", "AnimState=0 Attack=false Crouched=false Blend=0.25", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assignment);
    Animator& a = soldier();
    // Empties the log, so that the count below belongs to this assignment alone.
    logLines();
    // The call succeeds even when the text is refused; a refusal shows in the warning and the
    // unchanged parameters.
    ASSERT_TRUE(a.call("SetParameter", Value(c.assignment)));
    EXPECT_EQ(getField(a, "parameters").asText(), c.parameters);
    EXPECT_EQ(countLog(LogLevel::Warning), c.accepted ? 0 : 1);
  }
}

TEST_F(AnimatorTest, ABadGraphAnimatesNothingAfterOneWarningAndAFixedFieldRebuilds) {
  Animator& a = soldier();
  // The key is misspelt on purpose: one unknown key is enough to refuse the whole graph.
  a.graphJson = R"({ "states": [ { "name": "Idle", "lenght": 1 } ] })";
  frames(3);
  a.SetInt("AnimState", 1);
  EXPECT_EQ(state(a), "");
  EXPECT_EQ(a.normalizedTime(), 0);
  EXPECT_EQ(a.getInt("AnimState"), 0);
  auto lines = logLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines.front().text.find("states[0]: unknown key \"lenght\""), std::string::npos)
      << lines.front().text;

  // With the JSON text empty, the Animator goes by the name in graph instead.
  a.graphJson.clear();
  a.graph = "no graph has this name";
  frames(1);
  EXPECT_EQ(countLog(LogLevel::Warning, "no animation graph is registered"), 1);

  // graph still holds the unknown name, so this also shows that graphJson is preferred when both
  // are set.
  a.graphJson = kSoldierJson;
  a.SetInt("AnimState", 1);
  frames(2);
  EXPECT_EQ(state(a), "Walk");
}

}  // namespace
}  // namespace outpost
