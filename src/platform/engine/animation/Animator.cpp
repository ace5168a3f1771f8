/*
 * Puts an AnimationController behind a scene component and builds it only when something first
 * needs it. Frame updates, parameter writes, state reads and the inspectable properties all go
 * through controller(), which compares the two graph fields with the values last built from and
 * rebuilds when they differ. buildGraph() chooses the source and reports why there is none.
 * SetParameter() and parameterValues() are the text side: one parses an assignment by the kind the
 * graph declares, the other prints the current values.
 */
#include "platform/engine/animation/Animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/engine/animation/AnimationGraphJson.h"
#include "platform/engine/animation/AnimationGraphs.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"

namespace outpost {

namespace {

using Kind = AnimationGraph::ParameterKind;

// Strips spaces only, so a tab stays part of the name or value. The result is a view into the
// caller's text and lives no longer than that text.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The whole text must be one number: "12x", "1.5" read as an int, a leading '+' and an empty text
// all give nullopt.
template <class N>
std::optional<N> parseNumber(std::string_view s) {
  N v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  // from_chars accepts "inf" and "nan" for floating types; neither may reach a parameter.
  if constexpr (std::is_floating_point_v<N>)
    if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// Matches exactly, in lower case: "True" and an empty text are refused instead of counting as
// false.
std::optional<bool> parseBool(std::string_view s) {
  if (s == "true" || s == "1") return true;
  if (s == "false" || s == "0") return false;
  return std::nullopt;
}

}  // namespace

std::optional<AnimationGraph> Animator::buildGraph() {
  auto complain = [&](const std::string& why) {
    log::warning(fmt::format("Animator on '{}': {}; it does not animate", object().path(), why));
    return std::nullopt;
  };
  std::optional<AnimationGraph> g;
  if (!graphJson.empty()) {
    AnimationGraphJson::Result read = AnimationGraphJson::parse(graphJson);
    // Broken JSON does not fall back to the named graph, even when one is set.
    if (!read) return complain("graphJson not read: " + read.error);
    g = std::move(read.graph);
  } else if (!graph.empty()) {
    g = AnimationGraphs::find(graph);
    if (!g) return complain(fmt::format("no animation graph is registered as \"{}\"", graph));
  } else {
    return complain("neither graph nor graphJson is set");
  }
  // The controller's own warnings then say which model they are about.
  if (g->name.empty()) g->name = graph.empty() ? object().path() : graph;
  return g;
}

// Returns the controller for the fields as they are now, building it if needed. The pointer refers
// into controller_, so a later call that rebuilds invalidates it; callers fetch it for each use
// and do not keep it.
AnimationController* Animator::controller() {
  // A model may be used before the component that registers its graph has woken; take the
  // graph as soon as it is there instead of staying still for good.
  const bool registeredLate = built_ && !controller_ && graphJson.empty() && !graph.empty() &&
                              AnimationGraphs::contains(graph);
  if (!built_ || registeredLate || builtGraph_ != graph || builtGraphJson_ != graphJson) {
    // The old controller goes first, so a failed build leaves none instead of one that runs the
    // previous graph.
    controller_.reset();
    if (std::optional<AnimationGraph> g = buildGraph())
      controller_.emplace(AnimationController::shared(std::move(*g)));
    // Recorded after a failure too. Otherwise each frame would try the same bad graph again and
    // log the same warning.
    built_ = true;
    builtGraph_ = graph;
    builtGraphJson_ = graphJson;
  }
  return controller_ ? &*controller_ : nullptr;
}

void Animator::onFrame() {
  // A negative speed counts as 0. At speed 0 the update still runs with no time passing, so
  // transitions whose conditions hold are still taken while the state itself stands still.
  if (AnimationController* c = controller()) c->update(world().time().dt * std::max(0.0f, speed));
}

void Animator::SetInt(std::string_view name, int value) {
  if (AnimationController* c = controller()) c->setInt(name, value);
}
void Animator::SetFloat(std::string_view name, float value) {
  if (AnimationController* c = controller()) c->setFloat(name, value);
}
void Animator::SetBool(std::string_view name, bool value) {
  if (AnimationController* c = controller()) c->setBool(name, value);
}
void Animator::SetTrigger(const std::string& name) {
  if (AnimationController* c = controller()) c->setTrigger(name);
}
void Animator::ResetTrigger(const std::string& name) {
  if (AnimationController* c = controller()) c->resetTrigger(name);
}

// Splits at the first '=' and lets the parameter's declared kind decide how the value is read:
// "AnimState = 2" gives the name "AnimState" and the value "2", stored as an int if the graph says
// so. Whatever does not fit is logged and leaves the parameter unchanged.
void Animator::SetParameter(const std::string& assignment) {
  AnimationController* c = controller();
  if (!c) return;
  std::string_view text = assignment;
  std::size_t equals = text.find('=');
  // Without an '=' the position is npos, so substr takes the whole text as the name; that is the
  // usual form for a trigger.
  std::string_view name = trimmed(text.substr(0, equals));
  std::string_view value = equals == std::string_view::npos ? "" : trimmed(text.substr(equals + 1));
  const auto& parameters = c->graph().parameters;
  auto it = std::find_if(parameters.begin(), parameters.end(),
                         [&](const auto& p) { return p.name == name; });
  auto refuse = [&](std::string_view why) {
    log::warning(fmt::format("Animator on '{}': SetParameter(\"{}\") ignored: {}", object().path(),
                             assignment, why));
  };
  // Checked here so that the warning can quote the full assignment and name the object.
  if (it == parameters.end()) return refuse("no such parameter");
  switch (it->kind) {
    case Kind::Trigger:
      // "Attack", "Attack=1" and "Attack=true" all set the trigger. "Attack=false" is refused and
      // does not clear it; that is ResetTrigger's work.
      if (!value.empty() && value != "true" && value != "1")
        return refuse("a trigger is set by its name alone");
      return c->setTrigger(name);
    case Kind::Int:
      if (auto v = parseNumber<int>(value)) return c->setInt(name, *v);
      return refuse("expected a whole number");
    case Kind::Float:
      if (auto v = parseNumber<float>(value)) return c->setFloat(name, *v);
      return refuse("expected a number");
    case Kind::Bool:
      if (auto v = parseBool(value)) return c->setBool(name, *v);
      return refuse("expected true or false");
  }
}

// The reads are not const because the first of them may have to build the controller.
int Animator::getInt(std::string_view name) {
  AnimationController* c = controller();
  return c ? c->getInt(name) : 0;
}
float Animator::getFloat(std::string_view name) {
  AnimationController* c = controller();
  return c ? c->getFloat(name) : 0.0f;
}
bool Animator::getBool(std::string_view name) {
  AnimationController* c = controller();
  return c && c->getBool(name);
}
bool Animator::isTriggerSet(std::string_view name) {
  AnimationController* c = controller();
  return c && c->isTriggerSet(name);
}
const std::string& Animator::currentState() {
  // The function returns a reference, so the empty name needs storage that outlives the call.
  static const std::string none;
  AnimationController* c = controller();
  return c ? c->currentState() : none;
}
bool Animator::isInState(std::string_view name) {
  AnimationController* c = controller();
  return c && c->isInState(name);
}
float Animator::normalizedTime() {
  AnimationController* c = controller();
  return c ? c->normalizedTime() : 0.0f;
}
float Animator::phase() {
  AnimationController* c = controller();
  return c ? c->phase() : 0.0f;
}

// Gives text such as "AnimState=2 Attack=false", or an empty text without a controller. Each value
// is read by the getter of its own kind, since a getter of another kind would give 0 or false and
// a warning.
std::string Animator::parameterValues() {
  AnimationController* controller = this->controller();
  if (!controller) return {};
  AnimationController& c = *controller;
  std::string out;
  for (const auto& p : c.graph().parameters) {
    if (!out.empty()) out += ' ';
    switch (p.kind) {
      case Kind::Int:
        out += fmt::format("{}={}", p.name, c.getInt(p.name));
        break;
      case Kind::Float:
        out += fmt::format("{}={}", p.name, c.getFloat(p.name));
        break;
      case Kind::Bool:
        out += fmt::format("{}={}", p.name, c.getBool(p.name));
        break;
      case Kind::Trigger:
        out += fmt::format("{}={}", p.name, c.isTriggerSet(p.name));
        break;
    }
  }
  return out;
}

// The properties go through the same reads as game code, so inspecting an Animator can build its
// controller, or log why there is none, before its first frame.
void Animator::describe(TypeBuilder<Animator>& t) {
  t.field("graph", &Animator::graph)
      .field("graphJson", &Animator::graphJson)
      .field("speed", &Animator::speed)
      .limits(FieldRange::atLeast(0))
      .property<std::string>("currentState", [](Animator& a) { return a.currentState(); })
      .property<float>("normalizedTime", [](Animator& a) { return a.normalizedTime(); })
      .property<float>("phase", [](Animator& a) { return a.phase(); })
      .property<std::string>("parameters", [](Animator& a) { return a.parameterValues(); })
      .method("SetTrigger", &Animator::SetTrigger)
      .method("ResetTrigger", &Animator::ResetTrigger)
      .method("SetParameter", &Animator::SetParameter);
}

OUTPOST_COMPONENT(Animator);

}  // namespace outpost
