// Drives a model's AnimationController on its scene object: takes the graph from a field, moves
// it on with game time every frame and lets game code and the console set its parameters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/animation/AnimationController.h"
#include "platform/engine/core/Component.h"

namespace outpost {

// The graph is `graphJson` when that is set, else the graph registered as `graph`; it is built
// at the first use and again whenever either field changes (which starts it afresh). A graph
// that cannot be had leaves no controller, after one warning: writes do nothing, reads give
// 0, false and no state, until a graph of that name is registered. Parameters set during a frame
// are seen by the next update, at most a frame later.
class Animator : public Component {
 public:
  std::string graph;      ///< Name given to AnimationGraphs::registerGraph.
  std::string graphJson;  ///< A whole graph as AnimationGraphJson text; wins over `graph`.
  float speed = 1;        ///< Multiplies game time for this model. [Limit: >= 0]

  void SetInt(std::string_view name, int value);
  void SetFloat(std::string_view name, float value);
  void SetBool(std::string_view name, bool value);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  // "name=value" in one text, for the console and messages: a number for an int or a float,
  // true/false (or 1/0) for a bool; a trigger is set by its name alone.
  void SetParameter(const std::string& assignment);

  int getInt(std::string_view name);
  float getFloat(std::string_view name);
  bool getBool(std::string_view name);
  bool isTriggerSet(std::string_view name);

  const std::string& currentState();
  bool isInState(std::string_view name);
  // Of the current state: whole passes plus the part played (1 = a one-shot has finished).
  float normalizedTime();
  // 0..1 within the current pass.
  float phase();
  // Every parameter as "name=value", in graph order, space-separated.
  std::string parameterValues();

  // The controller as built from the fields now; null when they give no graph.
  AnimationController* controller();

  void onFrame() override;

  static void describe(TypeBuilder<Animator>& t);

 private:
  std::optional<AnimationGraph> buildGraph();

  bool built_ = false;
  std::optional<AnimationController> controller_;
  std::string builtGraph_;      // `graph` when controller_ was built
  std::string builtGraphJson_;  // `graphJson` then
};

}  // namespace outpost
