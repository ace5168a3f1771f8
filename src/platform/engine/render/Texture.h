// A 2D texture on the GPU: colour pictures, the glyph atlas, and render-target colour buffers.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/render/GlObject.h"
#include "platform/engine/render/Image.h"

namespace outpost {

enum class TextureFormat {
  Rgba8,
  // One coverage byte a texel, read by shaders as white with that alpha (the glyph atlas).
  Alpha8,
};

struct TextureOptions {
  bool smooth = true;   ///< Linear filtering; false for crisp pixel art.
  bool repeat = false;  ///< Wrap UVs outside 0..1 (tiled ground); else clamp to the edge.
  bool mipmaps = false;
};

class Texture {
 public:
  // Uninitialised texels; fill with update() or render into it.
  Texture(int width, int height, TextureFormat format, const TextureOptions& options = {});
  // Row 0 of the image lands at v = 0, so UVs grow downwards like image rows.
  static std::unique_ptr<Texture> fromImage(const Image& image, const TextureOptions& options = {});

  // Replaces a block of texels; `pixels` holds w*h texels of this texture's format, rows packed.
  // Blocks that leave the texture are refused.
  bool update(int x, int y, int w, int h, const std::uint8_t* pixels);

  GLuint id() const { return name_.id(); }
  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }

 private:
  GlTextureName name_;
  int width_, height_;
  TextureFormat format_;
  bool mipmaps_;
};

}  // namespace outpost
