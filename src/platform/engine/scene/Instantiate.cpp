/*
 * One overload clones a live object and then places the copy; the other passes its arguments on to
 * the TemplateLibrary of the current world.
 */
#include "platform/engine/scene/Instantiate.h"

#include <stdexcept>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/scene/ObjectCloner.h"
#include "platform/engine/scene/TemplateLibrary.h"

namespace outpost {

SceneObject& instantiate(SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent) {
  // Held across both the cloning and the placing: the batch inside clone ends within this one, so
  // the copy's components wake only when it already stands at its position.
  World::WakeBatch batch(original.world());
  SceneObject& copy = ObjectCloner::clone(original, parent);
  copy.node().setPosition(position);
  copy.node().setRotation(rotation);
  return copy;
}

SceneObject& instantiate(const std::string& templateName, Vec3 position, Quat rotation,
                         SceneObject* parent) {
  World& world = World::current();
  TemplateLibrary* templates = world.service<TemplateLibrary>();
  if (!templates)
    throw std::logic_error("no template library: the world has no scene files installed");
  return templates->instantiate(world, templateName, position, rotation, parent);
}

}  // namespace outpost
