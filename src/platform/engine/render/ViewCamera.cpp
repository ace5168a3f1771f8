#include "platform/engine/render/ViewCamera.h"

#include <algorithm>

namespace outpost {

namespace {
// Keeps a bad value from a scene file from producing a singular projection.
Mat4 safePerspective(float fov, float aspect, float nearClip, float farClip) {
  fov = std::clamp(fov, 1.0f, 179.0f);
  aspect = aspect > 1e-4f ? aspect : 1.0f;
  nearClip = std::max(nearClip, 1e-4f);
  farClip = std::max(farClip, nearClip * 1.001f);
  return Mat4::perspective(fov, aspect, nearClip, farClip);
}
}  // namespace

Mat4 ViewCamera::projection(float aspect) const {
  return safePerspective(fov, aspect, nearClip, farClip);
}

Mat4 ViewCamera::viewModelProjection(float aspect) const {
  return safePerspective(viewModelFov, aspect, 0.01f, 20.0f);
}

}  // namespace outpost
