/*
 * Drives AnimationController with small graphs built by hand and checks which state it is in, how
 * far that state has played and what it warns about. A test fills an AnimationGraph, gives it to a
 * controller, writes parameters through the setters and then steps time with update(), the call
 * after which state changes are looked for. Warnings land in the LogSinks capture that the tests
 * share, so the tests that count them drain it with takeWarnings() first and read it again
 * afterwards.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/engine/animation/AnimationController.h"
#include "platform/engine/core/Log.h"

using namespace outpost;
using Kind = AnimationGraph::ParameterKind;
using Check = AnimationGraph::Check;

namespace {

// Empties the whole capture and returns only the warning texts, in order. Lines of other levels
// are dropped with it, so a test cannot look for them after this call.
std::vector<std::string> takeWarnings() {
  std::vector<std::string> out;
  for (LogLine& line : LogSinks::get().takeCaptured()) {
    if (line.level == LogLevel::Warning) out.push_back(std::move(line.text));
  }
  return out;
}

// The soldier's model: idle, walk, run and attack chosen by "AnimState", and a one-shot "Shoot"
// fired by the "Attack" trigger that returns to idle when it has played.
AnimationGraph soldierGraph() {
  AnimationGraph g;
  g.name = "soldier";
  g.parameters = {{"AnimState", Kind::Int, 0}, {"Attack", Kind::Trigger, 0}};
  // The numbers are the length in seconds, whether the state loops, and its speed. A step of 0.025
  // s therefore moves Run, at 0.5 s, by 0.05 of its length.
  g.states = {{"Idle", 2.0f, true, 1.0f},
              {"Walk", 1.0f, true, 1.0f},
              {"Run", 0.5f, true, 1.0f},
              {"Shoot", 0.5f, false, 1.0f}};
  // An empty source name makes a transition apply from any state. Order decides when several hold:
  // "Shoot" stands first because one of the AnimState rows holds for each of the values 0, 1 and 2
  // and would otherwise win over the trigger. The last row has no condition, just an exit time of
  // 1.0, one full pass of Shoot.
  g.transitions = {
      {"", "Shoot", {{"Attack", Check::IsSet}}, {}},
      {"", "Idle", {{"AnimState", Check::Equals, 0}}, {}},
      {"", "Walk", {{"AnimState", Check::Equals, 1}}, {}},
      {"", "Run", {{"AnimState", Check::Equals, 2}}, {}},
      {"Shoot", "Idle", {}, 1.0f},
  };
  return g;
}

// Two states, "From" and "To", and one transition guarded by a single condition.
AnimationGraph oneConditionGraph(AnimationGraph::Parameter parameter,
                                 AnimationGraph::Condition condition) {
  AnimationGraph g;
  g.parameters = {std::move(parameter)};
  g.states = {{"From"}, {"To"}};
  // The empty last field sets no exit time, so the condition alone decides, at the first update
  // after it holds.
  g.transitions = {{"From", "To", {std::move(condition)}, {}}};
  return g;
}

}  // namespace

TEST(AnimationController, StartsInTheEntryStateWithDefaults) {
  AnimationGraph g = soldierGraph();
  g.entryState = "Walk";
  // The third field is the default, kept as a number for each kind, so 1 stands for true in the
  // bool below.
  g.parameters.push_back({"Speed", Kind::Float, 1.5});
  g.parameters.push_back({"Grounded", Kind::Bool, 1});
  AnimationController c(g);
  // No update() has run, so these reads show what the constructor alone sets up.
  EXPECT_EQ(c.currentState(), "Walk");
  EXPECT_EQ(c.normalizedTime(), 0.0f);
  EXPECT_EQ(c.getFloat("Speed"), 1.5f);
  EXPECT_TRUE(c.getBool("Grounded"));
  EXPECT_FALSE(c.isTriggerSet("Attack"));

  AnimationController first(soldierGraph());
  EXPECT_EQ(first.currentState(), "Idle") << "no entry state named: the first state";
}

TEST(AnimationController, TriggerFiresOneTransitionAndIsConsumed) {
  AnimationController c(soldierGraph());
  c.setTrigger("Attack");
  EXPECT_TRUE(c.isTriggerSet("Attack"));
  // The graph's first transition holds now, and taking it clears the trigger within the same
  // update.
  c.update(0.025f);
  EXPECT_EQ(c.currentState(), "Shoot");
  EXPECT_FALSE(c.isTriggerSet("Attack"));

  // The shot plays out and goes back to idle; with the trigger consumed it does not fire again.
  for (int i = 0; i < 40; ++i) c.update(0.025f);
  // Forty steps of 0.025 s make 1 s, twice Shoot's length. AnimState is still 0, so the any-state
  // transition to Idle leads here as well as Shoot's own exit. A trigger still set would keep
  // sending the controller back to Shoot.
  EXPECT_EQ(c.currentState(), "Idle");
}

TEST(AnimationController, TriggerStaysSetUntilATransitionUsesIt) {
  AnimationGraph g;
  g.parameters = {{"Go", Kind::Trigger, 0}};
  g.states = {{"Wait", 1.0f}, {"Ready", 1.0f}, {"Gone", 1.0f}};
  // The first transition tests only the exit time and the second only the trigger, so the trigger
  // has to outlive a transition that does not mention it.
  g.transitions = {{"Wait", "Ready", {}, 1.0f}, {"Ready", "Gone", {{"Go", Check::IsSet}}, {}}};
  AnimationController c(g);
  c.setTrigger("Go");
  c.update(0.5f);
  EXPECT_EQ(c.currentState(), "Wait");
  EXPECT_TRUE(c.isTriggerSet("Go")) << "nothing in Wait tests the trigger";
  // This brings Wait to exactly 1.0, its exit time. The trigger would also allow Ready to Gone,
  // but that waits for the next update, since one update takes one transition.
  c.update(0.5f);
  EXPECT_EQ(c.currentState(), "Ready");
  EXPECT_TRUE(c.isTriggerSet("Go"));
  c.update(0.1f);
  EXPECT_EQ(c.currentState(), "Gone");
  EXPECT_FALSE(c.isTriggerSet("Go"));
}

TEST(AnimationController, ResetTriggerWithdrawsIt) {
  AnimationController c(soldierGraph());
  c.setTrigger("Attack");
  // Both calls fall between two updates, so the controller never acts on the trigger; without the
  // reset the next update would enter Shoot.
  c.resetTrigger("Attack");
  c.update(0.025f);
  EXPECT_EQ(c.currentState(), "Idle");
}

TEST(AnimationController, EachConditionKind) {
  struct Case {
    const char* what;
    AnimationGraph::Parameter parameter;
    AnimationGraph::Condition condition;
    double value;  // written through the setter of the parameter's kind
    bool fires;
  };
  // Greater and Less are strict, so each has a row where the value equals the limit and must not
  // fire. The float limit 0.5 is exact in binary, which keeps that comparison exact after the
  // narrowing from double to float. Defaults are picked to fail their own condition, such as 5 for
  // "less than 2".
  const Case cases[] = {
      {"int equals, equal", {"N", Kind::Int, 0}, {"N", Check::Equals, 3}, 3, true},
      {"int equals, other", {"N", Kind::Int, 0}, {"N", Check::Equals, 3}, 2, false},
      {"int not equals, other", {"N", Kind::Int, 3}, {"N", Check::NotEquals, 3}, 4, true},
      {"int not equals, equal", {"N", Kind::Int, 3}, {"N", Check::NotEquals, 3}, 3, false},
      {"int greater, above", {"N", Kind::Int, 0}, {"N", Check::Greater, 2}, 3, true},
      {"int greater, equal", {"N", Kind::Int, 0}, {"N", Check::Greater, 2}, 2, false},
      {"int less, below", {"N", Kind::Int, 5}, {"N", Check::Less, 2}, 1, true},
      {"int less, equal", {"N", Kind::Int, 5}, {"N", Check::Less, 2}, 2, false},
      {"int less, negative", {"N", Kind::Int, 5}, {"N", Check::Less, 0}, -1, true},
      {"float greater, above", {"X", Kind::Float, 0}, {"X", Check::Greater, 0.5}, 0.6, true},
      {"float greater, equal", {"X", Kind::Float, 0}, {"X", Check::Greater, 0.5}, 0.5, false},
      {"float less, below", {"X", Kind::Float, 1}, {"X", Check::Less, 0.5}, 0.4, true},
      {"float less, equal", {"X", Kind::Float, 1}, {"X", Check::Less, 0.5}, 0.5, false},
      {"bool true, set", {"B", Kind::Bool, 0}, {"B", Check::IsTrue}, 1, true},
      {"bool true, clear", {"B", Kind::Bool, 0}, {"B", Check::IsTrue}, 0, false},
      {"bool false, clear", {"B", Kind::Bool, 1}, {"B", Check::IsFalse}, 0, true},
      {"bool false, set", {"B", Kind::Bool, 1}, {"B", Check::IsFalse}, 1, false},
      {"trigger set", {"T", Kind::Trigger, 0}, {"T", Check::IsSet}, 1, true},
      {"trigger not set", {"T", Kind::Trigger, 0}, {"T", Check::IsSet}, 0, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    AnimationController c(oneConditionGraph(k.parameter, k.condition));
    c.update(0.01f);
    // If the default already fired, the state would be "To" before the value is written, and the
    // check after the second update would prove nothing.
    ASSERT_EQ(c.currentState(), "From") << "the default alone does not fire it";
    const std::string& name = k.parameter.name;
    // The setter must match the parameter's kind, because a mismatched one is ignored with a
    // warning and the row would then test only the default.
    switch (k.parameter.kind) {
      case Kind::Int:
        c.setInt(name, int(k.value));
        break;
      case Kind::Float:
        c.setFloat(name, float(k.value));
        break;
      case Kind::Bool:
        c.setBool(name, k.value != 0);
        break;
      case Kind::Trigger:
        // A trigger has no setter for "off"; leaving it alone is how the row for an unset trigger
        // is made.
        if (k.value != 0) c.setTrigger(name);
        break;
    }
    c.update(0.01f);
    EXPECT_EQ(c.currentState(), k.fires ? "To" : "From");
  }
  // A setter or check that did not suit its parameter's kind would have left a warning here.
  EXPECT_TRUE(takeWarnings().empty());
}

TEST(AnimationController, AllConditionsOfATransitionMustHold) {
  AnimationGraph g;
  g.parameters = {{"Speed", Kind::Float, 0}, {"Grounded", Kind::Bool, 0}};
  g.states = {{"Stand"}, {"Move"}};
  g.transitions = {
      {"Stand", "Move", {{"Speed", Check::Greater, 0.1}, {"Grounded", Check::IsTrue}}, {}}};
  AnimationController c(g);
  c.setFloat("Speed", 2);
  // Speed already passes, 2 being above 0.1, so only Grounded holds the transition back.
  c.update(0.01f);
  EXPECT_EQ(c.currentState(), "Stand");
  c.setBool("Grounded", true);
  c.update(0.01f);
  EXPECT_EQ(c.currentState(), "Move");
}

TEST(AnimationController, NormalizedTimeIsTimeTimesSpeedOverLength) {
  struct Case {
    const char* what;
    AnimationGraph::State state;
    float seconds;
    // Seconds times speed over length: 0.5 s at speed 2 in a 2 s state gives 0.5.
    float normalized;
    // The place within the current pass. A looping state keeps the fraction, so 2.5 gives 0.5; a
    // one-shot past its end stays at 1, so 1.5 gives 1.
    float phase;
  };
  const Case cases[] = {
      {"a quarter", {"S", 2.0f, true, 1.0f}, 0.5f, 0.25f, 0.25f},
      {"double speed", {"S", 2.0f, true, 2.0f}, 0.5f, 0.5f, 0.5f},
      {"looping keeps counting passes", {"S", 1.0f, true, 1.0f}, 2.5f, 2.5f, 0.5f},
      {"one-shot grows past its end", {"S", 1.0f, false, 1.0f}, 1.5f, 1.5f, 1.0f},
      {"speed 0 stands still", {"S", 1.0f, true, 0.0f}, 3.0f, 0.0f, 0.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    AnimationGraph g;
    g.states = {k.state};
    AnimationController c(g);
    // Frame-sized steps, as the game takes them.
    const int steps = int(k.seconds / 0.025f + 0.5f);
    // The step count is rounded because 0.025 has no exact float form and plain truncation could
    // lose a step; 0.5 s gives 20 steps and 3 s gives 120.
    for (int i = 0; i < steps; ++i) c.update(0.025f);
    // Adding 0.025f many times gathers rounding error, hence a tolerance instead of equality.
    EXPECT_NEAR(c.normalizedTime(), k.normalized, 1e-4f);
    EXPECT_NEAR(c.phase(), k.phase, 1e-4f);
  }
}

TEST(AnimationController, OneShotReadsFinishedOnceItHasPlayed) {
  AnimationGraph g;
  g.states = {{"Kick", 0.3f, false}};
  AnimationController c(g);
  c.update(0.2f);
  EXPECT_LT(c.normalizedTime(), 1.0f);
  // 0.2 and 0.1 together are just the 0.3 s length. The sum must not round to a value below 1, or
  // code waiting for the end would wait one more update.
  c.update(0.1f);
  EXPECT_GE(c.normalizedTime(), 1.0f);
  c.update(5.0f);
  EXPECT_GE(c.normalizedTime(), 1.0f);
  EXPECT_EQ(c.currentState(), "Kick");
}

TEST(AnimationController, BadTimeStepsDoNotMoveTime) {
  AnimationGraph g;
  g.states = {{"S", 1.0f}};
  AnimationController c(g);
  // Time is moved off zero first, so that a bad step which resets it would show as well as one
  // which advances it. Half a second is exact in float, which allows the equality check below. A
  // NaN that was added once would also spoil every later time.
  c.update(0.5f);
  for (float dt :
       {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    c.update(dt);
    EXPECT_EQ(c.normalizedTime(), 0.5f) << dt;
  }
}

TEST(AnimationController, ExitTimeWaitsForTheSourceStateAndItsConditions) {
  AnimationGraph g;
  g.parameters = {{"Done", Kind::Bool, 0}};
  g.states = {{"Reload", 1.0f, false}, {"Ready", 1.0f}};
  g.transitions = {{"Reload", "Ready", {{"Done", Check::IsTrue}}, 0.5f}};
  AnimationController c(g);
  c.setBool("Done", true);
  // Normalized time is 0.25 here, then 0.75 after the next step and 0.76 at the last, against an
  // exit time of 0.5. The condition is switched so that each requirement is once the only one
  // missing.
  c.update(0.25f);
  EXPECT_EQ(c.currentState(), "Reload") << "conditions hold, but the exit time is not reached";
  c.setBool("Done", false);
  c.update(0.5f);
  EXPECT_EQ(c.currentState(), "Reload") << "the exit time is passed, but a condition fails";
  c.setBool("Done", true);
  c.update(0.01f);
  EXPECT_EQ(c.currentState(), "Ready");
  // The time by which Reload overran its exit time is not carried into Ready.
  EXPECT_EQ(c.normalizedTime(), 0.0f) << "a new state starts from its beginning";
}

TEST(AnimationController, AnyStateTransitionDoesNotRestartItsOwnTarget) {
  AnimationController c(soldierGraph());
  c.setInt("AnimState", 1);
  c.update(0.025f);
  EXPECT_EQ(c.currentState(), "Walk");
  // The update above entered Walk at time 0, and 20 steps of 0.025 s bring it to 0.5. If the
  // any-state transition fired again on each step, the time would stay at 0.
  for (int i = 0; i < 20; ++i) c.update(0.025f);
  EXPECT_NEAR(c.normalizedTime(), 0.5f, 1e-4f) << "Walk keeps playing while AnimState stays 1";
  c.setInt("AnimState", 2);
  c.update(0.025f);
  EXPECT_EQ(c.currentState(), "Run");
}

TEST(AnimationController, AnyStateTransitionsComeFirstAndInGraphOrder) {
  AnimationController c(soldierGraph());
  // Both the trigger and AnimState = 2 hold: the trigger's transition is listed first.
  c.setInt("AnimState", 2);
  c.setTrigger("Attack");
  c.update(0.025f);
  EXPECT_EQ(c.currentState(), "Shoot");
  // Shoot's own exit needs its end, but the any-state transition to Run holds now.
  c.update(0.025f);
  // The trigger was used up by the first update while AnimState is still 2, so the Run transition
  // is now the first that holds.
  EXPECT_EQ(c.currentState(), "Run");
}

TEST(AnimationController, TakesAtMostOneTransitionPerUpdate) {
  AnimationGraph g;
  g.states = {{"A"}, {"B"}, {"C"}};
  // Neither transition has a condition or an exit time, so a controller that followed the chain
  // within one update would show "C" first.
  g.transitions = {{"A", "B", {}, {}}, {"B", "C", {}, {}}};
  AnimationController c(g);
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    c.update(0.01f);
    seen.push_back(c.currentState());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"B", "C", "C"}));
}

TEST(AnimationController, ResetGoesBackToTheStart) {
  AnimationController c(soldierGraph());
  c.setInt("AnimState", 2);
  // The first update enters Run and the second plays 0.1 s of it, so that state, time, parameter
  // and pending trigger all differ from their starting values before the reset.
  c.update(0.1f);
  c.update(0.1f);
  c.setTrigger("Attack");
  c.reset();
  EXPECT_EQ(c.currentState(), "Idle");
  EXPECT_EQ(c.normalizedTime(), 0.0f);
  EXPECT_EQ(c.getInt("AnimState"), 0);
  EXPECT_FALSE(c.isTriggerSet("Attack"));
}

TEST(AnimationController, UnknownOrMistypedParameterWarnsOnceAndIsIgnored) {
  takeWarnings();
  AnimationController c(soldierGraph());
  // Three rounds of two different mistakes must give two warnings, not six.
  for (int i = 0; i < 3; ++i) {
    c.setInt("AnimStat", 2);
    c.setTrigger("AnimState");
  }
  // Reading an unknown name gives 0, and adds no warning to the two counted below.
  EXPECT_EQ(c.getInt("AnimStat"), 0);
  EXPECT_EQ(c.getInt("AnimState"), 0) << "the trigger setter did not touch the int";
  EXPECT_FALSE(c.hasParameter("AnimStat"));
  std::vector<std::string> warnings = takeWarnings();
  // This stops the test when a warning is missing, before the lines below index into the list.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0], "Animation controller \"soldier\": no parameter \"AnimStat\"");
  EXPECT_EQ(warnings[1],
            "Animation controller \"soldier\": parameter \"AnimState\" is an int, not a trigger");

  c.update(0.025f);
  EXPECT_EQ(c.currentState(), "Idle");
}

TEST(AnimationController, FaultyTransitionsAreLeftOutWithAWarning) {
  takeWarnings();
  AnimationGraph g;
  g.parameters = {{"Speed", Kind::Float, 1}};
  g.states = {{"A"}, {"B"}};
  // Each row has one fault: an unknown target, an unknown parameter, a check that does not suit
  // the kind, and a negative exit time. Speed defaults to 1, so the third row would hold if its
  // check were accepted.
  g.transitions = {
      {"A", "Nowhere", {}, {}},
      {"A", "B", {{"Missing", Check::IsSet}}, {}},
      {"A", "B", {{"Speed", Check::Equals, 1}}, {}},  // floats have no equality test
      {"A", "B", {}, -1.0f},
  };
  AnimationController c(g);
  EXPECT_EQ(takeWarnings().size(), 4u);
  // Five seconds of updates give any transition that was wrongly kept the chance to move the
  // controller to B.
  for (int i = 0; i < 10; ++i) c.update(0.5f);
  EXPECT_EQ(c.currentState(), "A");
}

TEST(AnimationController, GraphWithoutStatesIsHarmless) {
  takeWarnings();
  AnimationGraph g;
  g.parameters = {{"N", Kind::Int, 0}};
  AnimationController c(g);
  // Parameters work without any state: the value is stored and read back, while the state name
  // stays empty and the time 0.
  c.setInt("N", 1);
  c.update(0.1f);
  EXPECT_EQ(c.currentState(), "");
  EXPECT_EQ(c.normalizedTime(), 0.0f);
  EXPECT_EQ(c.getInt("N"), 1);
  EXPECT_EQ(takeWarnings().size(), 1u);
}

TEST(AnimationController, StateWithoutLengthCountsAsFinished) {
  takeWarnings();
  AnimationGraph g;
  g.states = {{"Flash", 0.0f, false}, {"After"}};
  g.transitions = {{"Flash", "After", {}, 1.0f}};
  AnimationController c(g);
  // The one warning is for the zero length of Flash; After has the default length and adds none.
  EXPECT_EQ(takeWarnings().size(), 1u);
  // Dividing by a zero length would give NaN or infinity. Reading 1 instead lets the exit time of
  // 1.0 pass at the first update, so the controller does not get stuck here.
  EXPECT_EQ(c.normalizedTime(), 1.0f);
  c.update(0.025f);
  EXPECT_EQ(c.currentState(), "After");
}

TEST(AnimationController, ControllersOfEqualGraphsShareThePlanButNotTheirState) {
  takeWarnings();
  AnimationController a = AnimationController::shared(soldierGraph());
  AnimationController b = AnimationController::shared(soldierGraph());
  // The addresses are compared, not the contents: both controllers refer to one graph object.
  EXPECT_EQ(&a.graph(), &b.graph());
  a.setInt("AnimState", 2);
  a.setTrigger("Attack");
  // Both are stepped by the same time, so only their own parameters can make them differ.
  a.update(0.1f);
  b.update(0.1f);
  EXPECT_EQ(a.currentState(), "Shoot");
  EXPECT_EQ(b.currentState(), "Idle");
  EXPECT_EQ(b.getInt("AnimState"), 0);
  EXPECT_FALSE(b.isTriggerSet("Attack"));

  // Same name, other content: a plan of its own, run as its own graph says.
  AnimationGraph faster = soldierGraph();
  faster.states.at(0).speed = 4;
  AnimationController c = AnimationController::shared(faster);
  // Sharing goes by content, since both graphs are still named "soldier".
  EXPECT_NE(&c.graph(), &a.graph());
  c.update(0.5f);
  EXPECT_FLOAT_EQ(c.normalizedTime(), 0.5f * 4 / 2.0f);

  // A faulty graph is warned about by the first controller only; the others still run it as
  // checked, and each warns once of its own misuse.
  AnimationGraph broken;
  broken.name = "broken";
  broken.parameters = {{"N", Kind::Int, 0}};
  broken.states = {{"A"}, {"B"}};
  broken.transitions = {{"A", "Nowhere", {}, {}}, {"A", "B", {{"N", Check::Equals, 1}}, {}}};
  AnimationController first = AnimationController::shared(broken);
  EXPECT_EQ(takeWarnings().size(), 1u);
  AnimationController second = AnimationController::shared(broken);
  EXPECT_TRUE(takeWarnings().empty());
  // The valid transition of the broken graph must still work in the controller that got no warning
  // about the faulty one.
  second.setInt("N", 1);
  second.update(0.1f);
  EXPECT_EQ(second.currentState(), "B");
  EXPECT_EQ(first.currentState(), "A");
  first.setFloat("N", 1);
  first.setFloat("N", 1);
  second.setFloat("N", 1);
  // Three wrong calls give two lines: the repeat by first is silent, while second still reports
  // its own, so the record of what was warned about is kept per controller.
  EXPECT_EQ(takeWarnings().size(), 2u);
}
