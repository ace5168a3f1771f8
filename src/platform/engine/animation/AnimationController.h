// Runs one AnimationGraph for one model: holds its parameter values, the current state and how far
// that state has played. A single layer, the one models and the camera read.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animation/AnimationGraph.h"

namespace outpost {

// Timing rules the game relies on:
// - Normalized time is time spent in the current state × its speed ÷ its length. It neither wraps
//   nor clamps: the whole part counts finished passes, so a one-shot state has finished once it
//   reads >= 1, and a looping one reads 2.5 halfway through its third pass. phase() is the
//   position within the pass, for posing.
// - update(dt) first advances the current state, then takes at most one transition: any-state
//   transitions first, then the current state's own, each in graph order. The new state starts at
//   normalized time 0. One transition per update means every state entered is seen for at least
//   one frame, even in a chain of transitions that all hold at once.
// - An any-state transition never re-enters the state it would leave; otherwise a condition that
//   keeps holding would restart its target every frame.
// - A trigger stays set until a transition whose conditions test it fires; that clears it.
// - A name that is not a parameter of the asked kind is ignored (reads give 0 / false), with one
//   warning per controller and problem. Faults in the graph itself are warned about when the
//   controller is built; a transition that cannot work is left out.
class AnimationController {
 public:
  explicit AnimationController(AnimationGraph graph);
  // As the constructor, but controllers made from equal graphs share one checked copy of it:
  // a thousand soldiers then read one set of states and transitions, not a thousand. The graph's
  // own faults are warned about once, by the first of them.
  static AnimationController shared(AnimationGraph graph);

  void setInt(std::string_view name, int value);
  void setFloat(std::string_view name, float value);
  void setBool(std::string_view name, bool value);
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);

  int getInt(std::string_view name) const;
  float getFloat(std::string_view name) const;
  bool getBool(std::string_view name) const;
  bool isTriggerSet(std::string_view name) const;
  bool hasParameter(std::string_view name) const;

  void update(float dt);  ///< dt: seconds of game time; negative or not finite counts as 0.
  // Back to the entry state at time 0 with every parameter at its default, as a fresh controller.
  void reset();

  // Empty when the graph has no states.
  const std::string& currentState() const;
  bool isInState(std::string_view name) const;
  float normalizedTime() const;
  float phase() const;  ///< 0..1 within the current pass; a finished one-shot stays at 1.

  // The graph as run, after the checks made when the controller was built.
  const AnimationGraph& graph() const { return plan_->graph; }

 private:
  using Kind = AnimationGraph::ParameterKind;

  struct Value {
    int i = 0;
    float f = 0;
    bool b = false;
  };
  struct Guard {
    std::size_t parameter;
    AnimationGraph::Check check;
    double threshold;
  };
  struct Route {
    std::size_t to;
    std::vector<Guard> guards;
    std::optional<float> exitTime;
  };

  // What the controller runs, worked out from the graph once; shared by equal graphs.
  struct Plan {
    AnimationGraph source;  // as given, to tell equal graphs
    AnimationGraph graph;   // as run
    std::size_t entry = 0;
    std::vector<Route> anyStateRoutes;
    std::vector<std::vector<Route>> stateRoutes;  // by source state
    std::set<std::string> warnings;               // found while working it out
  };
  explicit AnimationController(std::shared_ptr<const Plan> plan);

  void buildParameters(Plan& plan);
  void buildStates(Plan& plan);
  void buildRoutes(Plan& plan);
  std::optional<Route> buildRoute(const AnimationGraph::Transition& transition, std::size_t index);

  std::optional<std::size_t> parameterIndex(std::string_view name) const;
  std::optional<std::size_t> stateIndex(std::string_view name) const;
  // The parameter named, when it has the kind the caller needs; otherwise warns once.
  Value* slot(std::string_view name, Kind kind);
  const Value* slot(std::string_view name, Kind kind) const;

  bool passes(const Route& route) const;
  bool holds(const Guard& guard) const;
  void take(const Route& route);
  void warnOnce(const std::string& problem) const;

  std::shared_ptr<const Plan> plan_;
  std::vector<Value> values_;  // parallel to plan_->graph.parameters
  std::optional<std::size_t> current_;
  double normalized_ = 0;
  mutable std::set<std::string> warned_;
};

}  // namespace outpost
