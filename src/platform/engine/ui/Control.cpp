/*
 * Decides whether a control can be used and derives its look from that. Usability combines the
 * component's state, its own switch and the canvas groups above it; visualState adds the pointer
 * count that EventSystem keeps, and tint maps the result to a colour.
 */
#include "platform/engine/ui/Control.h"

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace outpost {

// The variable exists so that the call runs during static initialisation; nothing reads it.
[[maybe_unused]] static const bool outpost_enum_SelectableVisualState =
    TypeRegistry::declareEnum<Control::VisualState>(
        "ControlVisualState", {{"Normal", int(Control::VisualState::Normal)},
                               {"Pressed", int(Control::VisualState::Pressed)},
                               {"Disabled", int(Control::VisualState::Disabled)}});
OUTPOST_COMPONENT(Control);

// visualState gets a getter and no setter because it is computed afresh on each read.
void Control::describe(TypeBuilder<Control>& type) {
  type.field("interactable", &Control::interactable)
      .field("tintTarget", &Control::tintTarget)
      .field("normalTint", &Control::normalTint)
      .field("pressedTint", &Control::pressedTint)
      .field("disabledTint", &Control::disabledTint)
      .property<VisualState>("visualState", [](Control& s) { return s.visualState(); });
}

namespace {
// The nearest group that switches interaction off for `object`, if any; a group that ignores
// its parents hides the ones above it.
const CanvasGroup* groupDisablingInteraction(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    bool cutOff = false;
    for (const CanvasGroup* g : o->getComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!g->interactable) return g;
      cutOff = cutOff || g->ignoresOuterGroups;
    }
    // Checked after the inner loop, so a second group on the same object can still disable
    // interaction.
    if (cutOff) return nullptr;
  }
  return nullptr;
}
}  // namespace

// Must agree with isUsable: a condition added to one belongs in the other, or a refused click has
// no reason to show.
std::string Control::whyUnusable() const {
  std::string who = "'" + object().path() + "'";
  if (!object().activeInHierarchy()) return who + " is inactive";
  if (!isActiveAndEnabled()) return who + ": its " + typeName() + " is disabled";
  if (!interactable) return who + " is not interactable";
  if (const CanvasGroup* g = groupDisablingInteraction(object()))
    return who + " is under the non-interactable group on '" + g->object().path() + "'";
  return {};
}

bool Control::isUsable() const {
  return isActiveAndEnabled() && interactable && CanvasGroup::effectOn(object()).interactable;
}

Control::VisualState Control::visualState() const {
  // Disabled wins over pressed, so a control switched off while held shows the disabled tint at
  // once.
  if (!isUsable()) return VisualState::Disabled;
  return isPressed() ? VisualState::Pressed : VisualState::Normal;
}

Color Control::tint() const {
  switch (visualState()) {
    case VisualState::Normal:
      return normalTint;
    case VisualState::Pressed:
      return pressedTint;
    case VisualState::Disabled:
      return disabledTint;
  }
  return normalTint;
}

}  // namespace outpost
