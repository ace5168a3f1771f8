/*
 * Four vertex and fragment pairs, each joined by varyings whose names and types must match on both
 * sides. The sky makes its own corners from the vertex index, while the other three read
 * attributes at fixed locations that the vertex array setup has to agree with. World and blob
 * shaders share one fog formula and packing, so a shadow fades at the same rate as the ground
 * beneath it.
 */
#include "platform/engine/render/RendererShaders.h"

namespace outpost::shaders {

// The four model vectors are matrix columns, not rows. Normals have a separate matrix, and its
// result may have any length because the fragment stage normalises it. A uv scale of 4 turns a
// 0..1 coordinate into 0..4.
const std::string_view kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aColour;
layout(location = 11) in vec4 aSurface;  // uv scale, smooth shading, unused
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;
out float vSmooth;
void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
  vUv = aUv * aSurface.xy;
  vSmooth = aSurface.z;
  vColour = aColour;
  gl_Position = uViewProjection * world;
}
)";

// The sun direction must be unit length for the dot product to be a cosine. Ambient is scaled by
// 1.0 for a face pointing up, 0.85 for a wall and 0.7 for one pointing down. Fog also covers unlit
// surfaces but leaves alpha alone: with start 50, end 250 and amount 0.8, a point 150 away gets
// 0.5 * 0.8 = 0.4 of the fog colour.
const std::string_view kWorldFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
in float vSmooth;
uniform sampler2D uTexture;
uniform int uUnlit;
uniform vec3 uTowardsSun;
uniform vec3 uSunColour;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColour;
uniform vec3 uFog;  // start, 1 / (end - start), amount 0..1
layout(location = 0) out vec4 oColour;
void main() {
  vec4 albedo = vColour * texture(uTexture, vUv);
  vec3 colour = albedo.rgb;
  if (uUnlit == 0) {
    vec3 n = normalize(vNormal);
    if (vSmooth < 0.5) {
      // Faceted: the triangle's own normal, turned to the camera (back faces are culled).
      vec3 facet = normalize(cross(dFdx(vWorldPosition), dFdy(vWorldPosition)));
      n = dot(facet, uCameraPosition - vWorldPosition) < 0.0 ? -facet : facet;
    }
    float diffuse = max(dot(n, uTowardsSun), 0.0);
    // Downward faces get a little less ambient, so undersides read as undersides.
    float hemisphere = 0.85 + 0.15 * n.y;
    colour *= uAmbient * hemisphere + uSunColour * diffuse;
  }
  float fog = clamp((distance(vWorldPosition, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
  oColour = vec4(mix(colour, uFogColour, fog * uFog.z), albedo.a);
}
)";

// Indices 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), one triangle that covers the whole screen
// without any vertex buffer. Depth equals w, which puts the sky exactly on the far plane, so a
// strict less-than test against a depth buffer cleared to 1 would reject it.
const std::string_view kSkyVertex = R"(
uniform mat3 uSkyBasis;  // camera right * tan, up * tan, forward
out vec3 vDirection;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vDirection = uSkyBasis * vec3(p, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The direction is normalised per pixel because interpolation changes its length. Below the
// horizon the clamp holds the bottom colour; an elevation sine of 0.5 already gives t = 0.75.
const std::string_view kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
layout(location = 0) out vec4 oColour;
void main() {
  float up = clamp(normalize(vDirection).y, 0.0, 1.0);
  // Eased so the pale band hugs the horizon and most of the sky is the top colour.
  float t = 1.0 - (1.0 - up) * (1.0 - up);
  oColour = vec4(mix(uSkyBottom, uSkyTop, t), 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix and discs at different places can
// share one draw call.
const std::string_view kBlobVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in float aDarkness;
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec2 vCorner;
out float vDarkness;
void main() {
  vWorldPosition = aPosition;
  vCorner = aCorner;
  vDarkness = aDarkness;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Black with varying alpha, so it needs ordinary alpha blending to darken the ground. The disc is
// full out to 0.35 of its radius and gone at 1. Fog lowers the alpha instead of tinting the
// colour, otherwise distant shadows would show dark through the haze.
const std::string_view kBlobFragment = R"(
in vec3 vWorldPosition;
in vec2 vCorner;
in float vDarkness;
uniform vec3 uCameraPosition;
uniform vec3 uFog;
layout(location = 0) out vec4 oColour;
void main() {
  float edge = 1.0 - smoothstep(0.35, 1.0, length(vCorner));
  float fog = clamp((distance(vWorldPosition, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
  oColour = vec4(0.0, 0.0, 0.0, vDarkness * edge * (1.0 - fog * uFog.z));
}
)";

const std::string_view kEffectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aShape;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColour;
out float vShape;
void main() {
  vCorner = aCorner;
  vColour = aColour;
  vShape = aShape;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The shape number is compared at half steps, largest first, so small interpolation errors cannot
// switch shapes. The plain glow falls off as a square: 0.25 at half radius. The star's rays exist
// only where the smaller corner coordinate is under 0.2, which makes a cross along the axes.
// Colour and alpha are scaled together, which suits a blend of one and one-minus-source-alpha.
const std::string_view kEffectFragment = R"(
in vec2 vCorner;
in vec4 vColour;
in float vShape;
layout(location = 0) out vec4 oColour;
void main() {
  float r = length(vCorner);
  float glow = clamp(1.0 - r, 0.0, 1.0);
  glow *= glow;
  if (vShape > 2.5) {
    // A streak: bright down its middle line, fading towards its ends.
    float across = 1.0 - abs(vCorner.x);
    glow = across * across * (1.0 - 0.6 * vCorner.y * vCorner.y);
  } else if (vShape > 1.5) {
    // A cloud: full in the middle, soft at the rim.
    glow = 1.0 - smoothstep(0.25, 1.0, r);
  } else if (vShape > 0.5) {
    float rays = max(0.0, 1.0 - 5.0 * min(abs(vCorner.x), abs(vCorner.y))) * clamp(1.0 - r, 0.0, 1.0);
    glow = max(glow * 1.6, rays);
  }
  // Premultiplied: glows have no alpha and only add light; clouds cover what lies behind.
  oColour = vColour * glow;
}
)";

}  // namespace outpost::shaders
