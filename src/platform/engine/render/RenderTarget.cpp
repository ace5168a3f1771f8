/*
 * Creates a framebuffer with a colour texture and a depth buffer, and switches drawing between it
 * and the window. create() returns a target once the driver has accepted the attachments.
 */
#include "platform/engine/render/RenderTarget.h"

#include <string>

#include "platform/engine/core/Log.h"

namespace outpost {

RenderTarget::RenderTarget(int width, int height)
    : framebuffer_(GlFramebuffer::create()),
      colour_(width, height, TextureFormat::Rgba8),
      depth_(GlRenderbuffer::create()) {}

std::unique_ptr<RenderTarget> RenderTarget::create(int width, int height) {
  // Checked before any GL object is made.
  if (width <= 0 || height <= 0) {
    log::error("render: a render target needs a positive size, not " + std::to_string(width) + "x" +
               std::to_string(height));
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<RenderTarget> target(new RenderTarget(width, height));
  // Storage must exist before the completeness check, or the depth attachment would fail it.
  glBindRenderbuffer(GL_RENDERBUFFER, target->depth_.id());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer_.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->colour_.id(),
                         0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                            target->depth_.id());
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // Back to the window before the status is examined, so success and failure both leave the
  // default framebuffer bound.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    log::error("render: offscreen framebuffer incomplete (status " + std::to_string(status) + ")");
    return nullptr;
  }
  return target;
}

void RenderTarget::bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
}

void RenderTarget::bindWindow() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace outpost
