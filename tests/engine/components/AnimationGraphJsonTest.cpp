/*
 * Checks reading an animation graph from JSON text. One test parses a complete graph and compares
 * the result field by field, including defaults for omitted keys. The other feeds in malformed
 * texts and looks for the place and the reason in the error message. The parse result tests true
 * on success, when its graph can be read, and false on failure, when its error says why.
 */
#include "platform/engine/animation/AnimationGraphJson.h"

#include <gtest/gtest.h>

#include <string>

namespace outpost {
namespace {

using Kind = AnimationGraph::ParameterKind;
using Check = AnimationGraph::Check;

TEST(AnimationGraphJson, ReadsEveryPartOfAGraph) {
  auto read = AnimationGraphJson::parse(R"({
    "name": "camera kick",
    "parameters": [ { "name": "Kick", "kind": "trigger" },
                    { "name": "Aiming", "kind": "bool", "default": true },
                    { "name": "Recoil", "kind": "float", "default": 0.5 } ],
    "states": [ { "name": "Rest" },
                { "name": "Kick", "length": 0.3, "loop": false, "speed": 2 } ],
    "entry": "Rest",
    "transitions": [ { "to": "Kick", "conditions": [ { "parameter": "Kick", "check": "isSet" } ] },
                     { "from": "Kick", "to": "Rest", "exitTime": 0.99,
                       "conditions": [ { "parameter": "Recoil", "check": "less",
                                         "threshold": 2 } ] } ]
  })");
  ASSERT_TRUE(read) << read.error;
  const AnimationGraph& g = *read.graph;
  EXPECT_EQ(g.name, "camera kick");
  // List sizes are asserted before indexing, so a short list ends the test here instead of
  // throwing from at().
  ASSERT_EQ(g.parameters.size(), 3u);
  EXPECT_EQ(g.parameters.at(0).kind, Kind::Trigger);
  EXPECT_EQ(g.parameters.at(1).kind, Kind::Bool);
  // A bool default shares the numeric field with the other kinds, so true is stored as 1.
  EXPECT_EQ(g.parameters.at(1).defaultValue, 1);
  EXPECT_EQ(g.parameters.at(2).defaultValue, 0.5);
  ASSERT_EQ(g.states.size(), 2u);
  EXPECT_EQ(g.states.at(0).length, 1) << "defaults for what is left out";
  EXPECT_TRUE(g.states.at(0).loop);
  EXPECT_FLOAT_EQ(g.states.at(1).length, 0.3f);
  EXPECT_FALSE(g.states.at(1).loop);
  EXPECT_EQ(g.states.at(1).speed, 2);
  EXPECT_EQ(g.entryState, "Rest");
  ASSERT_EQ(g.transitions.size(), 2u);
  EXPECT_EQ(g.transitions.at(0).from, "") << "no source: from any state";
  // The exit time is optional, so leaving it out stays distinct from an exit time of 0.
  EXPECT_FALSE(g.transitions.at(0).exitTime.has_value());
  EXPECT_EQ(g.transitions.at(1).exitTime, 0.99f);
  ASSERT_EQ(g.transitions.at(1).conditions.size(), 1u);
  EXPECT_EQ(g.transitions.at(1).conditions.at(0).check, Check::Less);
  EXPECT_EQ(g.transitions.at(1).conditions.at(0).threshold, 2);
}

TEST(AnimationGraphJson, SaysWhereAndWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;  // part of the message
  } cases[] = {
      {"{ \"states\": [ ", "not JSON"},
      {"[]", "expected an object"},
      {R"({ "state": [] })", "unknown key \"state\""},
      {R"({ "states": {} })", "states: expected an array"},
      {R"({ "states": [ { "length": 1 } ] })", "states[0]: \"name\" is missing"},
      {R"({ "states": [ { "name": "A", "length": "1" } ] })",
       "states[0].length: expected a number"},
      {R"({ "states": [ { "name": "A", "loop": 1 } ] })", "states[0].loop: expected true or false"},
      {R"({ "parameters": [ { "name": "P", "kind": "integer" } ] })",
       "parameters[0].kind: \"integer\" is none of int, float, bool, trigger"},
      {R"({ "transitions": [ { "to": "A" }, { "to": "B", "conditions": [ { "parameter": "P",
           "check": "eq" } ] } ] })",
       "transitions[1].conditions[0].check: \"eq\" is none of"},
      {R"({ "transitions": [ { "from": "A" } ] })", "transitions[0]: \"to\" is missing"},
      {R"({ "name": 3 })", "name: expected a string"},
  };
  for (const Case& c : cases) {
    // Adds the JSON text to a failure message, which would otherwise not show which case failed.
    SCOPED_TRACE(c.text);
    auto read = AnimationGraphJson::parse(c.text);
    EXPECT_FALSE(read);
    // Matches part of the message, so wording around the expected piece can change without
    // breaking the test.
    EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
  }
}

}  // namespace
}  // namespace outpost
