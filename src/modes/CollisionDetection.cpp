/*
 * Reports each entering collider to the survival manager as a kill, then destroys the root object
 * if that carries CharacterHealth.
 */
#include "modes/CollisionDetection.h"

#include "modes/SurvivalModeManager.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/Collider.h"
#include "platform/kit/CharacterHealth.h"

namespace outpost {

void CollisionDetection::onTriggerEnter(Collider& other) {
  log::info(other.object().name());
  // With no survival manager present the count is skipped, but the soldier is still removed.
  if (SurvivalModeManager* survival = SurvivalModeManager::m_instance.get())
    survival->EnemyKilled();
  SceneObject* root = other.object().root();
  if (root && root->getComponent<CharacterHealth>()) world().destroy(*root);
}

OUTPOST_COMPONENT(CollisionDetection);

}  // namespace outpost
