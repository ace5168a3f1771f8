/*
 * Collects a frame's draw calls and turns them into as few instanced GL draws as their state
 * allows. Between beginFrame() and endFrame() the draw methods cull and queue items; endFrame()
 * sorts them into batches, packs their instances into one shared stream, uploads it once and then
 * draws. The passes run as shadow map, opaque view model, opaque world, sky, blob shadows, blended
 * world and effects, then the blended view model and its effects. The shadow map is kept, or
 * partly redrawn, when its casters did not change. Counters gather in building_ and reach stats_
 * at the end of the frame.
 */
#include "platform/engine/render/Renderer.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <tuple>

#include "platform/engine/core/Log.h"
#include "platform/engine/render/MeshLibrary.h"
#include "platform/engine/render/RendererShaders.h"

namespace outpost {

namespace {

// Per-instance stream of the world shader: model matrix, normal matrix, first colour, surface
// (image UV scale, shading, layout), second colour with the pattern's repeats per metre, and
// third colour.
constexpr GLuint kFirstInstanceAttribute = 4;
// Four columns of the model matrix, three of the normal matrix and four vectors of material data
// take locations 4 to 14.
constexpr GLuint kInstanceAttributes = 11;
// 41 floats, so one instance takes 164 bytes. The sum has to match what appendInstance() writes
// and what instancePointers() reads.
constexpr int kInstanceFloats = 16 + 9 + 4 + 4 + 4 + 4;
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);
// Position, corner within the quad, and darkness.
constexpr int kBlobFloats = 3 + 2 + 1;
constexpr float kBlobLift = 0.02f;     // metres above the ground, against flicker
constexpr float kCloudDrift = 0.004f;  // of the cloud picture per second: a slow breeze

// Lengths of the matrix's axes: how much the mesh's bounding sphere grows.
float largestScale(const Mat4& m) {
  float x = Vec3{m.m[0], m.m[1], m.m[2]}.lengthSquared();
  float y = Vec3{m.m[4], m.m[5], m.m[6]}.lengthSquared();
  float z = Vec3{m.m[8], m.m[9], m.m[10]}.lengthSquared();
  // The squares are compared first, so one root is enough: axes of length 1, 2 and 3 give 3.
  return std::sqrt(std::max({x, y, z}));
}

Vec3 translation(const Mat4& m) {
  return {m.m[12], m.m[13], m.m[14]};
}

// How the shader lays a surface out: 0 plain colour or image, 1 pattern in the object's own
// space, 2 pattern in world space.
float layoutOf(const Material& m) {
  // An image wins over a pattern when a material has both, as in textureOf() and lookOf().
  if (m.texture || m.pattern == TexturePattern::None) return 0;
  return m.worldMapped ? 2.0f : 1.0f;
}

void appendInstance(std::vector<float>& out, const Mat4& m, const Material& material) {
  // The order of the floats from here on is the order instancePointers() reads them in: 16 for the
  // model, 9 for the normals, then four groups of 4.
  out.insert(out.end(), m.m, m.m + 16);
  // Cofactors of the 3x3 part: the inverse transpose up to scale, which the shader normalises
  // away. Unlike the inverse it stays defined when an axis is scaled to zero.
  Vec3 a{m.m[0], m.m[1], m.m[2]}, b{m.m[4], m.m[5], m.m[6]}, c{m.m[8], m.m[9], m.m[10]};
  Vec3 n0 = cross(b, c), n1 = cross(c, a), n2 = cross(a, b);
  // dot(a, n0) is the determinant, negative for a mirrored matrix. With x scaled by -1, n0 is (1,
  // 0, 0) and n1 is (0, -1, 0); times -1 they become (-1, 0, 0) and (0, 1, 0), so x normals flip
  // with the mesh and y normals stay.
  float sign = dot(a, n0) < 0 ? -1.0f : 1.0f;  // mirrored placements keep outward normals
  for (Vec3 n : {n0 * sign, n1 * sign, n2 * sign}) out.insert(out.end(), {n.x, n.y, n.z});
  const Color& c1 = material.colour;
  const Color& c2 = material.secondColour;
  const Color& c3 = material.thirdColour;
  // A scale of 2 metres gives 0.5 repeats per metre. The floor keeps a zero or negative scale from
  // dividing by zero and caps the repeats at 100. The closing 0 below fills the third colour up to
  // four floats.
  const float repeats = 1.0f / std::max(material.patternScale, 0.01f);
  out.insert(out.end(), {c1.r, c1.g, c1.b, c1.a, material.uvScale.x, material.uvScale.y,
                         material.smoothShading ? 1.0f : 0.0f, layoutOf(material), c2.r, c2.g, c2.b,
                         repeats, c3.r, c3.g, c3.b, 0.0f});
}

// Aims the instance attributes of the bound vertex array at a byte offset in the bound
// GL_ARRAY_BUFFER, so both must be bound before the call. Moving the offset lets a batch start in
// the middle of the shared stream: a batch whose first instance is 10 starts at byte 1640.
void instancePointers(GLintptr firstByte) {
  auto at = [&](int floats) {
    return reinterpret_cast<const void*>(firstByte + GLintptr(floats * sizeof(float)));
  };
  for (GLuint i = 0; i < 4; ++i)
    glVertexAttribPointer(kFirstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                          at(int(i) * 4));
  for (GLuint i = 0; i < 3; ++i)
    glVertexAttribPointer(kFirstInstanceAttribute + 4 + i, 3, GL_FLOAT, GL_FALSE, kInstanceStride,
                          at(16 + int(i) * 3));
  for (GLuint i = 0; i < 4; ++i)
    glVertexAttribPointer(kFirstInstanceAttribute + 7 + i, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                          at(25 + int(i) * 4));
}

Vec3 colourVec(Color c, float scale = 1) {
  return {c.r * scale, c.g * scale, c.b * scale};
}

// Metres of bounding radius from which a thing is a ground or the like, mostly hidden by what
// stands on it.
constexpr float kUnderlayRadius = 40;

// Of the depth buffer, the near part the view model is drawn into; the world has the rest.
constexpr float kViewModelDepth = 0.05f;

// Squeezes clip-space depth into [near, far] of the depth buffer, keeping the far plane where
// it is when far is 1 (the sky is drawn there).
Mat4 depthSlice(float nearDepth, float farDepth) {
  Mat4 slice;
  // Scale and offset act on clip z and w. For the slice 0.05 to 1 they are 0.95 and 0.05: a
  // near-plane z of -1 becomes -0.9, which is depth 0.05, and a far-plane z of 1 stays 1.
  slice.m[10] = farDepth - nearDepth;
  slice.m[14] = farDepth + nearDepth - 1;
  return slice;
}

Vec3 towardsSun(const Lighting& lighting) {
  Vec3 t = (-lighting.sunDirection).normalized();
  // A unit vector has squared length 1, so less than 0.5 means that the direction had no usable
  // length; the sun then stands overhead.
  return t.lengthSquared() < 0.5f ? Vec3::up() : t;
}

}  // namespace

Renderer::Renderer(GlslDialect dialect)
    : shadowShader_("shadow map", dialect, shaders::kShadowVertex, shaders::kShadowFragment),
      skyShader_("sky", dialect, shaders::kSkyVertex, shaders::kSkyFragment),
      blobShader_("blob shadow", dialect, shaders::kBlobVertex, shaders::kBlobFragment),
      effectShader_("effect", dialect, shaders::kEffectVertex, shaders::kEffectFragment),
      white_(1, 1, TextureFormat::Rgba8),
      shadowMap_(std::make_unique<ShadowMap>()),
      instances_(GlBuffer::create()),
      skyVertexArray_(GlVertexArray::create()),
      blobVertexArray_(GlVertexArray::create()),
      blobVertices_(GlBuffer::create()),
      effectVertexArray_(GlVertexArray::create()),
      effectVertices_(GlBuffer::create()) {
  // The nesting of these loops fixes each variant's place: (surface * kWorldShadings + shading) *
  // 2, plus 1 if shadowed. lookOf() and useWorldShader() compute the same index, so the three have
  // to change together.
  for (int surface = 0; surface < shaders::kWorldSurfaces; ++surface)
    for (int shading = 0; shading < shaders::kWorldShadings; ++shading)
      for (bool shadowed : {false, true}) {
        const std::string defines = shaders::worldVariantDefines(
            shaders::WorldSurface(surface), shaders::WorldShading(shading), shadowed);
        worldShaders_.push_back(std::make_unique<ShaderProgram>(
            "world", dialect, defines + std::string(shaders::kWorldVertex),
            defines + std::string(shaders::kWorldFragment)));
      }
  // This one white texel is bound wherever a material has neither image nor pattern, so there is a
  // texture to sample in that case too.
  const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
  white_.update(0, 0, 1, 1, whitePixel);
  // Building the primitives here spares the first frame that work; library meshes are built when
  // first asked for.
  for (Primitive p : kAllPrimitives) mesh(p);

  // A vertex array remembers the buffer bound at each glVertexAttribPointer call. The layouts are
  // therefore set once here, and a draw just refills the same buffer.
  glBindVertexArray(blobVertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, blobVertices_.id());
  const GLsizei blobStride = kBlobFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, blobStride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, blobStride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, blobStride,
                        reinterpret_cast<const void*>(5 * sizeof(float)));

  glBindVertexArray(effectVertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, effectVertices_.id());
  const GLsizei effectStride = sizeof(EffectVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, effectStride,
                        reinterpret_cast<const void*>(offsetof(EffectVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, effectStride,
                        reinterpret_cast<const void*>(offsetof(EffectVertex, corner)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, effectStride,
                        reinterpret_cast<const void*>(offsetof(EffectVertex, colour)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, effectStride,
                        reinterpret_cast<const void*>(offsetof(EffectVertex, shape)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

Renderer::~Renderer() = default;

int Renderer::lookOf(MeshId id, const Material& material) {
  shaders::WorldSurface surface = shaders::WorldSurface::Plain;
  if (material.texture)
    surface = shaders::WorldSurface::Image;
  else if (material.pattern != TexturePattern::None)
    surface = shaders::WorldSurface::Pattern;
  shaders::WorldShading shading = shaders::WorldShading::Smooth;
  // A mesh whose faces are flat already gets PerFace whatever the material asks for; smoothShading
  // decides for the others.
  if (mesh(id).facesFlat())
    shading = shaders::WorldShading::PerFace;
  else if (!material.smoothShading)
    shading = shaders::WorldShading::Faceted;
  // Half of the index into worldShaders_; useWorldShader() doubles it and adds the shadowed bit.
  return int(surface) * shaders::kWorldShadings + int(shading);
}

// Finds a mesh or builds it on first use, one slot per id. The slots hold pointers, so a returned
// reference stays good when the vector grows. Building changes the GL bindings: it leaves no
// vertex array bound and instances_ as the array buffer, so callers bind the mesh after this call.
const Mesh& Renderer::mesh(MeshId id) {
  // Negative ids share slot 0.
  const std::size_t slot = std::size_t(std::max(0, id.value));
  if (slot < meshes_.size() && meshes_[slot]) return *meshes_[slot];
  if (slot >= meshes_.size()) {
    meshes_.resize(slot + 1);
    missingReported_.resize(slot + 1, false);
  }
  MeshData data;
  if (id.isPrimitive()) {
    data = buildPrimitive(id.primitive());
  } else {
    try {
      data = MeshLibrary::data(id.libraryIndex());
    } catch (const std::exception& e) {
      if (!missingReported_.at(slot)) log::error(std::string("render: ") + e.what());
      // The error is swallowed and data stays empty, which leads to the box below. The box is then
      // stored in the slot, so later calls draw it without another lookup.
      missingReported_.at(slot) = true;
    }
    if (data.indices.empty()) data = buildPrimitive(Primitive::Box);
  }
  auto made = std::make_unique<Mesh>(data);
  // With the mesh's vertex array bound, the instance attributes are recorded in it next to the
  // mesh's own.
  made->bind();
  glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
  for (GLuint i = 0; i < kInstanceAttributes; ++i) {
    glEnableVertexAttribArray(kFirstInstanceAttribute + i);
    // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
    glVertexAttribDivisor(kFirstInstanceAttribute + i, 1);
  }
  instancePointers(0);
  glBindVertexArray(0);
  meshes_.at(slot) = std::move(made);
  return *meshes_.at(slot);
}

void Renderer::setViewport(int width, int height) {
  // Negative sizes count as 0, for which endFrame() draws nothing.
  width_ = std::max(0, width);
  height_ = std::max(0, height);
}

bool Renderer::shadowsOn() const {
  return lighting_.shadows && lighting_.sunIntensity > 0;
}

void Renderer::beginFrame(const ViewCamera& camera, const Lighting& lighting) {
  camera_ = camera;
  lighting_ = lighting;
  const float aspect = height_ > 0 ? float(width_) / float(height_) : 1.0f;
  view_ = camera.viewMatrix();
  viewProjection_ = camera.projection(aspect) * view_;
  frustum_ = Frustum(viewProjection_);
  forward_ = camera.rotation * Vec3::forward();
  // The shadow map must be placed before any drawMesh(), which asks it what it reaches. The
  // clamped distance is repeated in useWorldShader() and leaveOutIdleCasters() and has to stay the
  // same there.
  if (shadowsOn())
    shadowMap_->place(camera.position, lighting.sunDirection,
                      std::clamp(lighting.shadowDistance, 5.0f, 200.0f));
  opaque_.clear();
  transparent_.clear();
  viewOpaque_.clear();
  viewTransparent_.clear();
  casters_.clear();
  casterBounds_.clear();
  // Infinity is the neutral start for the minimum that drawMesh() takes.
  shadowLevel_ = std::numeric_limits<float>::infinity();
  shadows_.clear();
  // Cleared here and again in endFrame(), so a set of shown effects lasts for one frame and has to
  // be given after beginFrame().
  shownEffects_ = nullptr;
  building_ = {};
  inFrame_ = true;
}

void Renderer::queue(std::vector<DrawItem>& list, MeshId mesh, const Mat4& model,
                     const Material& material, float depth) {
  // Outside a frame the item is dropped, with one warning for the renderer's whole life rather
  // than one per call.
  if (!inFrame_) {
    if (!warnedOutsideFrame_) log::warning("render: draw call outside beginFrame/endFrame ignored");
    warnedOutsideFrame_ = true;
    return;
  }
  list.push_back({mesh, model, material, depth, textureOf(material), lookOf(mesh, material)});
}

void Renderer::drawMesh(MeshId id, const Mat4& model, const Material& material, bool castShadow) {
  // Here queue() just warns. Going on would reach list.back() below without a new item in the
  // list.
  if (!inFrame_) return queue(opaque_, id, model, material, 0);
  ++building_.submitted;
  const Vec3 centre = translation(model);
  const float radius = mesh(id).boundingRadius() * largestScale(model);
  const bool opaque = material.colour.a >= 1.0f;
  // Shadows are looked at before the frustum test, because a thing out of view can still throw its
  // shadow into view. Transparent things are left out.
  if (opaque && shadowsOn() && shadowMap_->reaches(centre, radius)) {
    const Mesh& m = mesh(id);
    const ShadowCasterFilter::Caster box =
        ShadowCasterFilter::place(model, m.low(), m.high(), radius);
    // The lowest top of all opaque things within reach, whether they cast or not: tops at 3, 0 and
    // 1.8 metres give 0.
    shadowLevel_ = std::min(shadowLevel_, box.high.y);
    if (castShadow) {
      // casters_ and casterBounds_ grow together, index for index. Depth, texture and look stay
      // empty because the shadow pass uses just the mesh and the model matrix.
      casters_.push_back({id, model, material, 0, nullptr, 0});
      casterBounds_.push_back(box);
    }
  }
  if (!frustum_.intersectsSphere(centre, radius)) {
    ++building_.culled;
    return;
  }
  // Distance along the view direction, not from the eye, so it is what the sorting in
  // buildBatches() compares.
  const float depth = dot(centre - camera_.position, forward_);
  std::vector<DrawItem>& list = opaque ? opaque_ : transparent_;
  queue(list, id, model, material, depth);
  list.back().underlay = radius > kUnderlayRadius;
}

void Renderer::drawViewModel(MeshId id, const Mat4& modelInCamera, const Material& material) {
  // The placement goes to world space like all others in the stream; the view matrix in
  // endFrame()'s view model projection takes it back. View models are neither culled nor entered
  // as shadow casters.
  const Mat4 model = camera_.cameraToWorld() * modelInCamera;
  queue(material.colour.a < 1.0f ? viewTransparent_ : viewOpaque_, id, model, material,
        translation(modelInCamera).z);
}

void Renderer::drawBlobShadow(const BlobShadow& shadow) {
  if (!inFrame_) return;
  // Written as negated comparisons so that NaN is turned away along with zero and negative values.
  if (!(shadow.radius > 0) || !(shadow.darkness > 0)) return;
  if (!frustum_.intersectsSphere(shadow.position, shadow.radius)) return;
  shadows_.push_back(shadow);
}

void Renderer::addEffect(const Effect& effect) {
  effects_.add(effect);
}

void Renderer::advanceEffects(float dt) {
  effects_.advance(dt);
  // Zero, negative and whole-second or longer steps leave the clouds where they are.
  if (dt > 0 && dt < 1) cloudTime_ = std::fmod(cloudTime_ + dt, 1.0f / kCloudDrift);
}

const Texture* Renderer::textureOf(const Material& material) {
  if (material.texture) return material.texture;
  if (material.pattern == TexturePattern::None) return &white_;
  return &patterns_.of(material.pattern);
}

// Sorts the items and appends their instances to the shared instanceData_, so lists built one
// after another lie end to end in it. It has to run before endFrame() uploads that stream.
void Renderer::buildBatches(std::vector<DrawItem>& items, bool transparent,
                            std::vector<Batch>& out) {
  if (transparent) {
    // Far to near, so blending composes the way the eye expects.
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
  } else if (!grouped_) {
    // Near first over the whole frame, so depth tests still reject hidden pixels early.
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
  } else {
    // Grouped by state to draw many at once; near first within a group so depth tests reject
    // hidden pixels early. Grounds and other huge things go last: what stands on them hides
    // much of them, and the depth test then skips those pixels instead of shading them twice.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
      // std::less orders pointers to unrelated objects consistently, which plain < does not
      // promise.
      std::less<const Texture*> before;
      // True when only b is an underlay, which puts a first.
      if (a.underlay != b.underlay) return b.underlay;
      if (a.mesh != b.mesh) return a.mesh < b.mesh;
      if (a.texture != b.texture) return before(a.texture, b.texture);
      if (a.material.unlit != b.material.unlit) return b.material.unlit;
      if (a.look != b.look) return a.look < b.look;
      return a.depth < b.depth;
    });
  }
  for (const DrawItem& item : items) {
    // The item's place in the whole stream: 123 floats already there make it instance 3.
    const GLsizei index = GLsizei(instanceData_.size() / kInstanceFloats);
    appendInstance(instanceData_, item.model, item.material);
    // Neighbours in the sorted order are merged and nothing is moved, so transparent items keep
    // their far-to-near order. Three equal items followed by another mesh, from an empty stream,
    // give one batch of first 0 and count 3 and one of first 3 and count 1.
    if (grouped_ && !out.empty()) {
      Batch& last = out.back();
      if (last.mesh == item.mesh && last.texture == item.texture &&
          last.unlit == item.material.unlit && last.look == item.look &&
          last.first + last.count == index) {
        ++last.count;
        continue;
      }
    }
    out.push_back({item.mesh, item.texture, item.material.unlit, item.look, index, 1});
  }
}

// Opens a new pass: the raised number makes the values each world shader holds out of date, and
// useWorldShader() sends them again on the shader's first use.
void Renderer::setWorldUniforms(const Mat4& viewProjection, bool fog, bool shadows) {
  // Only the kinds of the world shader a pass draws with get its values, when first used.
  worldPass_ = {viewProjection, fog, shadows, worldPass_.number + 1};
  // The shadow map sits on unit 1 for the whole pass. Unit 0 is made active again because the
  // batches bind their textures there.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_->depthTexture());
  glActiveTexture(GL_TEXTURE0);
}

ShaderProgram& Renderer::useWorldShader(int look, bool shadowed) {
  // Look 4 with shadows is variant 9. The limits keep a look outside the range within the list.
  const std::size_t at =
      std::min(std::size_t(std::max(0, look)) * 2 + (shadowed ? 1 : 0), worldShaders_.size() - 1);
  ShaderProgram& shader = *worldShaders_.at(at);
  shader.use();
  if (shaderPass_.size() != worldShaders_.size()) shaderPass_.assign(worldShaders_.size(), 0);
  // Uniforms stay with their program, so coming back to a shader within the same pass needs no
  // more than use().
  if (shaderPass_.at(at) == worldPass_.number) return shader;
  shaderPass_.at(at) = worldPass_.number;
  // Without casters the map was not drawn this frame: nothing is in shadow.
  const bool on = worldPass_.shadows && shadowsOn() && shadowMapDrawn_;
  // With a reach of 100 metres the fade at the end of this method starts at 80 and runs over 20.
  const float reach = std::clamp(lighting_.shadowDistance, 5.0f, 200.0f);
  const float start = std::max(0.0f, lighting_.fogStart);
  // The floor keeps the division finite when the fog ends at or before its start. Fog from 50 to
  // 250 metres gives a factor of 1/200.
  const float span = std::max(lighting_.fogEnd - start, 1e-3f);
  shader.set("uViewProjection", worldPass_.viewProjection);
  shader.set("uTowardsSun", towardsSun(lighting_));
  shader.set("uSunColour", colourVec(lighting_.sunColour, std::max(0.0f, lighting_.sunIntensity)));
  shader.set("uAmbient", colourVec(lighting_.ambient));
  shader.set("uGroundAmbient", colourVec(lighting_.groundAmbient));
  shader.set("uCameraPosition", camera_.position);
  shader.set("uFogColour", colourVec(lighting_.fogColour));
  shader.set("uFog", Vec3{start, 1.0f / span, worldPass_.fog && lighting_.fog ? 1.0f : 0.0f});
  shader.set("uTexture", 0);
  shader.set("uShadowMap", 1);
  shader.set("uShadowMatrix", on ? shadowMap_->lookupMatrix() : Mat4{});
  // Some fifteen centimetres: less lifts the lookup on a wall into the thin shadow of the roof's
  // edge above it, which the map is too coarse to draw unbroken.
  shader.set("uShadowOffset", on ? shadowMap_->texelMetres() * 1.85f : 0.0f);
  // Shadows fade out over the last fifth of their reach instead of ending at a line.
  shader.setVec4("uShadow", shadowMap_->texelSize(), on ? 1.0f : 0.0f, reach * 0.8f,
                 1.0f / (reach * 0.2f));
  return shader;
}

void Renderer::drawBatches(const std::vector<Batch>& batches, bool blended, bool shadowed) {
  if (blended) {
    glEnable(GL_BLEND);
    // The alpha factors zero and one leave the target's own alpha as it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Blended surfaces are tested against depth but do not write it, so one does not cut out
    // another drawn after it.
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
  ShaderProgram* program = nullptr;
  int look = -1;
  for (const Batch& batch : batches) {
    const Mesh& m = mesh(batch.mesh);
    m.bind();
    // Has to follow m.bind(), since the pointers are stored in the bound vertex array.
    instancePointers(GLintptr(batch.first) * kInstanceStride);
    glBindTexture(GL_TEXTURE_2D, batch.texture ? batch.texture->id() : white_.id());
    if (!program || batch.look != look) {
      program = &useWorldShader(batch.look, shadowed);
      look = batch.look;
    }
    // Set for each batch, because unlit is part of the batch and not of the look that picks the
    // shader.
    program->set("uUnlit", int(batch.unlit));
    m.drawInstanced(batch.count);
    ++building_.drawCalls;
    building_.drawn += batch.count;
  }
}

// Drops casters the filter finds needless. casters_ shrinks to those kept, while cacheCasters_ and
// casterBounds_ keep an entry for each original caster; planShadowMap() relies on this difference.
void Renderer::leaveOutIdleCasters() {
  const ShadowCasterFilter::Scene scene{camera_.position, lighting_.sunDirection,
                                        std::clamp(lighting_.shadowDistance, 5.0f, 200.0f),
                                        shadowLevel_, shadowMap_->texelMetres()};
  ShadowCasterFilter::choose(casterBounds_, scene, keepCaster_);
  cacheCasters_.clear();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < casters_.size(); ++i) {
    const bool keep = i < keepCaster_.size() && keepCaster_[i];
    cacheCasters_.push_back({casters_[i].mesh.value, casters_[i].model, keep});
    // Packs in place: kept is at most i, so no entry is overwritten before it is read. With flags
    // 1, 0, 1 the third caster moves to index 1 and kept ends at 2.
    if (keep) casters_[kept++] = casters_[i];
  }
  // Counted before the resize, while casters_ still has its old length.
  building_.shadowCastersSkipped = int(casters_.size() - kept);
  casters_.resize(kept);
}

// Compares what the map would show now with what it was last drawn from: the light's matrix, then
// 17 floats per caster. Order counts too, so the same casters submitted in another order are a
// change. When it returns false the new state is already recorded, and the caller has to see that
// the map is drawn.
bool Renderer::shadowMapUnchanged() {
  castersNow_.clear();
  const Mat4& sun = shadowMap_->lightViewProjection();
  castersNow_.insert(castersNow_.end(), sun.m, sun.m + 16);
  for (const DrawItem& item : casters_) {
    castersNow_.push_back(float(item.mesh.value));
    castersNow_.insert(castersNow_.end(), item.model.m, item.model.m + 16);
  }
  if (castersNow_ == shownInShadowMap_) return true;
  // Swapping instead of copying lets both lists keep their storage.
  std::swap(castersNow_, shownInShadowMap_);
  return false;
}

// Decides what drawShadowMap() has to do and queues the batches for it. It draws nothing itself,
// because its instances must first be uploaded with the rest of the stream.
void Renderer::planShadowMap() {
  shadowWork_ = ShadowWork::None;
  stillBatches_.clear();
  topBatches_.clear();
  if (!shadowsOn() || casters_.empty()) {
    // An empty record cannot equal a later one, which has at least the light's 16 floats, so the
    // map is drawn afresh when casters return.
    shownInShadowMap_.clear();
    casterCache_.forget();
    return;
  }
  building_.shadowCasters = int(casters_.size());
  // The world often stands still between frames (a pause, a sniper's wait, a menu over the
  // mission): the map drawn then still holds.
  if (shadowMapUnchanged()) {
    shadowWork_ = ShadowWork::Keep;
    return;
  }
  // Otherwise most of it usually does: walls and crates stay in a copy drawn once, and only
  // the soldiers that move are drawn again over it.
  const ShadowCasterCache::Plan& plan =
      casterCache_.plan(shadowMap_->lightViewProjection(), cacheCasters_);
  stillCasters_.clear();
  topCasters_.clear();
  topBounds_.clear();
  std::size_t shown = 0;
  // Walks two lists of different length: i counts all casters, shown those that were kept. With
  // flags 1, 0, 1 the entry at i = 2 is casters_[1] but casterBounds_[2].
  for (std::size_t i = 0; i < cacheCasters_.size(); ++i) {
    if (!cacheCasters_[i].shown) continue;
    const DrawItem& item = casters_.at(shown++);
    // The plan decides on the two layers separately; an item picked for neither is not drawn this
    // time.
    if (plan.intoStill.at(i)) stillCasters_.push_back(item);
    if (plan.onTop.at(i)) {
      topCasters_.push_back(item);
      topBounds_.push_back(casterBounds_.at(i));
    }
  }
  buildBatches(stillCasters_, false, stillBatches_);
  buildBatches(topCasters_, false, topBatches_);
  redrawStill_ = plan.redraw;
  shadowWork_ = ShadowWork::Draw;
}

void Renderer::drawCasters(const std::vector<Batch>& batches) {
  for (const Batch& batch : batches) {
    const Mesh& m = mesh(batch.mesh);
    m.bind();
    instancePointers(GLintptr(batch.first) * kInstanceStride);
    m.drawInstanced(batch.count);
    ++building_.drawCalls;
    ++building_.shadowDrawCalls;
  }
}

// Draws the planned casters in two layers, the still ones first and the moving ones over them. It
// changes the framebuffer and the viewport may follow, so endFrame() sets the viewport afterwards.
void Renderer::drawShadowMap() {
  // A kept map counts as drawn, so the world shaders go on reading it.
  shadowMapDrawn_ = shadowWork_ != ShadowWork::None;
  building_.shadowMapKept = shadowWork_ == ShadowWork::Keep;
  if (shadowWork_ != ShadowWork::Draw) return;
  GLint target = 0;
  // The frame may be going to an offscreen target rather than the window, so the binding is
  // remembered and put back at the end.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Both sides, so single-sided planes cast too; pushed back a little against acne.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  shadowShader_.use();
  shadowShader_.set("uLightViewProjection", shadowMap_->lightViewProjection());
  glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
  // A redraw of the still layer goes ahead even when no caster is left for it.
  if (redrawStill_ || !stillBatches_.empty()) {
    shadowMap_->beginDrawingStill(redrawStill_);
    drawCasters(stillBatches_);
    building_.shadowStillRedrawn = redrawStill_;
  }
  shadowMap_->beginFromStill();
  for (const ShadowCasterFilter::Caster& box : topBounds_)
    shadowMap_->markDrawnOver(box.low, box.high);
  drawCasters(topBatches_);
  building_.shadowCastersOnTop = int(topCasters_.size());
  // Left on, the offset would push back the depth of the world drawn next.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
}

void Renderer::drawSky() {
  const float aspect = height_ > 0 ? float(width_) / float(height_) : 1.0f;
  // Half the picture's height at distance 1. At 90 degrees this is 1, and a 16:9 picture makes the
  // right vector about 1.78 long. The limits keep the tangent finite and above zero.
  const float tanY = std::tan(std::clamp(camera_.fov, 1.0f, 179.0f) * kDegToRad * 0.5f);
  const Vec3 right = camera_.rotation * Vec3::right() * (tanY * aspect);
  const Vec3 up = camera_.rotation * Vec3::up() * tanY;
  const float basis[9] = {right.x, right.y,    right.z,    up.x,      up.y,
                          up.z,    forward_.x, forward_.y, forward_.z};
  // On the far plane: drawn where the depth buffer is still clear.
  glEnable(GL_DEPTH_TEST);
  // The cleared depth equals the far plane, so a plain less-than test would reject the whole sky.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  skyShader_.use();
  skyShader_.setMat3("uSkyBasis", basis);
  skyShader_.set("uSkyTop", colourVec(camera_.skyTop));
  skyShader_.set("uSkyBottom", colourVec(camera_.skyBottom));
  // With fog on, the horizon takes its colour, so distant fogged things blend into the sky.
  skyShader_.set("uHorizon", colourVec(lighting_.fog ? lighting_.fogColour : camera_.skyBottom));
  skyShader_.set("uTowardsSun", towardsSun(lighting_));
  skyShader_.set("uSunColour",
                 colourVec(lighting_.sunColour, std::clamp(lighting_.sunIntensity, 0.0f, 1.5f)));
  const float cover = std::clamp(camera_.cloudCover, 0.0f, 1.0f);
  skyShader_.set("uCloudCover", cover);
  skyShader_.set("uCloudDrift", Vec2{cloudTime_ * kCloudDrift, cloudTime_ * kCloudDrift * 0.4f});
  skyShader_.set("uClouds", 0);
  glActiveTexture(GL_TEXTURE0);
  // Without cloud cover the cloud picture is not asked for, and the white texel fills the unit.
  glBindTexture(GL_TEXTURE_2D, cover > 0 ? patterns_.clouds().id() : white_.id());
  glBindVertexArray(skyVertexArray_.id());
  // No attributes are set up for this vertex array: the three vertices have no data but their
  // index. A core profile still wants a vertex array bound.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++building_.drawCalls;
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

void Renderer::drawShadows(const Mat4& viewProjection) {
  if (shadows_.empty()) return;
  blobData_.clear();
  for (const BlobShadow& s : shadows_) {
    Vec3 n = s.groundNormal.normalized();
    if (n.lengthSquared() < 0.5f) n = Vec3::up();
    // Any direction not nearly parallel to the normal will do to start the quad's axes. Flat
    // ground has n.x = 0 and uses right; a wall facing along x uses forward, as the cross product
    // with right would vanish.
    Vec3 t = cross(n, std::fabs(n.x) < 0.9f ? Vec3::right() : Vec3::forward()).normalized();
    Vec3 b = cross(n, t);
    Vec3 c = s.position + n * kBlobLift;
    const float d = std::min(s.darkness, 1.0f);
    auto corner = [&](float u, float v) {
      Vec3 p = c + t * (u * s.radius) + b * (v * s.radius);
      blobData_.insert(blobData_.end(), {p.x, p.y, p.z, u, v, d});
    };
    // Two triangles of six floats a vertex, 36 floats for each shadow.
    corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, -1), corner(1, 1), corner(-1, 1);
  }
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative values pull the quads towards the viewer, which together with the lift keeps them in
  // front of the ground they lie on.
  glPolygonOffset(-1.0f, -2.0f);
  blobShader_.use();
  blobShader_.set("uViewProjection", viewProjection);
  blobShader_.set("uCameraPosition", camera_.position);
  const float start = std::max(0.0f, lighting_.fogStart);
  const float span = std::max(lighting_.fogEnd - start, 1e-3f);
  blobShader_.set("uFog", Vec3{start, 1.0f / span, lighting_.fog ? 1.0f : 0.0f});
  glBindVertexArray(blobVertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, blobVertices_.id());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(blobData_.size() * sizeof(float)), blobData_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(blobData_.size() / kBlobFloats));
  ++building_.drawCalls;
  building_.blobShadows = int(shadows_.size());
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
}

// Runs twice a frame, once for the world's effects and once for the view model's, each with its
// own projection. Depth writes stay off afterwards; endFrame() turns them on again.
void Renderer::drawEffects(bool viewModel, const Mat4& viewProjection) {
  effectData_.clear();
  effects_.build(camera_, viewModel, effectData_);
  if (shownEffects_) shownEffects_->build(camera_, viewModel, effectData_);
  if (effectData_.empty()) return;
  glEnable(GL_BLEND);
  // The source colour is added as it is, so it must already be multiplied by its alpha. Alpha 0
  // then adds pure light and alpha 1 covers, both within one draw.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  effectShader_.use();
  effectShader_.set("uViewProjection", viewProjection);
  glBindVertexArray(effectVertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, effectVertices_.id());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(effectData_.size() * sizeof(EffectVertex)),
               effectData_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(effectData_.size()));
  ++building_.drawCalls;
  // Six vertices make one particle. The sum is added to because both calls of the frame count.
  building_.effectParticles += int(effectData_.size() / 6);
  glEnable(GL_CULL_FACE);
}

void Renderer::endFrame() {
  if (!inFrame_) return;
  inFrame_ = false;
  if (width_ <= 0 || height_ <= 0) {
    stats_ = building_;  // minimised: nothing to draw into
    return;
  }
  const float aspect = float(width_) / float(height_);

  // The lists below, and the shadow batches of planShadowMap(), all go into this stream before the
  // single upload. An instance appended after it would not reach the GPU.
  instanceData_.clear();
  for (auto* list : {&worldOpaque_, &worldBlended_, &viewModelOpaque_, &viewModelBlended_})
    list->clear();
  buildBatches(opaque_, false, worldOpaque_);
  buildBatches(transparent_, true, worldBlended_);
  buildBatches(viewOpaque_, false, viewModelOpaque_);
  buildBatches(viewTransparent_, true, viewModelBlended_);
  // Has to come before planShadowMap(), which reads the shortened casters_ and the flags set here.
  leaveOutIdleCasters();
  planShadowMap();
  glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * sizeof(float)),
               instanceData_.empty() ? nullptr : instanceData_.data(), GL_STREAM_DRAW);

  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Our meshes wind so that the cross product of the first two edges points outwards; seen
  // through the left-handed camera that is clockwise on screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  // Reset first, so a frame without shadows does not read a map left from an earlier one.
  shadowMapDrawn_ = false;
  if (shadowsOn()) drawShadowMap();

  glViewport(0, 0, width_, height_);
  // glClear obeys the depth mask; with writes off the old depth would survive the clear.
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  const Color clear = camera_.skyGradient ? camera_.skyBottom : camera_.clearColour;
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // The view model takes the nearest slice of the depth buffer and the world the rest, so the
  // gun can be drawn first and the world does not shade the pixels it covers; it still never
  // sinks into a wall.
  const Mat4 viewModelProjection =
      depthSlice(0, kViewModelDepth) * camera_.viewModelProjection(aspect) * view_;
  const Mat4 worldProjection = depthSlice(kViewModelDepth, 1) * viewProjection_;
  // Drawn without fog or shadows, as its separate pass says.
  if (!viewModelOpaque_.empty()) {
    setWorldUniforms(viewModelProjection, false, false);
    drawBatches(viewModelOpaque_, false, false);
  }
  setWorldUniforms(worldProjection, true, true);
  const bool shadowed = shadowsOn() && shadowMapDrawn_;
  drawBatches(worldOpaque_, false, shadowed);
  // After the opaque world, so that only the pixels it left empty pay for the sky.
  if (camera_.skyGradient) drawSky();
  drawShadows(worldProjection);
  if (!worldBlended_.empty()) {
    setWorldUniforms(worldProjection, true, true);
    drawBatches(worldBlended_, true, shadowed);
  }
  drawEffects(false, worldProjection);

  // The see-through parts of the view model come after the world's effects, so they blend over the
  // finished scene.
  if (!viewModelBlended_.empty()) {
    setWorldUniforms(viewModelProjection, false, false);
    drawBatches(viewModelBlended_, true, false);
  }
  drawEffects(true, viewModelProjection);

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  shownEffects_ = nullptr;
  building_.textureBytes = patterns_.bytes() + shadowMap_->bytes();
  stats_ = building_;
}

}  // namespace outpost
