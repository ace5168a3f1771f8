#include "platform/engine/render/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace outpost {

ShadowMap::Depth::Depth() : framebuffer(GlFramebuffer::create()), texture(GlTextureName::create()) {
  glBindTexture(GL_TEXTURE_2D, texture.id());
  // Sixteen bits are enough over the few hundred metres the map spans, and half the memory.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kSize, kSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  // Compared in the sampler, and filtered: each lookup is already a small soft edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);

  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture.id(), 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("render: the driver refuses the shadow map's framebuffer");
}

ShadowMap::ShadowMap() = default;

void ShadowMap::place(Vec3 camera, Vec3 sunDirection, float distance) {
  Vec3 dir = sunDirection.normalized();
  if (dir.lengthSquared() < 0.5f) dir = {0, -1, 0};
  const Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up();
  lightView_ = Mat4::view({}, Quat::lookRotation(dir, up));

  // Shadows fade out by distance from the camera, whichever way it looks: a sphere of that
  // reach round it covers every shadowed pixel and stays the same while the camera turns. Its
  // centre moves in steps of a whole number of texels, a few metres long, so the map stays put
  // while the camera walks within a step and edges never crawl; the square grows by half a step
  // to cover the reach from anywhere within it.
  const float d = std::max(distance, 1.0f);
  const float steps =
      std::clamp(std::round(kStepMetres * float(kSize) / (2 * d)), 1.0f, float(kSize) / 4);
  radius_ = d / (1 - steps / float(kSize));
  const float step = steps * 2 * radius_ / float(kSize);
  Vec3 c = lightView_.transformPoint(camera);
  c.x = std::round(c.x / step) * step;
  c.y = std::round(c.y / step) * step;
  c.z = std::round(c.z / step) * step;
  middle_ = {c.x, c.y};
  // Things up the light from the covered part, though out of sight, still cast into it.
  near_ = c.z - radius_ - kReachTowardsSun;
  far_ = c.z + radius_;
  // Our view space looks down +z; GL's orthographic matrix looks down -z, hence the signs.
  lightViewProjection_ =
      Mat4::ortho(c.x - radius_, c.x + radius_, c.y - radius_, c.y + radius_, -near_, -far_) *
      lightView_;
}

bool ShadowMap::reaches(Vec3 centre, float radius) const {
  const Vec3 p = lightView_.transformPoint(centre);
  return std::fabs(p.x - middle_.x) <= radius_ + radius &&
         std::fabs(p.y - middle_.y) <= radius_ + radius && p.z + radius >= near_ &&
         p.z - radius <= far_;
}

Mat4 ShadowMap::lookupMatrix() const {
  Mat4 bias;
  bias.m[0] = bias.m[5] = bias.m[10] = 0.5f;
  bias.m[12] = bias.m[13] = bias.m[14] = 0.5f;
  return bias * lightViewProjection_;
}

void ShadowMap::beginDrawingStill(bool clear) {
  glBindFramebuffer(GL_FRAMEBUFFER, still_.framebuffer.id());
  glViewport(0, 0, kSize, kSize);
  glDepthMask(GL_TRUE);
  if (clear) glClear(GL_DEPTH_BUFFER_BIT);
  stillChanged_ = true;
}

void ShadowMap::beginFromStill() {
  const Area a = stillChanged_ ? Area{0, 0, kSize, kSize} : drawnOver_;
  if (a.x1 > a.x0 && a.y1 > a.y0) {
    // A copy of depth is a blit in both desktop GL and GL ES 3; same size and format, unscaled.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, still_.framebuffer.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, map_.framebuffer.id());
    glBlitFramebuffer(a.x0, a.y0, a.x1, a.y1, a.x0, a.y0, a.x1, a.y1, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
  }
  stillChanged_ = false;
  drawnOver_ = {};
  glBindFramebuffer(GL_FRAMEBUFFER, map_.framebuffer.id());
  glViewport(0, 0, kSize, kSize);
  glDepthMask(GL_TRUE);
}

void ShadowMap::markDrawnOver(Vec3 low, Vec3 high) {
  float x0 = 1, y0 = 1, x1 = -1, y1 = -1;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 p = lightViewProjection_.transformPoint(
        {corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z});
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  // A texel more all round: a triangle's edge may cover a texel whose centre it only grazes.
  auto texel = [](float clip, float by) {
    const float t = std::floor((clip * 0.5f + 0.5f) * float(kSize)) + by;
    return int(std::clamp(t, 0.0f, float(kSize)));
  };
  const Area a{texel(x0, -1), texel(y0, -1), texel(x1, 2), texel(y1, 2)};
  if (a.x1 <= a.x0 || a.y1 <= a.y0) return;
  if (drawnOver_.x1 <= drawnOver_.x0 || drawnOver_.y1 <= drawnOver_.y0) {
    drawnOver_ = a;
    return;
  }
  drawnOver_ = {std::min(drawnOver_.x0, a.x0), std::min(drawnOver_.y0, a.y0),
                std::max(drawnOver_.x1, a.x1), std::max(drawnOver_.y1, a.y1)};
}

}  // namespace outpost
