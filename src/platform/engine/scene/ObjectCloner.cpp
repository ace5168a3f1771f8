/*
 * Copies a live tree in two passes, so that a reference to a part of the tree finds its copy
 * already made. The first pass creates objects and components and notes each original with its
 * copy. The second reads the fields through the registered accessors, swaps the references it
 * finds in those notes and writes the values to the copies. Both run inside one wake batch, and if
 * either throws, the partial copy is taken down before the exception goes on.
 */
#include "platform/engine/scene/ObjectCloner.h"

#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"

namespace outpost {

namespace {

class Cloner {
 public:
  explicit Cloner(World& world) : world_(world) {}

  SceneObject& copyTree(SceneObject& original, SceneObject* parent) {
    SceneObject& made = parent ? world_.createObject(original.name(), parent)
                               : world_.createObject(original.name());
    // The first call is for the top of the tree, so this is the root that clone has to remove when
    // a later step throws.
    if (!root_) root_ = &made;
    objects_[&original] = &made;
    trees_.emplace_back(&original, &made);
    made.setTag(original.tag());
    made.setLayer(original.layer());
    made.node().setLocalPosition(original.node().localPosition());
    made.node().setLocalRotation(original.node().localRotation());
    made.node().setLocalScale(original.node().localScale());
    for (Component* c : original.getComponents<Component>()) {
      const TypeInfo& type = c->typeInfo();
      if (!type.create)
        throw std::runtime_error("cannot copy '" + original.path() +
                                 "': one of its components is not registered");
      Component* copy = made.addComponent(type);
      if (!copy) throw std::runtime_error("cannot create a " + type.name);
      copy->setEnabled(c->enabled());
      components_[c] = copy;
      pairs_.emplace_back(c, copy);
    }
    // Children already being destroyed get no copy, so a reference to one of them keeps pointing
    // at the original.
    std::vector<SceneObject*> kids;
    for (const auto& k : original.children())
      if (!k->isDestroying()) kids.push_back(k.get());
    for (SceneObject* k : kids) copyTree(*k, &made);
    return made;
  }

  void copyFields() {
    for (auto [from, to] : pairs_) {
      // Registered accessors take the component as its most derived type.
      void* source = dynamic_cast<void*>(from);
      void* target = dynamic_cast<void*>(to);
      for (const FieldInfo& f : from->typeInfo().fields) {
        // A field that lacks a getter or a setter cannot be carried over; the copy keeps the value
        // it was created with.
        if (f.isStatic || !f.get || !f.set) continue;
        Value v = f.get(source);
        remap(v);
        f.set(target, v);
      }
    }
    // Switched off only now, when all objects have been created and filled. Each copy follows its
    // original's own flag.
    for (auto [original, made] : trees_)
      if (!original->activeSelf()) made->setActive(false);
  }

  SceneObject* root() const { return root_; }

 private:
  // Changes v in place, going down into arrays and records. A reference the maps do not hold
  // points outside the tree and is left alone.
  void remap(Value& v) const {
    if (auto* o = std::get_if<Ref<SceneObject>>(&v.v)) {
      if (auto it = objects_.find(o->get()); it != objects_.end())
        *o = Ref<SceneObject>(it->second);
    } else if (auto* c = std::get_if<Ref<Component>>(&v.v)) {
      if (auto it = components_.find(c->get()); it != components_.end())
        *c = Ref<Component>(it->second);
    } else if (auto* a = std::get_if<ValueArray>(&v.v)) {
      for (Value& e : *a) remap(e);
    } else if (auto* r = std::get_if<ValueRecord>(&v.v)) {
      for (auto& [name, e] : r->fields) remap(e);
    }
  }

  World& world_;
  SceneObject* root_ = nullptr;
  // Original to copy, for the lookups in remap; trees_ and pairs_ hold the same pairs in creation
  // order.
  std::unordered_map<const SceneObject*, SceneObject*> objects_;
  std::unordered_map<const Component*, Component*> components_;
  std::vector<std::pair<SceneObject*, SceneObject*>> trees_;
  std::vector<std::pair<Component*, Component*>> pairs_;
};

}  // namespace

SceneObject& ObjectCloner::clone(SceneObject& original, SceneObject* parent) {
  World& world = original.world();
  World::WakeBatch batch(world);
  Cloner cloner(world);
  try {
    SceneObject& copy = cloner.copyTree(original, parent);
    cloner.copyFields();
    return copy;
  } catch (...) {
    // The root is still null when the first createObject threw, and then there is nothing to undo.
    // Deactivating comes before destroying so that components queued in the batch do not wake when
    // it ends.
    if (SceneObject* root = cloner.root()) {
      root->setActive(false);
      world.destroy(*root);
    }
    throw;
  }
}

}  // namespace outpost
