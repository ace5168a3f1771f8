// An offscreen framebuffer (colour texture + depth) to render screenshots, previews and tests into.
#pragma once

#include <memory>

#include "platform/engine/render/GlObject.h"
#include "platform/engine/render/Texture.h"

namespace outpost {

class RenderTarget {
 public:
  // Null, with a log line, if the driver rejects the framebuffer.
  static std::unique_ptr<RenderTarget> create(int width, int height);

  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Draws and reads go here until bindWindow().
  void bind() const;
  static void bindWindow();

  int width() const { return colour_.width(); }
  int height() const { return colour_.height(); }
  // The picture, for drawing it in the UI (a gun preview in the shop). Row 0 is the bottom.
  const Texture& colour() const { return colour_; }

 private:
  RenderTarget(int width, int height);

  GlFramebuffer framebuffer_;
  Texture colour_;
  GlRenderbuffer depth_;
};

}  // namespace outpost
