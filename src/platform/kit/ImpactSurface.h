// What a surface is made of, for the look of a bullet striking it: dust off sand, concrete and
// wood, sparks off metal, red off a body. Scenery without one raises dust.
#pragma once

#include "platform/engine/core/Component.h"

namespace outpost {

class SceneObject;

enum class SurfaceKind { Dust, Metal, Flesh };

class ImpactSurface : public Component {
 public:
  SurfaceKind surface = SurfaceKind::Dust;

  // The surface of a hit object: its own or an ancestor's ImpactSurface; else flesh for a
  // soldier or the player; else dust.
  static SurfaceKind of(const SceneObject& hit);

  static void describe(TypeBuilder<ImpactSurface>& t);
};

}  // namespace outpost
