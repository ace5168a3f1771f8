// The animation graphs that code builds, by name, so that a scene's Animator can name the graph
// of its model ("soldier", "camera kick") instead of spelling it out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/animation/AnimationGraph.h"

namespace outpost {

// Process-wide, game thread only. Register before the scenes that use a graph load: an Animator
// takes its graph at its first update and keeps it.
class AnimationGraphs {
 public:
  // Replaces an earlier graph of the same name.
  static void registerGraph(std::string name, AnimationGraph graph);
  static std::optional<AnimationGraph> find(std::string_view name);
  static bool contains(std::string_view name);
};

}  // namespace outpost
