/*
 * Checks an animation graph once, turns its name-based transitions into index-based routes inside
 * a Plan, and then plays that plan for one model. Routes are built after parameters and states,
 * and reset() comes last because it needs the entry state and the sized value list. Each update
 * advances the current state and follows at most one route, which passes() and holds() test and
 * take() carries out. Once built, a plan is only read, so controllers can share it while each
 * keeps its own values, state and set of warnings.
 */
#include "platform/engine/animation/AnimationController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "platform/engine/core/Log.h"

namespace outpost {

namespace {

using Kind = AnimationGraph::ParameterKind;
using Check = AnimationGraph::Check;

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Int:
      return "an int";
    case Kind::Float:
      return "a float";
    case Kind::Bool:
      return "a bool";
    case Kind::Trigger:
      return "a trigger";
  }
  return "unknown";
}

// buildRoute() enforces this pairing, so holds() can read the field of Value that belongs to the
// check without testing the kind again.
bool checkSuits(Check check, Kind kind) {
  switch (check) {
    case Check::Equals:
    case Check::NotEquals:
      return kind == Kind::Int;
    case Check::Greater:
    case Check::Less:
      return kind == Kind::Int || kind == Kind::Float;
    case Check::IsTrue:
    case Check::IsFalse:
      return kind == Kind::Bool;
    case Check::IsSet:
      return kind == Kind::Trigger;
  }
  return false;
}

// Clamps before the cast, which would be undefined for a number outside the int range: 2.5 becomes
// 3, 1e12 becomes 2147483647, and NaN or infinity becomes 0.
int wholeNumber(double v) {
  if (!std::isfinite(v)) return 0;
  constexpr double lo = std::numeric_limits<int>::min();
  constexpr double hi = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(std::round(v), lo, hi));
}

}  // namespace

AnimationController::AnimationController(AnimationGraph graph) {
  auto plan = std::make_shared<Plan>();
  // This copy stays as given for shared() to compare with, since buildStates() may change lengths
  // and speeds in the other one.
  plan->source = graph;
  plan->graph = std::move(graph);
  plan_ = plan;  // read by the lookups below while the plan is worked out
  buildParameters(*plan);
  buildStates(*plan);
  buildRoutes(*plan);
  // Kept in the plan so that later controllers sharing it start with these problems already
  // recorded and do not log them again.
  plan->warnings = warned_;
  reset();
}

// Takes over a finished plan without checking it again. The initialisers of values_ and warned_
// read plan_, so plan_ must stay declared before them in the class.
AnimationController::AnimationController(std::shared_ptr<const Plan> plan)
    : plan_(std::move(plan)), values_(plan_->graph.parameters.size()), warned_(plan_->warnings) {
  reset();
}

// Reuses a plan only while some controller still holds it and its source equals the given graph;
// the name merely finds the candidate. A different graph under a known name gets a plan of its own
// and takes over the entry, while controllers on the former plan keep that alive through their own
// pointers.
AnimationController AnimationController::shared(AnimationGraph graph) {
  // Game thread only, as every controller. Plans go when the last controller using them does.
  static std::map<std::string, std::weak_ptr<const Plan>> plans;
  std::weak_ptr<const Plan>& known = plans[graph.name];
  if (std::shared_ptr<const Plan> plan = known.lock(); plan && plan->source == graph)
    return AnimationController(std::move(plan));
  AnimationController fresh(std::move(graph));
  // Stored before the sweep below, which drops entries whose plan is gone; fresh still holds this
  // one, so it survives.
  known = fresh.plan_;
  // Models whose graphs come from their own files are named by path, one name each.
  std::erase_if(plans, [](const auto& entry) { return entry.second.expired(); });
  return fresh;
}

void AnimationController::buildParameters(Plan& plan) {
  values_.resize(plan.graph.parameters.size());
  for (std::size_t i = 0; i < plan.graph.parameters.size(); ++i) {
    const auto& p = plan.graph.parameters[i];
    // The lookup returns the first match, so a later duplicate finds an index other than its own.
    // It still keeps its slot, which leaves values_ parallel to the parameters.
    if (parameterIndex(p.name) != i) {
      warnOnce(fmt::format("parameter \"{}\" is declared twice; the first one is used", p.name));
    }
  }
}

void AnimationController::buildStates(Plan& plan) {
  for (std::size_t i = 0; i < plan.graph.states.size(); ++i) {
    auto& s = plan.graph.states[i];
    if (stateIndex(s.name) != i) {
      warnOnce(fmt::format("state \"{}\" is declared twice; the first one is used", s.name));
    }
    if (!(s.length > 0) || !std::isfinite(s.length)) {
      warnOnce(fmt::format("state \"{}\" has no positive length; it counts as finished", s.name));
      // Zero marks an unusable length: update() then skips the division and normalizedTime() reads
      // 1.
      s.length = 0;
    }
    if (!(s.speed >= 0) || !std::isfinite(s.speed)) {
      warnOnce(fmt::format("state \"{}\" has speed {}; it stands still", s.name, s.speed));
      s.speed = 0;
    }
  }
  if (plan.graph.states.empty()) {
    warnOnce("has no states");
    return;
  }
  // plan.entry stays 0, the first state, both here and when the named entry is unknown.
  if (plan.graph.entryState.empty()) return;
  if (auto entry = stateIndex(plan.graph.entryState)) {
    plan.entry = *entry;
  } else {
    warnOnce(fmt::format("entry state \"{}\" does not exist; starting in \"{}\"",
                         plan.graph.entryState, plan.graph.states.front().name));
  }
}

// Files each usable transition under its source state in graph order, which matters because
// update() takes the first route that passes.
void AnimationController::buildRoutes(Plan& plan) {
  plan.stateRoutes.assign(plan.graph.states.size(), {});
  for (std::size_t i = 0; i < plan.graph.transitions.size(); ++i) {
    const auto& t = plan.graph.transitions[i];
    std::optional<Route> route = buildRoute(t, i);
    if (!route) continue;
    if (t.from.empty()) {
      plan.anyStateRoutes.push_back(std::move(*route));
    } else if (auto from = stateIndex(t.from)) {
      plan.stateRoutes.at(*from).push_back(std::move(*route));
    }
  }
}

// Goes on after a problem so that one build reports the different faults of a transition; a single
// fault is enough to return nothing.
std::optional<AnimationController::Route> AnimationController::buildRoute(
    const AnimationGraph::Transition& t, std::size_t index) {
  const std::string where = fmt::format("transition {} (\"{}\" to \"{}\")", index,
                                        t.from.empty() ? "any state" : t.from, t.to);
  bool usable = true;
  auto refuse = [&](const std::string& why) {
    warnOnce(fmt::format("{} {}; it is left out", where, why));
    usable = false;
  };
  if (!t.from.empty() && !stateIndex(t.from)) refuse("leaves an unknown state");
  std::optional<std::size_t> to = stateIndex(t.to);
  if (!to) refuse("goes to an unknown state");
  // The 0 only fills the field when the target is unknown; such a route has already been refused
  // and is not returned.
  Route route{to.value_or(0), {}, t.exitTime};
  if (t.exitTime && (!(*t.exitTime >= 0) || !std::isfinite(*t.exitTime))) {
    refuse(fmt::format("has exit time {}", *t.exitTime));
  }
  for (const auto& c : t.conditions) {
    std::optional<std::size_t> p = parameterIndex(c.parameter);
    if (!p) {
      refuse(fmt::format("checks unknown parameter \"{}\"", c.parameter));
      continue;
    }
    Kind kind = plan_->graph.parameters.at(*p).kind;
    if (!checkSuits(c.check, kind)) {
      refuse(fmt::format("checks \"{}\", {}, in a way that does not suit it", c.parameter,
                         kindName(kind)));
      continue;
    }
    route.guards.push_back({*p, c.check, c.threshold});
  }
  if (!usable) return std::nullopt;
  return route;
}

void AnimationController::reset() {
  const AnimationGraph& graph = plan_->graph;
  for (std::size_t i = 0; i < graph.parameters.size(); ++i) {
    double d = graph.parameters[i].defaultValue;
    Value& v = values_.at(i);
    // All three fields are filled whatever the kind, and readers pick the one they need: a default
    // of 2.6 gives i = 3, f = 2.6 and b = true.
    v.i = wholeNumber(d);
    v.f = std::isfinite(d) ? static_cast<float>(d) : 0.0f;
    v.b = d != 0;
  }
  current_.reset();
  // Without states current_ stays empty, and update() and the state readers test for that before
  // indexing.
  if (!graph.states.empty()) current_ = plan_->entry;
  normalized_ = 0;
}

std::optional<std::size_t> AnimationController::parameterIndex(std::string_view name) const {
  const AnimationGraph& graph = plan_->graph;
  for (std::size_t i = 0; i < graph.parameters.size(); ++i) {
    if (graph.parameters[i].name == name) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> AnimationController::stateIndex(std::string_view name) const {
  const AnimationGraph& graph = plan_->graph;
  for (std::size_t i = 0; i < graph.states.size(); ++i) {
    if (graph.states[i].name == name) return i;
  }
  return std::nullopt;
}

const AnimationController::Value* AnimationController::slot(std::string_view name,
                                                            Kind kind) const {
  std::optional<std::size_t> i = parameterIndex(name);
  if (!i) {
    warnOnce(fmt::format("no parameter \"{}\"", name));
    return nullptr;
  }
  Kind actual = plan_->graph.parameters.at(*i).kind;
  if (actual != kind) {
    warnOnce(fmt::format("parameter \"{}\" is {}, not {}", name, kindName(actual), kindName(kind)));
    return nullptr;
  }
  return &values_.at(*i);
}

AnimationController::Value* AnimationController::slot(std::string_view name, Kind kind) {
  // Casting const away is sound because the value belongs to this object, which is not const here.
  return const_cast<Value*>(std::as_const(*this).slot(name, kind));
}

void AnimationController::setInt(std::string_view name, int value) {
  if (Value* v = slot(name, Kind::Int)) v->i = value;
}

void AnimationController::setFloat(std::string_view name, float value) {
  // Refused so that guards do not compare against NaN or infinity; the previous value stays.
  if (!std::isfinite(value)) {
    warnOnce(fmt::format("parameter \"{}\" was given {}; the value is kept", name, value));
    return;
  }
  if (Value* v = slot(name, Kind::Float)) v->f = value;
}

void AnimationController::setBool(std::string_view name, bool value) {
  if (Value* v = slot(name, Kind::Bool)) v->b = value;
}

void AnimationController::setTrigger(std::string_view name) {
  if (Value* v = slot(name, Kind::Trigger)) v->b = true;
}

void AnimationController::resetTrigger(std::string_view name) {
  if (Value* v = slot(name, Kind::Trigger)) v->b = false;
}

int AnimationController::getInt(std::string_view name) const {
  const Value* v = slot(name, Kind::Int);
  return v ? v->i : 0;
}

float AnimationController::getFloat(std::string_view name) const {
  const Value* v = slot(name, Kind::Float);
  return v ? v->f : 0.0f;
}

bool AnimationController::getBool(std::string_view name) const {
  const Value* v = slot(name, Kind::Bool);
  return v && v->b;
}

bool AnimationController::isTriggerSet(std::string_view name) const {
  const Value* v = slot(name, Kind::Trigger);
  return v && v->b;
}

bool AnimationController::hasParameter(std::string_view name) const {
  return parameterIndex(name).has_value();
}

void AnimationController::update(float dt) {
  if (!current_) return;
  // A dt of 0 still runs the transition checks below, so a state can change while game time stands
  // still.
  if (!(dt > 0) || !std::isfinite(dt)) dt = 0;
  const Plan& plan = *plan_;
  const AnimationGraph::State& state = plan.graph.states.at(*current_);
  // For a length of 2 and a speed of 0.5, a dt of 0.1 adds 0.025.
  if (state.length > 0) normalized_ += double(dt) * state.speed / state.length;

  for (const Route& route : plan.anyStateRoutes) {
    if (route.to != *current_ && passes(route)) {
      take(route);
      return;
    }
  }
  for (const Route& route : plan.stateRoutes.at(*current_)) {
    if (passes(route)) {
      take(route);
      return;
    }
  }
}

bool AnimationController::passes(const Route& route) const {
  // The time is not wrapped, so an exit time of 0.9 on a looping state is also met at 1.3, early
  // in the second pass. A route with neither exit time nor conditions passes at once, as all_of is
  // true for an empty list.
  if (route.exitTime && normalizedTime() < *route.exitTime) return false;
  return std::all_of(route.guards.begin(), route.guards.end(),
                     [this](const Guard& g) { return holds(g); });
}

bool AnimationController::holds(const Guard& guard) const {
  const Value& v = values_.at(guard.parameter);
  // For a bool or a trigger this number goes unused, since their checks read v.b.
  const double number =
      plan_->graph.parameters.at(guard.parameter).kind == Kind::Int ? double(v.i) : double(v.f);
  switch (guard.check) {
    case Check::Equals:
      return number == guard.threshold;
    case Check::NotEquals:
      return number != guard.threshold;
    case Check::Greater:
      return number > guard.threshold;
    case Check::Less:
      return number < guard.threshold;
    case Check::IsTrue:
    case Check::IsSet:
      return v.b;
    case Check::IsFalse:
      return !v.b;
  }
  return false;
}

// Clears only the triggers this route tested; others stay set for a later transition. A state's
// own route may lead back to itself, which restarts it.
void AnimationController::take(const Route& route) {
  for (const Guard& g : route.guards) {
    if (g.check == Check::IsSet) values_.at(g.parameter).b = false;
  }
  current_ = route.to;
  // Time played beyond the exit time is dropped, not carried into the new state.
  normalized_ = 0;
}

const std::string& AnimationController::currentState() const {
  // Gives the returned reference something lasting to refer to when there is no current state.
  static const std::string none;
  return current_ ? plan_->graph.states.at(*current_).name : none;
}

bool AnimationController::isInState(std::string_view name) const {
  return current_ && plan_->graph.states.at(*current_).name == name;
}

float AnimationController::normalizedTime() const {
  if (!current_) return 0;
  // An exit time up to 1 is therefore met at once in a state without length, while one of 1.5 is
  // never met.
  if (plan_->graph.states.at(*current_).length <= 0) return 1;
  return static_cast<float>(normalized_);
}

float AnimationController::phase() const {
  if (!current_) return 0;
  const double t = normalizedTime();
  // At 2.25 a one-shot gives 1 and a looping state gives 0.25. A looping state without length
  // reads 1 above and so gives 0.
  if (!plan_->graph.states.at(*current_).loop) return static_cast<float>(std::min(t, 1.0));
  return static_cast<float>(t - std::floor(t));
}

void AnimationController::warnOnce(const std::string& problem) const {
  // The whole text is the key, so the same fault with another name or value in it is logged
  // separately. The set is mutable because const reads also warn.
  if (!warned_.insert(problem).second) return;
  if (plan_->graph.name.empty()) {
    log::warning(fmt::format("Animation controller: {}", problem));
  } else {
    log::warning(fmt::format("Animation controller \"{}\": {}", plan_->graph.name, problem));
  }
}

}  // namespace outpost
