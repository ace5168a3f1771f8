// How a dynamic collider responds to the simulation: its mass, surface and damping.
#pragma once

namespace outpost {

// Friction and bounce of a contact are the dynamic body's own: static and kinematic colliders
// take part neutrally, so a grenade bounces the same off any wall.
struct BodySettings {
  float mass = 1.0f;              ///< Kilograms. [> 0]
  float friction = 0.5f;          ///< Sliding friction coefficient. [>= 0]
  float rollingFriction = 0.02f;  ///< Resistance to rolling, so round bodies stop. [>= 0]
  float restitution = 0.0f;       ///< Bounce: 0 keeps no speed, 1 keeps all of it. [0..1]
  float linearDamping = 0.05f;    ///< Fraction of speed lost per second, like air drag. [0..1]
  float angularDamping = 0.1f;    ///< Fraction of spin lost per second. [0..1]
  bool gravity = true;            ///< Falls under the world's gravity.
};

}  // namespace outpost
