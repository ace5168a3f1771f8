#include "platform/engine/render/ProceduralTexture.h"

#include <stb_perlin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include "platform/engine/core/Math.h"

namespace outpost {

namespace {

// What a pattern says at one texel, before it is stored in bytes.
struct Texel {
  float second = 0;  // share of the second colour, 0..1
  float third = 0;   // share of the third colour, 0..1
  float shade = 1;   // brightness, 0..2
};

float clamp01(float x) {
  return std::clamp(x, 0.0f, 1.0f);
}

float smooth(float edge0, float edge1, float x) {
  const float t = clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}

// Distance from x to the nearest whole number, 0..0.5: how near a line that repeats every 1.
float toLine(float x) {
  return std::fabs(x - std::round(x));
}

std::uint32_t mix(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

// Noise in a square that repeats every 1 in u and v, so pictures tile; the seed picks a variant.
class Field {
 public:
  explicit Field(std::uint32_t seed) : seed_(seed) {}

  // 0..1, the same for the same whole numbers: one value per brick, plank or pebble cell.
  float hash(int a, int b, int salt = 0) const {
    const std::uint32_t h =
        mix(std::uint32_t(a) * 0x9E3779B1u ^ mix(std::uint32_t(b) + 0x85EBCA77u) ^
            mix(seed_ * 0xC2B2AE3Du + std::uint32_t(salt)));
    return float(h >> 8) / float(1u << 24);
  }

  // Fractal noise, about -1..1: `cellsU` by `cellsV` features across the square at the
  // coarsest octave (powers of two, so it tiles), finer octaves on top at half the weight.
  float stretched(float u, float v, int cellsU, int cellsV, int octaves, int layer) const {
    float sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
      const int fu = std::min(cellsU << o, 256), fv = std::min(cellsV << o, 256);
      sum += weight * stb_perlin_noise3_seed(u * float(fu), v * float(fv), 0.37f + float(layer), fu,
                                             fv, 0, int(seed_ + std::uint32_t(o * 31 + layer * 7)));
      total += weight;
      weight *= 0.5f;
    }
    // Perlin noise seldom leaves +-0.7; stretched so the patterns can use the whole range.
    return std::clamp(sum / total * 1.5f, -1.0f, 1.0f);
  }
  float fbm(float u, float v, int cells, int octaves, int layer = 0) const {
    return stretched(u, v, cells, cells, octaves, layer);
  }

 private:
  std::uint32_t seed_;
};

// u and v are 0..1 across the picture; `texel` is the size of one texel in those units.
Texel noise(const Field& f, float u, float v, float) {
  Texel t;
  t.second = smooth(-0.35f, 0.55f, f.fbm(u, v, 4, 4)) * 0.85f;
  t.shade = 1 + 0.1f * f.fbm(u, v, 32, 2, 1);
  return t;
}

Texel sand(const Field& f, float u, float v, float texel) {
  Texel t;
  // Ripples the wind drew across the picture, bent by a slow noise.
  const float bend = f.fbm(u, v, 2, 2, 1);
  const float ripple = std::sin(2 * kPi * (v * 8 + u + bend * 0.8f));
  t.second = clamp01(0.35f * smooth(0.2f, 1.0f, ripple) +
                     0.45f * smooth(0.0f, 0.8f, f.fbm(u, v, 2, 3, 2)));
  // Sparse pebbles: one cell in ten of 32 x 32.
  const float cells = 32;
  const int cx = int(u * cells), cy = int(v * cells);
  if (f.hash(cx, cy, 3) > 0.9f) {
    const float px = (float(cx) + 0.2f + 0.6f * f.hash(cx, cy, 4)) / cells;
    const float py = (float(cy) + 0.2f + 0.6f * f.hash(cx, cy, 5)) / cells;
    const float r = (1.2f + 1.6f * f.hash(cx, cy, 6)) * texel;
    const float d = std::hypot(u - px, v - py);
    t.third = 1 - smooth(r * 0.6f, r, d);
  }
  t.shade = 1 + 0.12f * ripple * 0.5f + 0.1f * f.fbm(u, v, 64, 2, 7) - 0.1f * t.third;
  return t;
}

Texel asphalt(const Field& f, float u, float v, float) {
  Texel t;
  const float patches = f.fbm(u, v, 2, 3, 1);
  t.third = 0.55f * smooth(0.35f, 0.45f, patches);
  // Hairline cracks where a ridged noise comes near zero.
  const float crack = std::fabs(f.fbm(u, v, 4, 3, 2));
  t.third = std::max(
      t.third, 0.8f * (1 - smooth(0.0f, 0.05f, crack)) * smooth(0.0f, 0.4f, f.fbm(u, v, 2, 2, 3)));
  t.shade = 1 + 0.14f * f.fbm(u, v, 64, 2, 4) + 0.06f * f.fbm(u, v, 16, 2, 5);
  return t;
}

Texel road(const Field& f, float u, float v, float texel) {
  Texel t = asphalt(f, u, v, texel);
  // Across the road u runs from its middle (0) to either edge (0.5): a dashed centre line and
  // solid edge lines, worn where the noise says.
  const float centre = toLine(u);
  const float edge = std::fabs(centre - 0.44f);
  const bool dash = v - std::floor(v) < 0.5f;
  float paint = 0;
  if (dash) paint = 1 - smooth(0.012f, 0.012f + texel, centre);
  paint = std::max(paint, 1 - smooth(0.01f, 0.01f + texel, edge));
  paint *= smooth(-0.6f, -0.2f, f.fbm(u, v, 8, 3, 6));
  t.second = paint;
  t.third *= 1 - paint;
  return t;
}

Texel concrete(const Field& f, float u, float v, float texel) {
  Texel t;
  // Broad stains, and rain streaks that run down (along v).
  const float stains = smooth(0.05f, 0.7f, f.fbm(u, v, 2, 3));
  const float streaks = smooth(0.2f, 0.8f, f.stretched(u, v, 16, 1, 2, 1)) *
                        smooth(-0.2f, 0.6f, f.fbm(u, v, 2, 2, 2));
  t.second = clamp01(0.5f * stains + 0.35f * streaks);
  // The joints between cast panels at the picture's edges, and a few pits.
  const float joint = std::min(toLine(u), toLine(v));
  t.third = 1 - smooth(texel * 0.8f, texel * 1.8f, joint);
  t.shade = 1 + 0.09f * f.fbm(u, v, 32, 3, 3) - 0.08f * t.third;
  return t;
}

Texel bricks(const Field& f, float u, float v, float texel) {
  constexpr int kCourses = 8, kPerCourse = 4;
  Texel t;
  const float y = v * kCourses;
  const int course = int(std::floor(y)) % kCourses;
  const float x = u * kPerCourse + (course % 2 ? 0.5f : 0.0f);
  const int brick = int(std::floor(x)) % kPerCourse;
  // Mortar lines: the same width in texels across and along, bricks being twice as long.
  const float fromEdgeY = toLine(y) / kCourses;
  const float fromEdgeX = toLine(x) / kPerCourse;
  const float mortar = 1 - smooth(texel * 1.6f, texel * 2.6f, std::min(fromEdgeX, fromEdgeY));
  t.second = mortar;
  const float h = f.hash(brick, course, 1);
  t.third = h > 0.72f ? (1 - mortar) * (0.35f + 0.5f * f.hash(brick, course, 2)) : 0;
  t.shade =
      0.88f + 0.22f * f.hash(brick, course, 3) + 0.08f * f.fbm(u, v, 32, 2, 1) - 0.15f * mortar;
  return t;
}

Texel planks(const Field& f, float u, float v, float texel) {
  constexpr int kBoards = 5;
  Texel t;
  const float x = u * kBoards;
  const int board = int(std::floor(x)) % kBoards;
  // Each board has one butt joint somewhere along it.
  const float joint = f.hash(board, 0, 1);
  const float alongJoint = toLine(v - joint);
  const float gap =
      1 - smooth(texel * 0.7f, texel * 1.6f, std::min(toLine(x) / kBoards, alongJoint));
  t.second = gap;
  // Grain runs along the board; a knot or two.
  const float grain = f.stretched(u, v, 64, 4, 3, 2);
  const float knot = f.stretched(u, v, 16, 2, 2, 3);
  t.third = smooth(0.55f, 0.75f, knot) * (1 - gap) * 0.8f;
  t.shade = 0.9f + 0.2f * f.hash(board, 0, 4) + 0.12f * grain - 0.2f * gap;
  return t;
}

Texel corrugated(const Field& f, float u, float v, float) {
  constexpr float kRidges = 16;
  Texel t;
  // The ridges catch the light on one flank and not on the other.
  const float wave = std::sin(2 * kPi * u * kRidges);
  // Rust spreads from spots and runs down.
  const float rust = f.fbm(u, v, 4, 4) + 0.35f * f.stretched(u, v, 16, 2, 2, 1);
  t.second = smooth(0.15f, 0.55f, rust);
  t.shade = 1 + 0.22f * wave + 0.05f * f.fbm(u, v, 32, 2, 2);
  return t;
}

Texel camouflage(const Field& f, float u, float v, float texel) {
  Texel t;
  const float soft = texel * 6;  // printed edges: hard, with a little give
  t.second = smooth(0.0f, soft, f.fbm(u, v, 4, 3) - 0.05f);
  t.third = smooth(0.0f, soft, f.fbm(u, v, 4, 3, 1) - 0.3f);
  t.shade = 1 + 0.05f * f.fbm(u, v, 64, 2, 2);
  return t;
}

Texel cloth(const Field& f, float u, float v, float) {
  constexpr float kThreads = 64;
  Texel t;
  const float warp = std::sin(2 * kPi * u * kThreads), weft = std::sin(2 * kPi * v * kThreads);
  t.second = 0.3f * smooth(0.1f, 0.7f, f.fbm(u, v, 2, 3));
  t.third = 0.5f * smooth(0.45f, 0.8f, f.fbm(u, v, 4, 3, 1));
  t.shade = 1 + 0.07f * warp * weft + 0.06f * f.fbm(u, v, 16, 2, 2);
  return t;
}

Texel metal(const Field& f, float u, float v, float) {
  Texel t;
  // Scratches: thin lines where a stretched noise crosses zero, only in worn areas.
  const float scratch = 1 - smooth(0.0f, 0.03f, std::fabs(f.stretched(u, v, 8, 2, 3, 1)));
  t.second = scratch * smooth(0.0f, 0.5f, f.fbm(u, v, 2, 2, 2)) * 0.8f;
  t.third = smooth(0.45f, 0.7f, f.fbm(u, v, 4, 4, 3));
  t.shade = 1 + 0.05f * f.fbm(u, v, 16, 3, 4);
  return t;
}

Texel plaster(const Field& f, float u, float v, float) {
  Texel t;
  t.second = 0.6f * smooth(-0.3f, 0.6f, f.fbm(u, v, 2, 4));
  t.third = smooth(0.5f, 0.6f, f.fbm(u, v, 4, 4, 1));
  t.shade = 1 + 0.08f * f.fbm(u, v, 32, 3, 2) - 0.1f * t.third;
  return t;
}

using Painter = Texel (*)(const Field&, float, float, float);

Painter painterOf(TexturePattern pattern) {
  switch (pattern) {
    case TexturePattern::None:
      return nullptr;
    case TexturePattern::Noise:
      return noise;
    case TexturePattern::Sand:
      return sand;
    case TexturePattern::Asphalt:
      return asphalt;
    case TexturePattern::Road:
      return road;
    case TexturePattern::Concrete:
      return concrete;
    case TexturePattern::Bricks:
      return bricks;
    case TexturePattern::Planks:
      return planks;
    case TexturePattern::Corrugated:
      return corrugated;
    case TexturePattern::Camouflage:
      return camouflage;
    case TexturePattern::Cloth:
      return cloth;
    case TexturePattern::Metal:
      return metal;
    case TexturePattern::Plaster:
      return plaster;
  }
  return nullptr;
}

int sideOf(int size) {
  const unsigned s = unsigned(std::clamp(size, 8, 1024));
  return int(std::bit_floor(s));
}

std::uint8_t byte(float x) {
  return std::uint8_t(std::lround(clamp01(x) * 255));
}

// Each pattern has its own variant of the noise, so two patterns never share their blotches.
constexpr std::uint32_t kSharedSeed = 11;

}  // namespace

const char* patternName(TexturePattern pattern) {
  switch (pattern) {
    case TexturePattern::None:
      return "None";
    case TexturePattern::Noise:
      return "Noise";
    case TexturePattern::Sand:
      return "Sand";
    case TexturePattern::Asphalt:
      return "Asphalt";
    case TexturePattern::Road:
      return "Road";
    case TexturePattern::Concrete:
      return "Concrete";
    case TexturePattern::Bricks:
      return "Bricks";
    case TexturePattern::Planks:
      return "Planks";
    case TexturePattern::Corrugated:
      return "Corrugated";
    case TexturePattern::Camouflage:
      return "Camouflage";
    case TexturePattern::Cloth:
      return "Cloth";
    case TexturePattern::Metal:
      return "Metal";
    case TexturePattern::Plaster:
      return "Plaster";
  }
  return "?";
}

Image ProceduralTexture::make(TexturePattern pattern, std::uint32_t seed, int size) {
  const int n = sideOf(size);
  Image image(n, n, {0, 0, 128, 255});
  const Painter paint = painterOf(pattern);
  if (!paint) return image;
  const Field field(seed * 131u + std::uint32_t(pattern) * 17u);
  const float texel = 1.0f / float(n);
  std::vector<std::uint8_t>& bytes = image.bytes();
  std::size_t i = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Texel centres, so the picture is the same turned half a texel either way.
      const Texel t = paint(field, (float(x) + 0.5f) * texel, (float(y) + 0.5f) * texel, texel);
      bytes.at(i++) = byte(t.second);
      bytes.at(i++) = byte(t.third);
      bytes.at(i++) = byte(t.shade * 0.5f);
      bytes.at(i++) = 255;
    }
  return image;
}

Image ProceduralTexture::clouds(std::uint32_t seed, int size) {
  const int n = sideOf(size);
  Image image(n, n, {255, 255, 255, 0});
  const Field field(seed * 977u + 5u);
  std::vector<std::uint8_t>& bytes = image.bytes();
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = (float(x) + 0.5f) / float(n), v = (float(y) + 0.5f) / float(n);
      // Billows: a coarse layer decides where clouds are, finer ones give them lumps.
      const float where = field.fbm(u, v, 2, 2);
      const float lumps = field.fbm(u, v, 8, 4, 1);
      // Stored as a density over its whole range, so the sky's cloud cover can pick how much of it
      // turns into cloud.
      const float cover = smooth(-0.75f, 0.95f, where + 0.35f * lumps);
      bytes.at((std::size_t(y) * std::size_t(n) + std::size_t(x)) * 4 + 3) = byte(cover);
    }
  return image;
}

const Image& ProceduralTexture::shared(TexturePattern pattern) {
  static std::mutex lock;
  static std::map<TexturePattern, std::unique_ptr<Image>> made;
  std::lock_guard guard(lock);
  std::unique_ptr<Image>& image = made[pattern];
  if (!image) image = std::make_unique<Image>(make(pattern, kSharedSeed, kSize));
  return *image;
}

const Image& ProceduralTexture::sharedClouds() {
  static const Image image = clouds(kSharedSeed, kSize);
  return image;
}

}  // namespace outpost
