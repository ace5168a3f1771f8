#include "modes/CollisionDetection.h"

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/Collider.h"
#include "platform/kit/CharacterHealth.h"

namespace outpost {

namespace {

// The survival manager lives in its own module; it is reached by its registered name so that
// a mission scene, which has none, needs nothing of it.
Component* survivalManager(World& world) {
  for (Component* c : world.findAll<Component>())
    if (c->typeName() == "SurvivalModeManager") return c;
  return nullptr;
}

}  // namespace

void CollisionDetection::onTriggerEnter(Collider& other) {
  World& w = world();
  log::info(other.object().name());
  if (Component* survival = survivalManager(w)) survival->call("EnemyKilled");
  SceneObject* root = other.object().root();
  if (root && root->getComponent<CharacterHealth>()) w.destroy(*root);
}

OUTPOST_COMPONENT(CollisionDetection);

}  // namespace outpost
