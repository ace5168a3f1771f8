// The GPU pictures of the procedural patterns and of the sky's clouds, each made the first time
// a frame needs it, repeating, with mip-maps so distant walls do not shimmer.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "platform/engine/render/Texture.h"
#include "platform/engine/render/TexturePattern.h"

namespace outpost {

class PatternTextures {
 public:
  // Needs a current GL context, as does every call; destroy before the context.
  PatternTextures();

  // TexturePattern::None is a single texel that leaves the first colour as it is.
  const Texture& of(TexturePattern pattern);
  const Texture& clouds();
  // GPU memory of the pictures made so far, mip-maps included.
  std::size_t bytes() const { return bytes_; }

 private:
  const Texture& keep(std::unique_ptr<Texture>& slot, const Image& image);

  std::array<std::unique_ptr<Texture>, kAllTexturePatterns.size()> patterns_;
  std::unique_ptr<Texture> clouds_;
  std::size_t bytes_ = 0;
};

}  // namespace outpost
