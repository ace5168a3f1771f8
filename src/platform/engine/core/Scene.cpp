/*
 * Owns a scene's root objects and answers lookups by path, name and settings key.
 * SceneObject::setParent moves objects in and out through attach and detach, which hand over the
 * owning unique_ptr. Lookups return raw pointers that stay owned by the scene, or null.
 */
#include "platform/engine/core/Scene.h"

#include <iterator>

#include "platform/engine/core/SceneObject.h"

namespace outpost {

Scene::~Scene() {
  // Ends the lifetime before roots_ is destroyed, so a Ref to this scene already reads empty in
  // the destructors that follow.
  endLifetime();
}

SceneObject* Scene::find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  auto slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  // Roots may share a name, so a failed search goes on to the next one; with no rest, r->find
  // returns the root itself.
  for (auto& r : roots_)
    if (r->name() == first && !r->isDestroying())
      if (SceneObject* o = r->find(rest)) return o;
  return nullptr;
}

SceneObject* Scene::findByName(std::string_view name) const {
  std::vector<SceneObject*> stack;
  // Pushed in reverse so the first is popped first: a parent is visited, then its children in
  // order.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o->name() == name && !o->isDestroying()) return o;
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
      stack.push_back(it->get());
  }
  return nullptr;
}

const Value* Scene::setting(std::string_view key) const {
  const ValueRecord* record = &settings_;
  const Value* found = nullptr;
  while (!key.empty()) {
    if (!record) return nullptr;
    auto slash = key.find('/');
    std::string part(key.substr(0, slash));
    key = slash == std::string_view::npos ? std::string_view{} : key.substr(slash + 1);
    found = record->find(part);
    if (!found) return nullptr;
    // A value that is no record leaves null here, so "fog/x" gives null when fog is a number.
    record = found->is<ValueRecord>() ? &std::get<ValueRecord>(found->v) : nullptr;
  }
  return found;
}

std::unique_ptr<SceneObject> Scene::detach(SceneObject& root) {
  // From the back: a new child is attached as a root and detached at once, and unloading
  // destroys roots last first; both would otherwise cost the whole list each time.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
    if (it->get() == &root) {
      auto owned = std::move(*it);
      // A reverse iterator's base() lies one past its element, hence the next.
      roots_.erase(std::next(it).base());
      return owned;
    }
  return nullptr;
}

void Scene::attach(std::unique_ptr<SceneObject> root) {
  root->scene_ = this;
  roots_.push_back(std::move(root));
}

}  // namespace outpost
