// Writes live objects in the scene file format: a whole scene, or one object tree as a template.
// Every settable field is written; read-only and static ones are not, as files cannot set them.
#pragma once

#include <string>

namespace outpost {

class Scene;
class SceneObject;

class SceneFileWriter {
 public:
  static std::string writeScene(const Scene& scene);
  // Paths inside the tree start at its root, as template files name them.
  static std::string writeTemplate(const SceneObject& root);
};

}  // namespace outpost
