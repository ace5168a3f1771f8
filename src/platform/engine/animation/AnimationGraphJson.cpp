/*
 * Turns JSON text into an AnimationGraph in two stages: nlohmann parses the text into a tree, then
 * readGraph and the readers below it walk that tree down to single conditions. Each reader first
 * checks the keys of its object and then pulls the values through small typed helpers. The path of
 * the current value is handed down all the way, so the first fault, thrown as GraphError, can say
 * where it lies. parse() turns GraphError and json::parse_error into the error text of its Result.
 * Names are not matched against each other here, so a transition may name a state that the graph
 * does not list.
 */
#include "platform/engine/animation/AnimationGraphJson.h"

#include <fmt/format.h>

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

namespace outpost {

namespace {

using json = nlohmann::json;
using Kind = AnimationGraph::ParameterKind;
using Check = AnimationGraph::Check;

// A fault in the graph's text: `where` is the path of the value, as "states[1].length".
struct GraphError : std::runtime_error {
  explicit GraphError(const std::string& what) : std::runtime_error(what) {}
};

// An empty `where` stands for the root object, whose faults carry no path in front.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw GraphError(where.empty() ? what : where + ": " + what);
}

std::string member(const std::string& where, std::string_view key) {
  return where.empty() ? std::string(key) : fmt::format("{}.{}", where, key);
}

// Refuses keys outside `keys` but does not notice absent ones; that is left to the reader that
// needs the value.
const json& object(const json& j, const std::string& where,
                   std::initializer_list<std::string_view> keys) {
  if (!j.is_object()) fail(where, "expected an object");
  for (const auto& [key, value] : j.items()) {
    bool known = false;
    for (std::string_view k : keys) known = known || key == k;
    if (!known) fail(where, fmt::format("unknown key \"{}\"", key));
  }
  return j;
}

// The pointer leads into `j` and lasts no longer than it. A key written with null counts as
// present, so the typed readers refuse it instead of using their fallback.
const json* find(const json& j, std::string_view key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

// `required` asks only that the key is there: an empty string passes.
std::string text(const json& j, std::string_view key, const std::string& where, bool required) {
  const json* v = find(j, key);
  if (!v) {
    if (required) fail(where, fmt::format("\"{}\" is missing", key));
    return {};
  }
  if (!v->is_string()) fail(member(where, key), "expected a string");
  return v->get<std::string>();
}

double number(const json& j, std::string_view key, const std::string& where, double fallback) {
  const json* v = find(j, key);
  if (!v) return fallback;
  if (!v->is_number()) fail(member(where, key), "expected a number");
  double d = v->get<double>();
  if (!std::isfinite(d)) fail(member(where, key), "expected a finite number");
  return d;
}

// Strict about type: 0 and 1 are refused here, unlike in a parameter's "default".
bool flag(const json& j, std::string_view key, const std::string& where, bool fallback) {
  const json* v = find(j, key);
  if (!v) return fallback;
  if (!v->is_boolean()) fail(member(where, key), "expected true or false");
  return v->get<bool>();
}

// An absent list reads as an empty one. Elements are read in file order, each with its index in
// the path, which nests as in "transitions[0].conditions[2]".
template <class Read>
void list(const json& j, std::string_view key, const std::string& where, Read read) {
  const json* v = find(j, key);
  if (!v) return;
  std::string at = member(where, key);
  if (!v->is_array()) fail(at, "expected an array");
  for (std::size_t i = 0; i < v->size(); ++i) read(v->at(i), fmt::format("{}[{}]", at, i));
}

// The error can name every choice because the loop has been through them all by then: "integer" as
// a kind gives "integer" is none of int, float, bool, trigger.
template <class E>
E pick(const std::string& name, const std::string& where,
       std::initializer_list<std::pair<std::string_view, E>> choices) {
  std::string known;
  for (const auto& [word, value] : choices) {
    if (name == word) return value;
    known += known.empty() ? std::string(word) : ", " + std::string(word);
  }
  fail(where, fmt::format("\"{}\" is none of {}", name, known));
}

AnimationGraph::Parameter readParameter(const json& j, const std::string& where) {
  object(j, where, {"name", "kind", "default"});
  AnimationGraph::Parameter p;
  p.name = text(j, "name", where, true);
  p.kind = pick<Kind>(text(j, "kind", where, true), member(where, "kind"),
                      {{"int", Kind::Int},
                       {"float", Kind::Float},
                       {"bool", Kind::Bool},
                       {"trigger", Kind::Trigger}});
  // true and false are stored as 1 and 0; everything else goes through number(), which gives 0
  // when the key is absent. The value is not held against `kind`, so an int may default to true.
  if (const json* d = find(j, "default"); d && d->is_boolean())
    p.defaultValue = d->get<bool>() ? 1 : 0;
  else
    p.defaultValue = number(j, "default", where, 0);
  return p;
}

AnimationGraph::State readState(const json& j, const std::string& where) {
  object(j, where, {"name", "length", "loop", "speed"});
  AnimationGraph::State s;
  s.name = text(j, "name", where, true);
  // The fallback is the value a new State starts with, so the defaults live in that struct alone.
  s.length = float(number(j, "length", where, s.length));
  s.loop = flag(j, "loop", where, s.loop);
  s.speed = float(number(j, "speed", where, s.speed));
  return s;
}

AnimationGraph::Condition readCondition(const json& j, const std::string& where) {
  object(j, where, {"parameter", "check", "threshold"});
  AnimationGraph::Condition c;
  c.parameter = text(j, "parameter", where, true);
  c.check = pick<Check>(text(j, "check", where, true), member(where, "check"),
                        {{"equals", Check::Equals},
                         {"notEquals", Check::NotEquals},
                         {"greater", Check::Greater},
                         {"less", Check::Less},
                         {"isTrue", Check::IsTrue},
                         {"isFalse", Check::IsFalse},
                         {"isSet", Check::IsSet}});
  c.threshold = number(j, "threshold", where, 0);
  return c;
}

AnimationGraph::Transition readTransition(const json& j, const std::string& where) {
  object(j, where, {"from", "to", "conditions", "exitTime"});
  AnimationGraph::Transition t;
  t.from = text(j, "from", where, false);
  t.to = text(j, "to", where, true);
  list(j, "conditions", where,
       [&](const json& c, const std::string& at) { t.conditions.push_back(readCondition(c, at)); });
  // Assigned only when the key is there: without it the Transition keeps its initial value, which
  // a written 0 replaces.
  if (find(j, "exitTime")) t.exitTime = float(number(j, "exitTime", where, 0));
  return t;
}

AnimationGraph readGraph(const json& j) {
  object(j, "", {"name", "parameters", "states", "entry", "transitions"});
  AnimationGraph g;
  g.name = text(j, "name", "", false);
  list(j, "parameters", "",
       [&](const json& p, const std::string& at) { g.parameters.push_back(readParameter(p, at)); });
  list(j, "states", "",
       [&](const json& s, const std::string& at) { g.states.push_back(readState(s, at)); });
  g.entryState = text(j, "entry", "", false);
  list(j, "transitions", "", [&](const json& t, const std::string& at) {
    g.transitions.push_back(readTransition(t, at));
  });
  return g;
}

}  // namespace

// Inside this function the parameter `text` hides the helper of that name.
AnimationGraphJson::Result AnimationGraphJson::parse(std::string_view text) {
  json j;
  try {
    j = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    return {std::nullopt, fmt::format("not JSON: {}", e.what())};
  }
  try {
    return {readGraph(j), {}};
  } catch (const GraphError& e) {
    return {std::nullopt, e.what()};
  }
}

}  // namespace outpost
