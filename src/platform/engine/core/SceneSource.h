// Where the scene manager gets a scene's content by index: scene files, or code in tests.
#pragma once

#include <functional>
#include <memory>

namespace outpost {

class World;
class Scene;

class SceneSource {
 public:
  virtual ~SceneSource() = default;
  // Reads and checks a scene's description. May run on a worker thread; throws on a bad scene.
  virtual std::shared_ptr<const void> prepare(int index) = 0;
  // The same, telling how far it has got (0..1) as it goes, from the thread it runs on.
  using Progress = std::function<void(float)>;
  virtual std::shared_ptr<const void> prepare(int index, const Progress& progress) {
    auto prepared = prepare(index);
    if (progress) progress(1);
    return prepared;
  }
  // Builds the prepared scene's objects on the game thread.
  virtual void build(const std::shared_ptr<const void>& prepared, World& world, Scene& scene) = 0;
};

}  // namespace outpost
