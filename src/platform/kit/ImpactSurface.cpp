/*
 * Chooses the kind of surface a struck object counts as by searching it and its ancestors.
 */
#include "platform/kit/ImpactSurface.h"

#include "platform/engine/core/SceneObject.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/PlayerVitals.h"

namespace outpost {

namespace {
// Registration happens as this constant is initialised; its value is not read.
[[maybe_unused]] const bool kindRegistered = TypeRegistry::declareEnum<SurfaceKind>(
    "SurfaceKind", {{"Dust", 0}, {"Metal", 1}, {"Flesh", 2}});
}  // namespace

SurfaceKind ImpactSurface::of(const SceneObject& hit) {
  // Asked first, so a Metal surface on a soldier's own hierarchy wins over the Flesh default.
  if (const auto* own = hit.getComponentInParent<ImpactSurface>()) return own->surface;
  if (hit.getComponentInParent<CharacterHealth>() || hit.getComponentInParent<PlayerVitals>())
    return SurfaceKind::Flesh;
  return SurfaceKind::Dust;
}

void ImpactSurface::describe(TypeBuilder<ImpactSurface>& t) {
  t.field("surface", &ImpactSurface::surface);
}

OUTPOST_COMPONENT(ImpactSurface);

}  // namespace outpost
