/*
 * Holds the GLSL text for each drawing pass and builds the #define lines that turn the one world
 * source into its kinds. A vertex and a fragment text work as a pair through varyings of the same
 * name and type, so a change to one side's outputs has to be made to the other's inputs. The texts
 * start without a #version line or a default float precision, so a prologue has to go ahead of
 * them, and the world's defines belong between the two. World and shadow shaders place vertices
 * from the same attribute locations, while the sky needs no attributes and blobs and effects take
 * corners already in world space.
 */
#include "platform/engine/render/RendererShaders.h"

namespace outpost::shaders {

// Normals have matrix columns of their own because the model matrix would tilt them under uneven
// scale; a normal of no length is lit as if facing up and gets no shadow offset. Object-space
// patterns multiply the position by the lengths of the model's columns: a unit box stretched to 4
// m with 0.5 repeats per metre runs from -0.5 * 4 * 0.5 = -1 to 1, two repeats. The floor of 1e-4
// keeps a flattened axis from dividing the normal by zero.
const std::string_view kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aTint;  // the mesh's own colour; alpha: how much the material shows
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec3 aNormal0;
layout(location = 9) in vec3 aNormal1;
layout(location = 10) in vec3 aNormal2;
layout(location = 11) in vec4 aColour;
// Image UV scale, smooth shading, and how the surface is laid out: 0 plain or image, 1 a
// pattern in the object's own space, 2 a pattern in world space.
layout(location = 12) in vec4 aSurface;
layout(location = 13) in vec4 aSecond;  // second colour, pattern repeats per metre
layout(location = 14) in vec4 aThird;   // third colour
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;   // world to the shadow map's texels and depth
uniform float uShadowOffset;  // metres off the surface the shadow map is read, against acne
out vec3 vWorldPosition;
#ifdef LIT_PER_FACE
// The face's light before its shadow: the same on every pixel of a flat face.
uniform vec3 uTowardsSun;
uniform vec3 uSunColour;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
flat out vec3 vSunLight;
flat out vec3 vSkyLight;
#else
out vec3 vNormal;
#endif
out vec2 vUv;
flat out vec4 vColour;
#ifdef LIT_PER_FACE
flat out vec4 vTint;
#else
out vec4 vTint;
#endif
flat out vec3 vSecond;
flat out vec3 vThird;
out vec3 vShadowPosition;

// The pattern projected along the face's main axis: walls read it upright, floors from above.
// Per corner: faces are flat, so their corners agree on the axis.
vec2 boxUv(vec3 p, vec3 n) {
  vec3 a = abs(n);
  if (a.y >= a.x && a.y >= a.z) return p.xz;
  if (a.x >= a.z) return vec2(p.z, -p.y);
  return vec2(p.x, -p.y);
}

void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vec3 n = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
#ifdef LIT_PER_FACE
  vec3 unit = length(n) > 1e-6 ? normalize(n) : vec3(0.0, 1.0, 0.0);
  vSunLight = uSunColour * max(dot(unit, uTowardsSun), 0.0);
  vSkyLight = mix(uGroundAmbient, uAmbient, unit.y * 0.5 + 0.5);
#else
  vNormal = n;
#endif
  vColour = aColour;
  vTint = aTint;
  vSecond = aSecond.rgb;
  vThird = aThird.rgb;
  if (aSurface.w > 1.5) {
    vUv = boxUv(world.xyz * aSecond.w, n);
  } else if (aSurface.w > 0.5) {
    // Metres along the object's own axes, so a stretched box keeps the pattern's size.
    vec3 axes = max(vec3(length(aModel0.xyz), length(aModel1.xyz), length(aModel2.xyz)),
                    vec3(1e-4));
    vUv = boxUv(aPosition * axes * aSecond.w, aNormal / axes);
  } else {
    vUv = aUv * aSurface.xy;
  }
  float nl = length(n);
  vec3 lift = nl > 1e-6 ? n / nl * uShadowOffset : vec3(0.0);
  vShadowPosition = (uShadowMatrix * vec4(world.xyz + lift, 1.0)).xyz;
  gl_Position = uViewProjection * world;
}
)";

// Built in kinds (the defines of worldVariantDefines()) so that each pixel pays only for what
// its surface uses: a software renderer and many phones run both sides of every branch.
const std::string_view kWorldFragment = R"(
in vec3 vWorldPosition;
#ifdef LIT_PER_FACE
flat in vec3 vSunLight;
flat in vec3 vSkyLight;
#else
in vec3 vNormal;
#endif
in vec2 vUv;
flat in vec4 vColour;
#ifdef LIT_PER_FACE
flat in vec4 vTint;
#else
in vec4 vTint;
#endif
flat in vec3 vSecond;
flat in vec3 vThird;
in vec3 vShadowPosition;
uniform sampler2D uTexture;
uniform highp sampler2DShadow uShadowMap;
uniform int uUnlit;
uniform vec3 uTowardsSun;
uniform vec3 uSunColour;
uniform vec3 uAmbient;        // from the sky, on faces looking up
uniform vec3 uGroundAmbient;  // from the ground, on faces looking down
uniform vec3 uCameraPosition;
uniform vec3 uFogColour;
uniform vec3 uFog;     // start, 1 / (end - start), amount 0..1
uniform vec4 uShadow;  // texel size, on, distance where shadows start to fade, 1 / fade length
layout(location = 0) out vec4 oColour;

// 1 in sunlight, 0 in full shadow. One lookup, which the sampler compares and filters over four
// texels: a soft edge at the cost a phone can pay on every pixel of the world.
float sunlight(float distanceToCamera) {
#ifdef SHADOWED
  vec3 p = vShadowPosition;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float s = textureLod(uShadowMap, p, 0.0);
  float fade = clamp((distanceToCamera - uShadow.z) * uShadow.w, 0.0, 1.0);
  return mix(s, 1.0, fade);
#else
  return 1.0;
#endif
}

void main() {
  vec3 albedo;
  float alpha = vColour.a;
#if defined(PATTERNED)
  // Red and green of the pattern lay out the second and third colours, blue shades.
  vec4 tex = texture(uTexture, vUv);
  float shade = tex.b * 2.0;
  vec3 laid = mix(mix(vColour.rgb, vSecond, tex.r), vThird, tex.g) * shade;
  albedo = vTint.rgb * mix(vec3(mix(1.0, shade, 0.4)), laid, vTint.a);
#elif defined(IMAGED)
  vec4 tex = texture(uTexture, vUv);
  albedo = vTint.rgb * mix(vec3(1.0), vColour.rgb * tex.rgb, vTint.a);
  alpha *= tex.a;
#else
  albedo = vTint.rgb * mix(vec3(1.0), vColour.rgb, vTint.a);
#endif
  vec3 colour = albedo;
  float distanceToCamera = distance(vWorldPosition, uCameraPosition);
  if (uUnlit == 0) {
#ifdef LIT_PER_FACE
    colour *= vSkyLight + vSunLight * sunlight(distanceToCamera);
#else
#ifdef FACETED
    // The triangle's own normal, turned to the camera (back faces are culled).
    vec3 facet = normalize(cross(dFdx(vWorldPosition), dFdy(vWorldPosition)));
    vec3 n = dot(facet, uCameraPosition - vWorldPosition) < 0.0 ? -facet : facet;
#else
    vec3 n = normalize(vNormal);
#endif
    float diffuse = max(dot(n, uTowardsSun), 0.0);
    if (diffuse > 0.0) diffuse *= sunlight(distanceToCamera);
    vec3 ambient = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
    colour *= ambient + uSunColour * diffuse;
#endif
  }
  float fog = clamp((distanceToCamera - uFog.x) * uFog.y, 0.0, 1.0);
  oColour = vec4(mix(colour, uFogColour, fog * uFog.z), alpha);
}
)";

// Both stages of a program need the same defines, since some change the varyings between them. A
// plain, smooth, unshadowed kind yields an empty string. Each define ends in a newline because a
// preprocessor directive takes up its whole line.
std::string worldVariantDefines(WorldSurface surface, WorldShading shading, bool shadowed) {
  std::string out;
  // Blue 0.5 is neutral, as it is doubled into the shade. A texel of red 0, green 0, blue 0.5
  // shows the first colour unchanged; green 1 shows the third whatever red is. Where the tint's
  // alpha is 0 the mesh's own colour stays, with only 0.4 of the shading.
  if (surface == WorldSurface::Pattern) out += "#define PATTERNED\n";
  // Of the surfaces, only this one lets the texture's alpha into the output; the others take alpha
  // from the instance colour alone.
  if (surface == WorldSurface::Image) out += "#define IMAGED\n";
  // The normal comes from screen derivatives of the world position, so the mesh's own normals then
  // serve only the pattern's axis and the shadow offset.
  if (shading == WorldShading::Faceted) out += "#define FACETED\n";
  // Light is worked out per vertex and passed flat, so a whole triangle takes it, and the tint,
  // from a single corner. That is right only for meshes whose triangles have one normal and one
  // tint across their corners.
  if (shading == WorldShading::PerFace) out += "#define LIT_PER_FACE\n";
  // Without this the sun counts as unblocked and the shadow map is not sampled. With it, points
  // outside the map are lit, and shadows fade with distance: starting at 40 m over 10 m, a fully
  // shadowed point at 45 m gets half the sun.
  if (shadowed) out += "#define SHADOWED\n";
  return out;
}

// The attribute locations match the world shader's, so the same mesh and instance layout can feed
// both.
const std::string_view kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

// Depth is written without any help from the shader, and no colour is needed. The empty stage
// stays because OpenGL ES does not link a program without a fragment shader.
const std::string_view kShadowFragment = R"(
void main() {}
)";

// Draw with three vertices: IDs 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), one triangle that
// covers the screen without a diagonal seam. Depth lands exactly on the far plane, so over a
// buffer cleared to 1 it passes a less-or-equal test but not a strict less.
const std::string_view kSkyVertex = R"(
uniform mat3 uSkyBasis;  // camera right * tan, up * tan, forward
out vec3 vDirection;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vDirection = uSkyBasis * vec3(p, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Cloud cover acts as a threshold on density: at 0.4, densities up to 0.6 stay clear and 1.0 gives
// (1.0 - 0.6) * 2.5 = 1, full cloud. Clouds also fade out near the horizon, where the floor of
// 0.04 bounds the stretch of the layer. Cover is found before the sun is added because it dims
// disc and glow, down to 0.15 under full cloud. The disc starts about 1.7 degrees from the sun's
// centre and is full within about 1.1.
const std::string_view kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
uniform vec3 uHorizon;      // the fog's colour, so distant ground and sky meet without a line
uniform vec3 uTowardsSun;
uniform vec3 uSunColour;
uniform sampler2D uClouds;  // alpha: cloud cover
uniform vec2 uCloudDrift;   // how far the wind has carried the clouds
uniform float uCloudCover;  // 0 none .. 1 overcast
layout(location = 0) out vec4 oColour;
void main() {
  vec3 d = normalize(vDirection);
  float up = clamp(d.y, 0.0, 1.0);
  // Eased so the pale band hugs the horizon and most of the sky is the top colour.
  float t = 1.0 - (1.0 - up) * (1.0 - up);
  vec3 sky = mix(uSkyBottom, uSkyTop, t);
  sky = mix(uHorizon, sky, clamp(d.y * 8.0, 0.0, 1.0));
  // Powers of the sun's closeness by squaring: the sky covers much of the screen, and pow() is
  // dear on a phone's and a software renderer's shader cores.
  float toSun = max(dot(d, uTowardsSun), 0.0);
  float sun2 = toSun * toSun;
  float sun6 = sun2 * sun2 * sun2;
  float sun12 = sun6 * sun6;
  float sun48 = sun12 * sun12;
  sun48 *= sun48;
  float cover = 0.0;
  if (uCloudCover > 0.0) {
    // Clouds on a high flat layer: seen flatter and smaller towards the horizon.
    vec2 onLayer = d.xz / max(d.y, 0.04) * 0.45 + uCloudDrift;
    float density = texture(uClouds, onLayer).a;
    cover = clamp((density - 1.0 + uCloudCover) * 2.5, 0.0, 1.0) * clamp(d.y * 6.0 - 0.1, 0.0, 1.0);
    vec3 cloud = mix(vec3(0.93, 0.94, 0.95), uSkyBottom, 0.25) * (0.9 + 0.25 * sun6);
    sky = mix(sky, cloud, cover * 0.9);
  }
  float disc = clamp((toSun - 0.99955) * 4000.0, 0.0, 1.0);
  float glow = sun48 * 0.35 + sun6 * 0.08;
  sky += uSunColour * (disc * 1.6 + glow) * (1.0 - cover * 0.85);
  oColour = vec4(sky, 1.0);
}
)";

// There is no model matrix: the corners must arrive in world space, already laid on the ground.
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

// The shape is interpolated like the rest, so all corners of one particle must carry the same
// value.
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

// Shape thresholds sit halfway between whole numbers, so small interpolation errors cannot switch
// branches. The falloff is clamped before squaring; otherwise a quad's corners, where r exceeds 1,
// would light up again. In the rayed shape, a point on an axis at r = 0.5 takes the ray's 0.5 over
// the glow's 0.25 * 1.6 = 0.4, and rays vanish 0.2 away from the axes. Blend with factors one and
// one minus source alpha, as colour is already scaled by the glow.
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
