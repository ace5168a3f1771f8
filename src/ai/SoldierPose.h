// Poses a primitive-built soldier model from its animator's "AnimState": the legs swing when
// walking or running, the rifle is carried across the body on the move and held low at rest,
// and in the attack it is raised to the shoulder and pointed at what the soldier shoots at.
// Also owns the soldier's animation graph.
#pragma once

#include <array>
#include <cmath>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class Animator;
class SceneObject;
class SoldierContract;

class SoldierPose : public Component {
 public:
  static constexpr const char* kGraph = "Soldier";

  float walkSwing = 25;   ///< Degrees a leg swings each way while walking.
  float runSwing = 45;    ///< Degrees while running.
  float stepRate = 1.6f;  ///< Swings per second at walking pace; running doubles it.
  // Where the rifle sits at the shoulder in the attack, metres in the model's own space.
  Vec3 shoulderGun{0.16f, 1.45f, 0.38f};
  float maxAimYaw = 70;  ///< Degrees the rifle may point off the body's facing in the attack.

  // Registers the soldier's animation graph (idle, walk, run, attack) once per process.
  static void registerGraph();

  void onWake() override;
  void onLateFrame() override;
  static void describe(TypeBuilder<SoldierPose>& t);

 private:
  // A part the model poses, found by name the first time it is needed.
  struct Limb {
    const char* name;
    Ref<SceneObject> object;
    Quat rotation{NAN, NAN, NAN, NAN};  // as last posed; a still pose is not set again
    Vec3 position{NAN, NAN, NAN};
  };
  enum Part { LegL, LegR, ArmL, ArmR, Gun };

  SceneObject* find(Limb& limb);
  void pose(Limb& limb, Quat rotation);
  void swingLeg(Limb& limb, float pitch);
  // Holds the rifle at `at` pointing along `aim`, both in the model's space, with the right hand
  // on the grip and the left on the fore end.
  void holdGun(Vec3 at, Vec3 aim);
  void pointArm(Limb& arm, Vec3 hand);
  bool dead() const;

  float phase_ = 0;  // radians of the leg swing
  Ref<Animator> animator_;
  Ref<SoldierContract> soldier_;
  bool soldierLooked_ = false;
  std::array<Limb, 5> limbs_{
      {{"LegL", {}}, {"LegR", {}}, {"ArmL", {}}, {"ArmR", {}}, {"ArmR/Gun", {}}}};
};

}  // namespace outpost
