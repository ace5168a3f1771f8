/*
 * Copies pixels out of the bound framebuffer into an image, turning the rows over on the way, and
 * writes such an image to disk as a PNG.
 */
#include "platform/engine/render/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstring>
#include <vector>

#include "platform/engine/core/Log.h"

namespace outpost {

Image Screenshot::capture(int x, int y, int width, int height) {
  Image image(width, height);
  if (image.empty()) return image;
  // From here on the size comes from the image, so the buffer, the read and the copy agree.
  const std::size_t row = std::size_t(image.width()) * 4;
  std::vector<std::uint8_t> raw(row * std::size_t(image.height()));
  // Without row padding, GL fills exactly the row * height bytes allocated above.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL's first row is the bottom of the picture.
  auto& out = image.bytes();
  // With three rows, output row 0 comes from raw row 2 and output row 2 from raw row 0.
  for (int r = 0; r < image.height(); ++r)
    std::memcpy(out.data() + std::size_t(r) * row,
                raw.data() + std::size_t(image.height() - 1 - r) * row, row);
  for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  return image;
}

bool Screenshot::writePng(const Image& image, const std::string& path) {
  if (image.empty()) {
    log::error("render: no pixels to write to " + path);
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width(), image.height(), 4, image.bytes().data(),
                      image.width() * 4)) {
    log::error("render: cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace outpost
