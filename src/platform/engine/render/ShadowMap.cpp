#include "platform/engine/render/ShadowMap.h"

#include <algorithm>
#include <stdexcept>

namespace outpost {

ShadowMap::ShadowMap() : framebuffer_(GlFramebuffer::create()), depth_(GlTextureName::create()) {
  glBindTexture(GL_TEXTURE_2D, depth_.id());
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
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.id(), 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("render: the driver refuses the shadow map's framebuffer");
}

void ShadowMap::place(const ViewCamera& camera, float aspect, Vec3 sunDirection, float distance) {
  // A sphere round the near part of the view: its size does not change as the camera turns,
  // so neither does a texel's.
  const float n = std::max(camera.nearClip, 0.01f);
  const float d = std::max(distance, n + 1);
  const float tanY = std::tan(std::clamp(camera.fov, 1.0f, 179.0f) * kDegToRad * 0.5f);
  const float spread = tanY * std::sqrt(1 + aspect * aspect);  // corner off the axis, per metre
  const float nearCorner = n * spread, farCorner = d * spread;
  float along = (d * d + farCorner * farCorner - n * n - nearCorner * nearCorner) / (2 * (d - n));
  along = std::clamp(along, n, d);
  radius_ = std::max(std::hypot(d - along, farCorner), std::hypot(along - n, nearCorner));
  const Vec3 centre = camera.position + (camera.rotation * Vec3::forward()) * along;

  Vec3 dir = sunDirection.normalized();
  if (dir.lengthSquared() < 0.5f) dir = {0, -1, 0};
  const Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up();
  lightView_ = Mat4::view({}, Quat::lookRotation(dir, up));
  // Whole texels: the map slides in steps of one, so edges do not crawl.
  Vec3 c = lightView_.transformPoint(centre);
  const float texel = 2 * radius_ / float(kSize);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  middle_ = {c.x, c.y};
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

void ShadowMap::beginDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
  glViewport(0, 0, kSize, kSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace outpost
