/*
 * Makes RGBA pixel buffers, either filled with one colour or decoded from a file, and gives
 * checked access to single pixels. Reads and writes share offset(), which turns coordinates into a
 * byte index or throws.
 */
#include "platform/engine/render/Image.h"

#include <stb_image.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/engine/core/Log.h"

namespace outpost {

Image::Image(int width, int height, Rgba8 fill)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
  bytes_.resize(std::size_t(width_) * std::size_t(height_) * 4);
  for (std::size_t i = 0; i + 3 < bytes_.size(); i += 4) {
    bytes_[i] = fill.r;
    bytes_[i + 1] = fill.g;
    bytes_[i + 2] = fill.b;
    bytes_[i + 3] = fill.a;
  }
}

std::optional<Image> Image::load(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // The last argument makes stb_image convert to four channels, so the copy below needs four bytes
  // a pixel even when `channels` reports three.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    log::error("render: cannot read image " + path + ": " + stbi_failure_reason());
    return std::nullopt;
  }
  Image image;
  image.width_ = w;
  image.height_ = h;
  // Copied so that the vector owns the texels and stb_image's own buffer can be freed straight
  // after.
  image.bytes_.assign(data, data + std::size_t(w) * std::size_t(h) * 4);
  stbi_image_free(data);
  return image;
}

std::size_t Image::offset(int x, int y) const {
  if (!contains(x, y))
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") outside a " + std::to_string(width_) + "x" +
                            std::to_string(height_) + " image");
  // In an image 10 wide, pixel (3, 2) starts at (2 * 10 + 3) * 4 = 92.
  return (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4;
}

Rgba8 Image::at(int x, int y) const {
  std::size_t o = offset(x, y);
  return {bytes_[o], bytes_[o + 1], bytes_[o + 2], bytes_[o + 3]};
}

void Image::set(int x, int y, Rgba8 colour) {
  std::size_t o = offset(x, y);
  bytes_[o] = colour.r;
  bytes_[o + 1] = colour.g;
  bytes_[o + 2] = colour.b;
  bytes_[o + 3] = colour.a;
}

}  // namespace outpost
