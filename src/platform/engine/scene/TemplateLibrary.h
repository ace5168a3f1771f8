// The templates in assets/templates/: read and checked once, kept, and built as new object
// trees on request (the survival mode's enemies, menu rows).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/scene/FileReader.h"
#include "platform/engine/scene/SceneDescription.h"

namespace outpost {

class SceneObject;
class World;

class TemplateLibrary {
 public:
  explicit TemplateLibrary(FileReader read) : read_(std::move(read)) {}

  // "templates/<name>.json"
  static std::string pathOf(const std::string& name);

  // The checked template; throws SceneFileError when it is missing or bad.
  std::shared_ptr<const SceneDescription> get(const std::string& name);
  // The same, null when there is no such file; `chain` holds the templates being read around
  // this use. Safe from any thread.
  std::shared_ptr<const SceneDescription> find(const std::string& name,
                                               const std::vector<std::string>& chain = {});
  // Builds a new copy of the template at a world position and rotation, under `parent` or as
  // a root of the active scene. Its components wake once all of it is built.
  SceneObject& instantiate(World& world, const std::string& name, Vec3 position, Quat rotation,
                           SceneObject* parent = nullptr);
  // Forgets every template read so far, so that edited files are read again.
  void forget();

 private:
  FileReader read_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const SceneDescription>> cache_;
};

}  // namespace outpost
