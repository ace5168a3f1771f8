// Reads an AnimationGraph from JSON text, as scene files and the Animator's graph field hold it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/animation/AnimationGraph.h"

namespace outpost {

// The form, every key but the names optional:
//   { "name": "soldier",
//     "parameters": [ { "name": "AnimState", "kind": "int", "default": 0 },
//                     { "name": "Attack", "kind": "trigger" } ],
//     "states": [ { "name": "Idle", "length": 1, "loop": true, "speed": 1 } ],
//     "entry": "Idle",
//     "transitions": [ { "from": "Idle", "to": "Walk", "exitTime": 0.5,
//                        "conditions": [ { "parameter": "AnimState", "check": "equals",
//                                          "threshold": 1 } ] } ] }
// kind: int | float | bool | trigger; check: equals | notEquals | greater | less | isTrue |
// isFalse | isSet. A transition without "from" (or with "from": "") leaves any state.
// Unknown keys are refused, so a misspelt one is not silently ignored.
class AnimationGraphJson {
 public:
  struct Result {
    std::optional<AnimationGraph> graph;
    std::string error;  ///< Where and what, one line; empty on success.
    explicit operator bool() const { return graph.has_value(); }
  };

  static Result parse(std::string_view text);
};

}  // namespace outpost
