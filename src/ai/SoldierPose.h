// Poses a primitive-built soldier model from its animator's "AnimState": the legs swing when
// walking or running, the arms raise the gun when attacking. Also owns the soldier's graph.
#pragma once

#include <array>
#include <cmath>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class Animator;
class SceneObject;

class SoldierPose : public Component {
 public:
  static constexpr const char* kGraph = "Soldier";

  float walkSwing = 25;   ///< Degrees a leg swings each way while walking.
  float runSwing = 45;    ///< Degrees while running.
  float stepRate = 1.6f;  ///< Swings per second at walking pace; running doubles it.

  // Registers the soldier's animation graph (idle, walk, run, attack) once per process.
  static void registerGraph();

  void onWake() override;
  void onLateFrame() override;
  static void describe(TypeBuilder<SoldierPose>& t);

 private:
  // A limb the model poses, found by name the first time it is needed.
  struct Limb {
    const char* name;
    Ref<SceneObject> object;
    float pitch = NAN;  // as last posed; a standing soldier's limbs are not posed again
  };
  void pose(Limb& limb, float pitch);

  float phase_ = 0;  // radians of the limb swing
  Ref<Animator> animator_;
  std::array<Limb, 4> limbs_{
      {{"LegL", {}, NAN}, {"LegR", {}, NAN}, {"ArmL", {}, NAN}, {"ArmR", {}, NAN}}};
};

}  // namespace outpost
