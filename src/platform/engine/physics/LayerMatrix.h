// Which of the 32 collision layers collide with which. Symmetric; every pair collides at first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace outpost {

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

class LayerMatrix {
 public:
  static constexpr int kLayerCount = 32;

  static constexpr bool validLayer(int layer) { return layer >= 0 && layer < kLayerCount; }
  // False, changing nothing, when a layer is out of range.
  bool set(int a, int b, bool collide);
  // Out-of-range layers collide with nothing.
  bool collides(int a, int b) const;
  // The layers that `layer` collides with, one bit each.
  uint32_t mask(int layer) const;

 private:
  std::array<uint32_t, kLayerCount> rows_ = filled();  ///< Bit b of row a: a and b collide.
  static constexpr std::array<uint32_t, kLayerCount> filled() {
    std::array<uint32_t, kLayerCount> rows{};
    rows.fill(kAllLayers);
    return rows;
  }
};

}  // namespace outpost
