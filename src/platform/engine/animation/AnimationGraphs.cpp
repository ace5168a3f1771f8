/*
 * Keeps the registered graphs in one map for the whole process, which registerGraph fills and the
 * two lookups only read.
 */
#include "platform/engine/animation/AnimationGraphs.h"

#include <map>

namespace outpost {

namespace {

// std::less<> lets a string_view be looked up without making a string of it.
std::map<std::string, AnimationGraph, std::less<>>& graphs() {
  // Built at the first call, so it is ready however early a graph is registered.
  static std::map<std::string, AnimationGraph, std::less<>> all;
  return all;
}

}  // namespace

void AnimationGraphs::registerGraph(std::string name, AnimationGraph graph) {
  graphs().insert_or_assign(std::move(name), std::move(graph));
}

std::optional<AnimationGraph> AnimationGraphs::find(std::string_view name) {
  auto& all = graphs();
  auto it = all.find(name);
  if (it == all.end()) return std::nullopt;
  return it->second;
}

bool AnimationGraphs::contains(std::string_view name) {
  return graphs().find(name) != graphs().end();
}

}  // namespace outpost
