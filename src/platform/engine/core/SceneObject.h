// A named object in a scene: a node, components, children, a tag, a layer and an active flag.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class Scene;
class World;

class SceneObject : public Lifetime {
 public:
  SceneObject(World& world, Scene& scene, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  Node& node() { return node_; }
  const Node& node() const { return node_; }
  World& world() const { return *world_; }
  Scene& scene() const { return *scene_; }

  SceneObject* parent() const { return parent_; }
  SceneObject* root();
  std::size_t childCount() const { return children_.size(); }
  // Checked: an index past the children throws std::out_of_range.
  SceneObject& childAt(std::size_t index) const { return *children_.at(index); }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  // Moves this object under `parent` (null: to the scene's roots), keeping its world placement
  // unless told otherwise.
  void setParent(SceneObject* parent, bool keepWorldPlacement = true);
  // The descendant at a '/'-separated path of child names, or null.
  SceneObject* find(std::string_view path) const;
  // The chain of names from the scene root, '/'-separated.
  std::string path() const;
  bool isDescendantOf(const SceneObject& ancestor) const;

  template <class T>
  T* addComponent() {
    return static_cast<T*>(attach(std::unique_ptr<Component>(new T())));
  }
  Component* addComponent(const TypeInfo& type);
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const auto& c : children_)
      if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (const auto& c : children_) c->getComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  Component* getComponent(const std::string& typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Destroys the object (and its children) at the end of the frame.
  void destroy();
  bool isDestroying() const { return destroying_; }

 private:
  friend class World;
  friend class Scene;
  Component* attach(std::unique_ptr<Component> c);

  World* world_;
  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroying_ = false;
  Node node_{*this};
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
Component* pickComponentOf(SceneObject& o) {
  return o.getComponent<T>();
}

}  // namespace outpost
