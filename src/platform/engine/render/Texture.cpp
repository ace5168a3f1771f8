/*
 * Allocates a GL texture, fixes its filtering and wrapping at creation, and copies texels into it
 * later. Pictures take both steps through fromImage(), which hands the image's bytes to update().
 * Creating and updating each leave the texture bound to GL_TEXTURE_2D on the active unit.
 */
#include "platform/engine/render/Texture.h"

#include <algorithm>

#include "platform/engine/core/Log.h"

namespace outpost {

namespace {
GLenum internalFormat(TextureFormat f) {
  return f == TextureFormat::Alpha8 ? GL_R8 : GL_RGBA8;
}
// Must pair with internalFormat(): GL_RED goes with GL_R8, GL_RGBA with GL_RGBA8.
GLenum pixelFormat(TextureFormat f) {
  return f == TextureFormat::Alpha8 ? GL_RED : GL_RGBA;
}
}  // namespace

Texture::Texture(int width, int height, TextureFormat format, const TextureOptions& options)
    : name_(GlTextureName::create()),
      width_(std::max(1, width)),
      height_(std::max(1, height)),
      format_(format),
      mipmaps_(options.mipmaps) {
  glBindTexture(GL_TEXTURE_2D, name_.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat(format)), width_, height_, 0,
               pixelFormat(format), GL_UNSIGNED_BYTE, nullptr);
  GLint mag = options.smooth ? GL_LINEAR : GL_NEAREST;
  GLint min = mag;
  // Only the shrinking filter may use mipmaps. Without them it must stay a plain one, or GL treats
  // the one-level texture as incomplete.
  if (options.mipmaps) min = options.smooth ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  GLint wrap = options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (format == TextureFormat::Alpha8) {
    // Swizzled so that one shader serves pictures and glyphs alike.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  }
}

std::unique_ptr<Texture> Texture::fromImage(const Image& image, const TextureOptions& options) {
  if (image.empty()) {
    log::error("render: cannot make a texture from an empty image");
    return nullptr;
  }
  auto texture =
      std::make_unique<Texture>(image.width(), image.height(), TextureFormat::Rgba8, options);
  texture->update(0, 0, image.width(), image.height(), image.bytes().data());
  return texture;
}

bool Texture::update(int x, int y, int w, int h, const std::uint8_t* pixels) {
  // Subtracting keeps a huge x from overflowing, as x + w could. In a 256-wide texture a 64-wide
  // block fits up to x = 192.
  if (!pixels || x < 0 || y < 0 || w <= 0 || h <= 0 || x > width_ - w || y > height_ - h) {
    log::error("render: texture update outside the texture");
    return false;
  }
  glBindTexture(GL_TEXTURE_2D, name_.id());
  // Rows are packed; under GL's default alignment of 4, a 5-texel Alpha8 row would be read as 8
  // bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, pixelFormat(format_), GL_UNSIGNED_BYTE, pixels);
  if (mipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
  return true;
}

}  // namespace outpost
