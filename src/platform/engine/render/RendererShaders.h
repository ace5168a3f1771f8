// GLSL bodies of the world renderer's shaders, without #version so either dialect can be put on.
#pragma once

#include <string>
#include <string_view>

namespace outpost::shaders {

// Lit or unlit meshes, one instance a draw item: colours laid out by a pattern or an image, the
// sun with its shadow map, light from sky and ground, and fog.
extern const std::string_view kWorldVertex;
extern const std::string_view kWorldFragment;
// What a world surface takes its colours from, which picks the world shader's kind.
enum class WorldSurface { Plain, Image, Pattern };
constexpr int kWorldSurfaces = 3;
// How its light is found: per pixel from the smooth normal, per pixel from the triangle's own
// facet, or once a triangle (with its tint) on faces whose corners all carry the face's normal
// and one tint.
enum class WorldShading { Smooth, Faceted, PerFace };
constexpr int kWorldShadings = 3;
// Put before both world shader bodies: the kind that shades only what such a surface needs.
std::string worldVariantDefines(WorldSurface surface, WorldShading shading, bool shadowed);
// Depth only, from the sun: what casts shadows, into the shadow map.
extern const std::string_view kShadowVertex;
extern const std::string_view kShadowFragment;
// The sky on a screen-covering triangle: its gradient, the sun, clouds, the horizon's haze.
extern const std::string_view kSkyVertex;
extern const std::string_view kSkyFragment;
// Soft discs darkening the ground.
extern const std::string_view kBlobVertex;
extern const std::string_view kBlobFragment;
// Additive glows and sparks.
extern const std::string_view kEffectVertex;
extern const std::string_view kEffectFragment;

}  // namespace outpost::shaders
