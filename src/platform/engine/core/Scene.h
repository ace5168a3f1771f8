// One loaded scene: its index and its root objects. The persistent scene holds what survives loads.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Ref.h"
#include "platform/engine/core/Value.h"

namespace outpost {

class SceneObject;
class World;

class Scene : public Lifetime {
 public:
  Scene(World& world, int index, std::string name)
      : world_(&world), index_(index), name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  int index() const { return index_; }
  const std::string& name() const { return name_; }
  World& world() const { return *world_; }
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  SceneObject* rootAt(std::size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }
  // The object at a '/'-separated path of names starting at a root, or null.
  SceneObject* find(std::string_view path) const;
  // The first object with this name anywhere in the scene, or null.
  SceneObject* findByName(std::string_view name) const;

  // The scene file's settings block (navigation bake, fog and the like), as plain JSON values.
  const ValueRecord& settings() const { return settings_; }
  void setSettings(ValueRecord settings) { settings_ = std::move(settings); }
  // The setting at a '/'-separated key such as "navigation/agentRadius", or null.
  const Value* setting(std::string_view key) const;

 private:
  friend class World;
  friend class SceneObject;
  std::unique_ptr<SceneObject> detach(SceneObject& root);
  void attach(std::unique_ptr<SceneObject> root);
  void markUnloaded() { endLifetime(); }

  World* world_;
  int index_;
  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  ValueRecord settings_;
};

}  // namespace outpost
