// Fades, disables or lets the pointer through a whole branch of UI at once.
#pragma once

#include "platform/engine/core/Component.h"

namespace outpost {

class CanvasGroup : public Component {
 public:
  // What the groups on an object and above it amount to.
  struct Effect {
    float alpha = 1;            // product of the groups' alphas, 0..1
    bool interactable = true;   // false if any group says so
    bool blocksPointer = true;  // false if any group lets the pointer through
  };

  bool interactable = true;         // off: buttons and sliders below cannot be used
  bool blocksPointer = true;        // off: the pointer passes through everything below
  bool ignoresOuterGroups = false;  // on: groups above this one have no say below it

  float alpha() const { return alpha_; }  // 0 transparent .. 1 opaque
  void setAlpha(float alpha);

  // This group's own say, under what the groups above it say.
  Effect under(const Effect& outer) const;
  // The enabled groups on `object` and its ancestors combined.
  static Effect effectOn(const SceneObject& object);
  // The enabled groups on `object` alone, applied under `outer`.
  static Effect applyOwn(const SceneObject& object, const Effect& outer);

  static void describe(TypeBuilder<CanvasGroup>& type);

 private:
  float alpha_ = 1;
};

}  // namespace outpost
