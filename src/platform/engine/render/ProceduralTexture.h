// Makes the pictures of the procedural patterns, and the sky's clouds, from numbers alone: the
// same pattern, seed and size always give the same texels, and every picture tiles seamlessly.
#pragma once

#include <cstdint>

#include "platform/engine/render/Image.h"
#include "platform/engine/render/TexturePattern.h"

namespace outpost {

class ProceduralTexture {
 public:
  static constexpr int kSize = 256;  ///< Texels a side of the pictures the renderer uses.

  // A pattern's picture, `size` texels a side (a power of two, 8..1024; others are brought to
  // the nearest). The channels are not colours but how the material's colours are laid out:
  // red is the share of the second colour, green of the third (over the other two), blue the
  // shade, 128 for as lit, down to 0 for black and up to 255 for twice as bright.
  static Image make(TexturePattern pattern, std::uint32_t seed, int size = kSize);
  // Soft cumulus over clear sky: alpha is the cloud's cover, 0 for none; colour white.
  static Image clouds(std::uint32_t seed, int size = kSize);
  // The same pictures, each made once per process and kept: tests and every renderer share
  // them. Safe from any thread.
  static const Image& shared(TexturePattern pattern);
  static const Image& sharedClouds();
};

}  // namespace outpost
