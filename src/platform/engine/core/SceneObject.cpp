/*
 * Keeps the object tree: a parent owns its children through unique_ptr, and parent_, scene_ and
 * activeSelf_ are updated as objects move or switch. Changes of effective activity, new components
 * and destruction are passed on to World, so the order of flag writes and World calls decides what
 * components see. Lookups by name or type skip what is already marked as going.
 */
#include "platform/engine/core/SceneObject.h"

#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/World.h"

namespace outpost {

SceneObject::SceneObject(World& world, Scene& scene, std::string name)
    : world_(&world), scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // References go empty first; then the children are destroyed before this object's own
  // components.
  endLifetime();
  children_.clear();
  components_.clear();
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  bool parentActive = !parent_ || parent_->activeInHierarchy();
  if (!parentActive) {
    // Under an inactive parent the effective state stays inactive, so only the flag changes and
    // World is not told.
    activeSelf_ = active;
    return;
  }
  if (active) {
    activeSelf_ = true;
    world_->objectActivationChanged(*this, true);
  } else {
    // Components see the object still active while they are told it goes.
    world_->objectActivationChanged(*this, false);
    activeSelf_ = false;
  }
}

SceneObject* SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

bool SceneObject::isDescendantOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPlacement) {
  if (parent == parent_) return;
  // isDescendantOf counts the object itself, so this also refuses making it its own parent.
  if (parent && parent->isDescendantOf(*this)) {
    log::error("cannot put '" + name_ + "' under its own descendant '" + parent->name_ + "'");
    return;
  }
  // Taken while the old parent is still in place, to be restored or compared after the move.
  Vec3 pos = node_.position();
  Quat rot = node_.rotation();
  Vec3 scl = node_.lossyScale();
  bool wasActive = activeInHierarchy();

  std::unique_ptr<SceneObject> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
      if (it->get() == this) {
        self = std::move(*it);
        siblings.erase(it);
        break;
      }
  } else {
    // Must come before scene_ changes below: the old scene holds the owning pointer.
    self = scene_->detach(*this);
  }
  if (!self) return;
  parent_ = parent;
  if (parent) {
    if (parent->scene_ != scene_) {
      // The whole subtree changes scene, not just this object.
      std::vector<SceneObject*> stack{this};
      while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->scene_ = parent->scene_;
        for (auto& c : o->children_) stack.push_back(c.get());
      }
    }
    parent->children_.push_back(std::move(self));
  } else {
    scene_->attach(std::move(self));
  }
  if (keepWorldPlacement) {
    node_.setPosition(pos);
    node_.setRotation(rot);
    Vec3 ps = parent ? parent->node_.lossyScale() : Vec3::one();
    // World scale 2 under a parent scale of 4 gives local 0.5; a parent scale near zero is not
    // divided by, and the world value is used as it is.
    auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    node_.setLocalScale({div(scl.x, ps.x), div(scl.y, ps.y), div(scl.z, ps.z)});
  }
  bool nowActive = activeInHierarchy();
  if (wasActive != nowActive && activeSelf_) {
    if (nowActive) {
      world_->objectActivationChanged(*this, true);
    } else {
      // Reparented under an inactive object: tell the components they went inactive.
      activeSelf_ = true;
      SceneObject* saved = parent_;
      // Cutting the parent link during the call makes activeInHierarchy read true, so components
      // see the object still active, as in setActive.
      parent_ = nullptr;
      world_->objectActivationChanged(*this, false);
      parent_ = saved;
    }
  }
}

SceneObject* SceneObject::find(std::string_view path) const {
  const SceneObject* o = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped: "a//b" equals "a/b", and an empty path returns this object, which
    // Scene::find relies on.
    if (part.empty()) continue;
    const SceneObject* next = nullptr;
    // Takes the first match and never backs up: with two children named a, "a/b" searches only the
    // first.
    for (auto& c : o->children_)
      if (c->name_ == part && !c->destroying_) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    o = next;
  }
  return const_cast<SceneObject*>(o);
}

std::string SceneObject::path() const {
  std::string p = name_;
  for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

Component* SceneObject::addComponent(const TypeInfo& type) {
  if (!type.create) return nullptr;
  auto c = type.create();
  // Set before attach, which fills in the object and world links and only then tells World.
  c->type_ = &type;
  return attach(std::move(c));
}

Component* SceneObject::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  raw->world_ = world_;
  components_.push_back(std::move(c));
  world_->componentAttached(*raw);
  return raw;
}

Component* SceneObject::getComponent(const std::string& typeName) const {
  for (const auto& c : components_)
    if (!c->destroyed_ && c->typeInfo().isA(typeName)) return c.get();
  return nullptr;
}

void SceneObject::destroy() {
  world_->destroy(*this);
}

}  // namespace outpost
