/*
 * Looks for the tag before creating anything, so a later start adds no second object.
 */
#include "frontend/DontDestroy.h"

#include <string>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/scene/Instantiate.h"
#include "platform/engine/ui/PointerEvent.h"

namespace outpost {

OUTPOST_COMPONENT(DontDestroy);

void DontDestroy::describe(TypeBuilder<DontDestroy>& t) {
  t.field("AnalyticsObj", &DontDestroy::AnalyticsObj);
}

void DontDestroy::onStart() {
  if (world().findWithTag(kAnalyticsTag)) {
    log::info("AlreadyGenerated ::::::::");
    return;
  }
  // AnalyticsObj must be set when no tagged object exists yet; it is dereferenced here without a
  // check.
  SceneObject& copy =
      instantiate(*AnalyticsObj, AnalyticsObj->node().position(), AnalyticsObj->node().rotation());
  // Without this the copy would go with its scene and a later start would create another.
  world().keepAcrossLoads(copy);
}

void DontDestroy::OnButtonPressed(const PointerEvent& eventData) {
  const SceneObject* selected = eventData.selected.get();
  log::info("btn :::::::::::: " + (selected ? selected->name() : std::string("null")));
}

}  // namespace outpost
