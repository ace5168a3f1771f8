/*
 * Takes the objective's hit points at start as the full amount and sets the bar to the remaining
 * share of it each frame.
 */
#include "modes/objectveHealth.h"

#include "platform/engine/core/Node.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/kit/ExplosiveObject.h"

namespace outpost {

void objectveHealth::onStart() {
  // Whatever the hit points are at this moment counts as a full bar: starting from 200, a later
  // 150 fills it to 0.75.
  maxhealth = Script1->hitPoints;
}

void objectveHealth::onFrame() {
  const float hitPoints = Script1->hitPoints;
  // An objective that started at 0 has no share to show.
  if (hitPoints > 0 && maxhealth > 0) HealthBar->setFillAmount(hitPoints / maxhealth);
  node().lookAt(Player->position());
}

void objectveHealth::describe(TypeBuilder<objectveHealth>& t) {
  t.field("Script1", &objectveHealth::Script1)
      .field("Player", &objectveHealth::Player)
      .field("HealthBar", &objectveHealth::HealthBar)
      .readOnly("maxhealth", &objectveHealth::maxhealth);
}

OUTPOST_COMPONENT(objectveHealth);

}  // namespace outpost
