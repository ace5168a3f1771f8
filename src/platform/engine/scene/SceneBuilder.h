// Builds a SceneDescription in a world: every object and component first, then the plain field
// values, then the values that name objects, so that each reference finds its target.
#pragma once

#include <vector>

#include "platform/engine/scene/SceneDescription.h"

namespace outpost {

class Scene;
class SceneObject;
class World;

class SceneBuilder {
 public:
  // Builds the description's roots under `parent`, or as roots of `scene` when parent is null,
  // and returns the objects in description order. Components wake once the outermost
  // WakeBatch ends. Throws SceneFileError; then nothing built wakes and the roots are destroyed.
  static std::vector<SceneObject*> build(const SceneDescription& description, World& world,
                                         Scene& scene, SceneObject* parent = nullptr);
};

}  // namespace outpost
