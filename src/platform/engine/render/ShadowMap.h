// The sun's shadow map: the depth of what casts shadows, seen from the sun, over the part of the
// world the camera sees up close. Sized for a phone; placed in whole texels so that shadow edges
// stay still while the camera moves and turns.
#pragma once

#include <cstddef>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/GlObject.h"
#include "platform/engine/render/ViewCamera.h"

namespace outpost {

class ShadowMap {
 public:
  static constexpr int kSize = 1024;  ///< Texels a side.
  // Metres towards the sun beyond the covered part from which things still cast into it.
  static constexpr float kReachTowardsSun = 80;

  // Needs a current GL context; throws std::runtime_error if the driver refuses the map.
  ShadowMap();

  // Covers what `camera` sees out to `distance` metres, for light travelling along `sunDirection`.
  void place(const ViewCamera& camera, float aspect, Vec3 sunDirection, float distance);
  // Whether a thing within this sphere can throw a shadow onto the covered part.
  bool reaches(Vec3 centre, float radius) const;

  // World space to the map's clip space, for drawing into it.
  const Mat4& lightViewProjection() const { return lightViewProjection_; }
  // World space to the map: x and y 0..1 across it, z the depth to compare with.
  Mat4 lookupMatrix() const;
  float texelSize() const { return 1.0f / float(kSize); }
  // Metres one texel covers on the ground.
  float texelMetres() const { return 2 * radius_ / float(kSize); }

  // Binds the map's framebuffer, its viewport, and clears it.
  void beginDrawing() const;
  GLuint depthTexture() const { return depth_.id(); }
  std::size_t bytes() const { return std::size_t(kSize) * kSize * 2; }

 private:
  GlFramebuffer framebuffer_;
  GlTextureName depth_;
  Mat4 lightView_, lightViewProjection_;
  Vec2 middle_;  // of the covered square, in the sun's view
  float radius_ = 1, near_ = 0, far_ = 1;
};

}  // namespace outpost
