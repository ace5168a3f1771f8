/*
 * Loads templates by name, caches their checked descriptions and builds object trees from them.
 * find() does the loading and calls itself through the parser's lookup when a template uses
 * others; get() turns its null into an error, and instantiate() builds on get(). The mutex guards
 * only the cache, not the reading.
 */
#include "platform/engine/scene/TemplateLibrary.h"

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/scene/SceneBuilder.h"
#include "platform/engine/scene/SceneFileError.h"
#include "platform/engine/scene/SceneFileParser.h"

namespace outpost {

std::string TemplateLibrary::pathOf(const std::string& name) {
  return "templates/" + name + ".json";
}

std::shared_ptr<const SceneDescription> TemplateLibrary::get(const std::string& name) {
  auto t = find(name);
  if (!t) throw SceneFileError(pathOf(name), "", "no template '" + name + "'");
  return t;
}

std::shared_ptr<const SceneDescription> TemplateLibrary::find(
    const std::string& name, const std::vector<std::string>& chain) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  }
  // Read outside the lock: a template's own templates come back through here.
  std::string path = pathOf(name);
  std::optional<std::string> text = read_ ? read_(path) : std::nullopt;
  // A missing file is not cached, so it is looked for again next time.
  if (!text) return nullptr;
  std::vector<std::string> inner = chain;
  inner.push_back(name);
  SceneFileParser::TemplateLookup lookup =
      [this](const std::string& n, const std::vector<std::string>& c) { return find(n, c); };
  auto description = std::make_shared<const SceneDescription>(
      SceneFileParser::parseTemplate(path, std::move(*text), lookup, std::move(inner)));
  std::lock_guard lock(mutex_);
  // Two threads may have read the same template; emplace keeps the first, and both return that
  // one.
  return cache_.emplace(name, std::move(description)).first->second;
}

SceneObject& TemplateLibrary::instantiate(World& world, const std::string& name, Vec3 position,
                                          Quat rotation, SceneObject* parent) {
  auto description = get(name);
  // Lives until the return, so components wake after the root has been placed.
  World::WakeBatch batch(world);
  Scene& scene = parent ? parent->scene() : world.activeScene();
  std::vector<SceneObject*> objects = SceneBuilder::build(*description, world, scene, parent);
  SceneObject& root = *objects.at(0);
  root.node().setPosition(position);
  root.node().setRotation(rotation);
  return root;
}

void TemplateLibrary::forget() {
  std::lock_guard lock(mutex_);
  // Descriptions already handed out stay alive through their shared pointers.
  cache_.clear();
}

}  // namespace outpost
