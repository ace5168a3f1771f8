// Hands its object's collider to the simulation: it falls, bounces and comes to rest
// (grenades, fallen bodies). Needs a box, sphere or capsule collider on the same object.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/physics/BodySettings.h"

namespace outpost {

class Collider;

class RigidBody : public Component {
 public:
  float mass = 1.0f;            ///< Kilograms. [> 0]
  float bounce = 0.0f;          ///< Share of speed kept off a bounce. [0..1]
  float friction = 0.5f;        ///< Sliding friction coefficient. [>= 0]
  float linearDamping = 0.05f;  ///< Share of speed lost per second, like air drag. [0..1]
  float angularDamping = 0.1f;  ///< Share of spin lost per second. [0..1]
  bool useGravity = true;

  BodySettings settings() const;
  // Fields changed after the body woke take effect here (the collider joins the world again).
  void applySettings();
  // The collider the simulation moves: the first collider on this object, or null.
  Collider* collider() const;

  Vec3 velocity() const;  ///< m/s; zero while not in the world.
  void setVelocity(Vec3 metresPerSecond);
  Vec3 angularVelocity() const;  ///< rad/s.
  void setAngularVelocity(Vec3 radiansPerSecond);
  void addImpulse(Vec3 newtonSeconds);
  // Slower than a few cm/s for two seconds, or not in the world.
  bool isResting() const;

  void onWake() override;
  void onEnabled() override;
  void onDisabled() override;
  void onDestroyed() override;

  static void describe(TypeBuilder<RigidBody>& t);

 private:
  void rebuildCollider();
};

}  // namespace outpost
