/*
 * Combines the enabled groups on an object and its ancestors into one Effect, starting from full
 * alpha with both flags on. effectOn walks the whole chain, while applyOwn does a single step, so
 * a caller already descending the tree can pass the parent's result along.
 */
#include "platform/engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/core/SceneObject.h"

namespace outpost {

OUTPOST_COMPONENT(CanvasGroup);

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& type) {
  type.property<float>(
          "alpha", [](CanvasGroup& g) { return g.alpha(); },
          [](CanvasGroup& g, float a) { g.setAlpha(a); })
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksPointer", &CanvasGroup::blocksPointer)
      .field("ignoresOuterGroups", &CanvasGroup::ignoresOuterGroups);
}

void CanvasGroup::setAlpha(float alpha) {
  if (std::isnan(alpha)) return;
  alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

CanvasGroup::Effect CanvasGroup::under(const Effect& outer) const {
  // Ignoring outer groups restarts from the defaults: outer alpha 0.5 and own alpha 0.4 give 0.4
  // instead of 0.2.
  Effect base = ignoresOuterGroups ? Effect{} : outer;
  return {base.alpha * alpha_, base.interactable && interactable,
          base.blocksPointer && blocksPointer};
}

CanvasGroup::Effect CanvasGroup::applyOwn(const SceneObject& object, const Effect& outer) {
  Effect e = outer;
  // Several groups on one object stack in component order, each taking the previous result as its
  // outer effect.
  for (const CanvasGroup* g : object.getComponents<CanvasGroup>())
    if (g->enabled()) e = g->under(e);
  return e;
}

CanvasGroup::Effect CanvasGroup::effectOn(const SceneObject& object) {
  // Applied from the top down, so that a group ignoring its parents cuts off exactly what is
  // above it.
  std::vector<const SceneObject*> chain;
  for (const SceneObject* o = &object; o; o = o->parent()) chain.push_back(o);
  Effect e;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) e = applyOwn(**it, e);
  return e;
}

}  // namespace outpost
