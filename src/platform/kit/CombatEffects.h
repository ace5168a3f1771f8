// How fighting looks: the flash at a muzzle, the tracer of a shot, what a bullet throws up where
// it strikes, and the fire and smoke of a blast with the shake of the player's view near it.
// Player and soldier weapons, grenades and explosive objects all show themselves through it.
#pragma once

#include "platform/engine/core/Math.h"
#include "platform/kit/ImpactSurface.h"

namespace outpost {

class World;

class CombatEffects {
 public:
  // A flash at a muzzle, pointing along `direction`. On the view model `at` is in camera space.
  static void muzzleFlash(World& world, Vec3 at, Vec3 direction, float size, bool onViewModel);
  static void tracer(World& world, Vec3 from, Vec3 to);
  // What a bullet shows where it struck a surface; `normal` faces the shooter.
  static void impact(World& world, Vec3 point, Vec3 normal, SurfaceKind surface);
  // Flash, fireball and smoke of a blast of `radius` metres; the player's view shakes when near.
  static void blast(World& world, Vec3 centre, float radius);
};

}  // namespace outpost
