// GLSL bodies of the world renderer's shaders, without #version so either dialect can be put on.
#pragma once

#include <string_view>

namespace outpost::shaders {

// Lit or unlit primitives, one instance a draw item, with sun, ambient and fog.
extern const std::string_view kWorldVertex;
extern const std::string_view kWorldFragment;
// The sky gradient on a screen-covering triangle.
extern const std::string_view kSkyVertex;
extern const std::string_view kSkyFragment;
// Soft discs darkening the ground.
extern const std::string_view kBlobVertex;
extern const std::string_view kBlobFragment;
// Additive glows and sparks.
extern const std::string_view kEffectVertex;
extern const std::string_view kEffectFragment;

}  // namespace outpost::shaders
