// One mission of the mission scene: the kills it still needs, whether its objective is done,
// the root of its content and where the player starts.
#pragma once

#include <cstdint>

#include "platform/engine/core/Ref.h"
#include "platform/engine/core/TypeRegistry.h"

namespace outpost {

class Node;
class SceneObject;

struct Level {
  std::int32_t No_of_Enemies = 0;
  bool Objective_Completed = false;
  Ref<SceneObject> Level_Object;
  Ref<Node> Player_Postion;

  static void describe(RecordBuilder<Level>& r);
};

}  // namespace outpost
