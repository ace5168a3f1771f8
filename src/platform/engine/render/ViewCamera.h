// Where the world is seen from: a perspective camera with its background and view-model lens.
#pragma once

#include "platform/engine/core/Math.h"

namespace outpost {

struct ViewCamera {
  Vec3 position;          ///< Metres, world space.
  Quat rotation;          ///< Looks down its +z, y up.
  float fov = 60;         ///< Vertical field of view, degrees. [Limit: 1..179]
  float nearClip = 0.1f;  ///< Metres. [Limit: > 0]
  float farClip = 500;    ///< Metres. [Limit: > nearClip]
  // Background: a sky graded by view elevation (bottom at and below the horizon, top straight
  // up) with the sun's disc in it and, with fog, the fog's colour along the horizon; or a flat
  // clear colour.
  bool skyGradient = true;
  Color skyTop{0.36f, 0.60f, 0.90f};
  Color skyBottom{0.80f, 0.88f, 0.95f};
  Color clearColour{0.2f, 0.2f, 0.2f};
  float cloudCover = 0;  ///< Share of the sky soft clouds cover, drifting with the wind. [0..1]
  // The held weapon gets its own narrower lens so it neither stretches nor pokes into walls.
  float viewModelFov = 50;  ///< Vertical, degrees. [Limit: 1..179]

  Mat4 viewMatrix() const { return Mat4::view(position, rotation); }
  Mat4 projection(float aspect) const;
  Mat4 viewModelProjection(float aspect) const;
  // ViewCamera space to world space, for things carried by the camera.
  Mat4 cameraToWorld() const { return Mat4::trs(position, rotation, Vec3::one()); }
};

}  // namespace outpost
