/*
 * Makes the light's settings reachable by name; each limits call applies to the field named just
 * before it, so the colours and the fog switch carry no range.
 */
#include "platform/engine/render/DirectionalLight.h"

namespace outpost {

void DirectionalLight::describe(TypeBuilder<DirectionalLight>& t) {
  t.field("colour", &DirectionalLight::colour)
      .field("intensity", &DirectionalLight::intensity)
      .limits(FieldRange::atLeast(0))
      .field("ambientColour", &DirectionalLight::ambientColour)
      .field("fog", &DirectionalLight::fog)
      .field("fogColour", &DirectionalLight::fogColour)
      .field("fogStart", &DirectionalLight::fogStart)
      .limits(FieldRange::atLeast(0))
      .field("fogEnd", &DirectionalLight::fogEnd)
      .limits(FieldRange::atLeast(0));
}

OUTPOST_COMPONENT(DirectionalLight);

}  // namespace outpost
