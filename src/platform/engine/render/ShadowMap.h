// The sun's shadow map: the depth of what casts shadows, seen from the sun, over the ground round
// the camera where shadows show. Sized for a phone; it moves only when the camera walks a few
// metres, in whole texels, so shadow edges stay still and the map can be kept between frames. It
// also holds a copy of the map with only the casters that stand still, to start each frame from.
#pragma once

#include <cstddef>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/GlObject.h"

namespace outpost {

class ShadowMap {
 public:
  static constexpr int kSize = 1024;  ///< Texels a side.
  // Metres towards the sun beyond the covered part from which things still cast into it.
  static constexpr float kReachTowardsSun = 80;
  // Metres, about, the camera walks before the map follows it.
  static constexpr float kStepMetres = 4;

  // Needs a current GL context; throws std::runtime_error if the driver refuses the map.
  ShadowMap();

  // Covers everything within `distance` metres of `camera`, for light travelling along
  // `sunDirection`.
  void place(Vec3 camera, Vec3 sunDirection, float distance);
  // Whether a thing within this sphere can throw a shadow onto the covered part.
  bool reaches(Vec3 centre, float radius) const;

  // World space to the map's clip space, for drawing into it.
  const Mat4& lightViewProjection() const { return lightViewProjection_; }
  // World space to the map: x and y 0..1 across it, z the depth to compare with.
  Mat4 lookupMatrix() const;
  float texelSize() const { return 1.0f / float(kSize); }
  // Metres one texel covers on the ground.
  float texelMetres() const { return 2 * radius_ / float(kSize); }

  // Binds the still casters' copy and its viewport; cleared only if asked, so that casters
  // which have come to rest can be added to it.
  void beginDrawingStill(bool clear);
  // Binds the map's framebuffer with the still casters' copy in it, to draw the others on top.
  void beginFromStill();
  // Tells the map, after beginFromStill(), that something within this box in the world is
  // drawn over the copy: next frame that part is copied back.
  void markDrawnOver(Vec3 low, Vec3 high);
  GLuint depthTexture() const { return map_.texture.id(); }
  std::size_t bytes() const { return 2 * std::size_t(kSize) * kSize * 2; }

 private:
  struct Depth {
    GlFramebuffer framebuffer;
    GlTextureName texture;
    Depth();
  };
  // Texels, from the low corner up to but not including the high one.
  struct Area {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  Depth map_, still_;
  // Where the map differs from the copy: only that part has to be copied back next frame,
  // unless the copy itself was drawn into.
  Area drawnOver_;
  bool stillChanged_ = true;
  Mat4 lightView_, lightViewProjection_;
  Vec2 middle_;  // of the covered square, in the sun's view
  float radius_ = 1, near_ = 0, far_ = 1;
};

}  // namespace outpost
