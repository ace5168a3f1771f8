// Reads back what was rendered and saves it as PNG, for bug reports, the console and tests.
#pragma once

#include <string>

#include "platform/engine/render/Image.h"

namespace outpost {

class Screenshot {
 public:
  // The bound framebuffer's pixels in (x, y, w, h) with GL's origin at the bottom left, returned
  // top row first. Alpha is forced opaque: blending leaves it meaningless for a picture.
  static Image capture(int x, int y, int width, int height);
  static Image capture(int width, int height) { return capture(0, 0, width, height); }
  // False, with a log line, if the file cannot be written.
  static bool writePng(const Image& image, const std::string& path);
};

}  // namespace outpost
