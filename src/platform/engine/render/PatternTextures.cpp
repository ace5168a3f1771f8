/*
 * Makes GPU textures from procedurally generated images when first asked for, keeps them for later
 * calls and adds up the memory they take. of() and clouds() each check their slot and leave the
 * upload to keep().
 */
#include "platform/engine/render/PatternTextures.h"

#include "platform/engine/render/ProceduralTexture.h"

namespace outpost {

namespace {
constexpr TextureOptions kTiled{.smooth = true, .repeat = true, .mipmaps = true};
}  // namespace

PatternTextures::PatternTextures() {
  const Image plain = ProceduralTexture::make(TexturePattern::None, 0, 8);
  // Filled up front with its own options, so of() finds this slot taken and never uploads it with
  // kTiled.
  auto& slot = patterns_.at(std::size_t(TexturePattern::None));
  slot = Texture::fromImage(plain, {.smooth = false, .repeat = true, .mipmaps = false});
  bytes_ += std::size_t(plain.width()) * std::size_t(plain.height()) * 4;
}

const Texture& PatternTextures::keep(std::unique_ptr<Texture>& slot, const Image& image) {
  slot = Texture::fromImage(image, kTiled);
  // Four bytes a texel, and a third more for the smaller mip levels.
  bytes_ += std::size_t(image.width()) * std::size_t(image.height()) * 4 * 4 / 3;
  return *slot;
}

const Texture& PatternTextures::of(TexturePattern pattern) {
  std::unique_ptr<Texture>& slot = patterns_.at(std::size_t(pattern));
  if (slot) return *slot;
  return keep(slot, ProceduralTexture::shared(pattern));
}

const Texture& PatternTextures::clouds() {
  if (clouds_) return *clouds_;
  return keep(clouds_, ProceduralTexture::sharedClouds());
}

}  // namespace outpost
