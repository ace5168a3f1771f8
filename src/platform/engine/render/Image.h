// An RGBA picture in memory, top row first: screenshots, texture sources and pixel checks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace outpost {

struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
};

class Image {
 public:
  Image() = default;
  // Filled with `fill`; sizes below zero count as zero.
  Image(int width, int height, Rgba8 fill = {});

  // Any format stb_image reads (PNG, JPEG, TGA...); empty, with a log line, if it cannot.
  static std::optional<Image> load(const std::string& path);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Throws std::out_of_range outside the picture.
  Rgba8 at(int x, int y) const;
  void set(int x, int y, Rgba8 colour);
  // Four bytes a pixel, rows top to bottom.
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  std::size_t offset(int x, int y) const;

  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace outpost
