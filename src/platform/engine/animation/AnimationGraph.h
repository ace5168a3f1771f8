// The definition an AnimationController runs: parameters, states and the transitions between them.
// Plain data, so code and scene files can build one alike; the controller checks it when it starts.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace outpost {

struct AnimationGraph {
  enum class ParameterKind { Int, Float, Bool, Trigger };

  struct Parameter {
    std::string name;
    ParameterKind kind = ParameterKind::Float;
    // One number for every kind keeps the scene-file form flat: an int takes the nearest whole
    // number, a bool or a trigger is set when it is not 0.
    double defaultValue = 0;
    bool operator==(const Parameter&) const = default;
  };

  struct State {
    std::string name;
    float length = 1;  ///< Seconds of one pass at speed 1. [Limit: > 0; otherwise always finished]
    bool loop = true;
    float speed = 1;  ///< Playback rate. [Limit: >= 0]
    bool operator==(const State&) const = default;
  };

  // Which check suits which kind: Equals and NotEquals for ints; Greater and Less for ints and
  // floats; IsTrue and IsFalse for bools; IsSet for triggers.
  enum class Check { Equals, NotEquals, Greater, Less, IsTrue, IsFalse, IsSet };

  struct Condition {
    std::string parameter;
    Check check = Check::IsSet;
    double threshold = 0;  ///< What an int or float parameter is compared with.
    bool operator==(const Condition&) const = default;
  };

  struct Transition {
    std::string from;  ///< Source state; empty for a transition that leaves any state.
    std::string to;
    std::vector<Condition> conditions;  ///< All of them must hold.
    std::optional<float> exitTime;      ///< Normalized time of the source state to wait for. [>= 0]
    bool operator==(const Transition&) const = default;
  };

  std::string name;  ///< Only for log lines, so a warning says which model it came from.
  std::vector<Parameter> parameters;
  std::vector<State> states;
  std::string entryState;  ///< Empty: the first state.
  std::vector<Transition> transitions;
  bool operator==(const AnimationGraph&) const = default;
};

}  // namespace outpost
