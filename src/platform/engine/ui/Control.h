// What buttons and sliders share: whether a player may use them now, and how they look for it.
#pragma once

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/ui/UiGraphic.h"

namespace outpost {

class EventSystem;

class Control : public Component {
 public:
  enum class VisualState { Normal, Pressed, Disabled };

  bool interactable = true;   // the control's own switch; groups above may still disable it
  Ref<UiGraphic> tintTarget;  // the graphic tinted by the visual state; may be empty
  // Multiplied into the tint target's colour, by visual state.
  Color normalTint{1, 1, 1, 1};
  Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

  // Enabled, active in the scene, switched on, and under no group that disables interaction.
  bool isUsable() const;
  // Why a player cannot use this control now, or empty if they can.
  std::string whyUnusable() const;
  // Held down by a pointer right now.
  bool isPressed() const { return pressedBy_ > 0; }
  VisualState visualState() const;
  Color tint() const;

  static void describe(TypeBuilder<Control>& type);

 private:
  friend class EventSystem;
  int pressedBy_ = 0;  // pointers holding the control down
};

}  // namespace outpost
