#include "platform/engine/ui/PointerPanel.h"

#include <memory>

#include "platform/engine/core/World.h"

namespace outpost {

OUTPOST_COMPONENT(PointerPanel);

// Panels come and go a few times a minute while this is asked every frame: they count
// themselves in and out instead of being searched for.
PointerPanel::Shown& PointerPanel::shownIn(World& world) {
  if (Shown* shown = world.service<Shown>()) return *shown;
  auto made = std::make_shared<Shown>();
  world.setService(made);
  return *made;
}

bool PointerPanel::anyShown(const World& world) {
  const Shown* shown = world.service<Shown>();
  return shown && shown->count > 0;
}

void PointerPanel::onEnabled() {
  ++shownIn(world()).count;
}

void PointerPanel::onDisabled() {
  --shownIn(world()).count;
}

}  // namespace outpost
