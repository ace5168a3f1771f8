/*
 * Draws a frame in two phases. Between beginFrame() and endFrame(), draw calls cull and queue
 * their items; endFrame() sorts these into batches, uploads all instances in one buffer and issues
 * the GL draws. The order is sky, opaque world, blob shadows, blended world, effects, then view
 * models over a cleared depth buffer. setViewport() belongs before beginFrame(), which takes the
 * aspect ratio from it. Counters gather in `building_` and reach `stats_` when the frame ends.
 */
#include "platform/engine/render/Renderer.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <tuple>

#include "platform/engine/core/Log.h"
#include "platform/engine/render/RendererShaders.h"

namespace outpost {

namespace {

// Per-instance stream of the world shader: model matrix, normal matrix, colour, and UV scale
// with the shading flag.
constexpr GLuint kFirstInstanceAttribute = 3;
// In floats, the model matrix starts at 0, the normal matrix at 16, the colour at 25 and the UV
// scale with flag at 29. That is 33 floats or 132 bytes, and appendInstance() and
// instancePointers() must both keep to it.
constexpr int kInstanceFloats = 16 + 9 + 4 + 4;
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);
// Position, corner coordinates and darkness.
constexpr int kBlobFloats = 3 + 2 + 1;
constexpr float kBlobLift = 0.02f;  // metres above the ground, against flicker

// Lengths of the matrix's axes: how much the mesh's bounding sphere grows.
float largestScale(const Mat4& m) {
  // Each axis is three consecutive floats, with every fourth one skipped. Squares are compared so
  // one root is enough: a scale of (1, 3, 2) gives 9, then 3.
  float x = Vec3{m.m[0], m.m[1], m.m[2]}.lengthSquared();
  float y = Vec3{m.m[4], m.m[5], m.m[6]}.lengthSquared();
  float z = Vec3{m.m[8], m.m[9], m.m[10]}.lengthSquared();
  return std::sqrt(std::max({x, y, z}));
}

Vec3 translation(const Mat4& m) {
  return {m.m[12], m.m[13], m.m[14]};
}

void appendInstance(std::vector<float>& out, const Mat4& m, const Material& material) {
  out.insert(out.end(), m.m, m.m + 16);
  // Cofactors of the 3x3 part: the inverse transpose up to scale, which the shader normalises
  // away. Unlike the inverse it stays defined when an axis is scaled to zero.
  Vec3 a{m.m[0], m.m[1], m.m[2]}, b{m.m[4], m.m[5], m.m[6]}, c{m.m[8], m.m[9], m.m[10]};
  // A scale of (2, 1, 1) gives diagonal entries 1, 2, 2, the same ratio as the inverse's 0.5, 1,
  // 1.
  Vec3 n0 = cross(b, c), n1 = cross(c, a), n2 = cross(a, b);
  float sign = dot(a, n0) < 0 ? -1.0f : 1.0f;  // mirrored placements keep outward normals
  for (Vec3 n : {n0 * sign, n1 * sign, n2 * sign}) out.insert(out.end(), {n.x, n.y, n.z});
  const Color& c4 = material.colour;
  // The closing zero fills the last attribute up to four floats.
  out.insert(out.end(), {c4.r, c4.g, c4.b, c4.a, material.uvScale.x, material.uvScale.y,
                         material.smoothShading ? 1.0f : 0.0f, 0.0f});
}

void instancePointers(GLintptr firstByte) {
  for (GLuint i = 0; i < 4; ++i)
    glVertexAttribPointer(
        kFirstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
        reinterpret_cast<const void*>(firstByte + GLintptr(i * 4 * sizeof(float))));
  for (GLuint i = 0; i < 3; ++i)
    glVertexAttribPointer(
        kFirstInstanceAttribute + 4 + i, 3, GL_FLOAT, GL_FALSE, kInstanceStride,
        reinterpret_cast<const void*>(firstByte + GLintptr((16 + i * 3) * sizeof(float))));
  glVertexAttribPointer(kFirstInstanceAttribute + 7, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                        reinterpret_cast<const void*>(firstByte + GLintptr(25 * sizeof(float))));
  glVertexAttribPointer(kFirstInstanceAttribute + 8, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                        reinterpret_cast<const void*>(firstByte + GLintptr(29 * sizeof(float))));
}

Vec3 colourVec(Color c, float scale = 1) {
  return {c.r * scale, c.g * scale, c.b * scale};
}

}  // namespace

// Needs a current GL context, since the members create shaders, textures and buffers as they are
// initialised.
Renderer::Renderer(GlslDialect dialect)
    : worldShader_("world", dialect, shaders::kWorldVertex, shaders::kWorldFragment),
      skyShader_("sky", dialect, shaders::kSkyVertex, shaders::kSkyFragment),
      blobShader_("blob shadow", dialect, shaders::kBlobVertex, shaders::kBlobFragment),
      effectShader_("effect", dialect, shaders::kEffectVertex, shaders::kEffectFragment),
      white_(1, 1, TextureFormat::Rgba8),
      instances_(GlBuffer::create()),
      skyVertexArray_(GlVertexArray::create()),
      blobVertexArray_(GlVertexArray::create()),
      blobVertices_(GlBuffer::create()),
      effectVertexArray_(GlVertexArray::create()),
      effectVertices_(GlBuffer::create()) {
  // Bound in place of a missing texture: multiplying by white leaves the material's colour
  // unchanged, so plain surfaces share the textured shader.
  const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
  white_.update(0, 0, 1, 1, whitePixel);

  glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
  for (Primitive p : kAllPrimitives) {
    auto mesh = std::make_unique<Mesh>(buildPrimitive(p));
    mesh->bind();
    // Divisor 1 advances these attributes once per instance instead of once per vertex. The
    // enabled state and divisors stay in the mesh's vertex array, while drawBatches() sets the
    // pointers again for each batch.
    for (GLuint i = 0; i < 9; ++i) {
      glEnableVertexAttribArray(kFirstInstanceAttribute + i);
      glVertexAttribDivisor(kFirstInstanceAttribute + i, 1);
    }
    instancePointers(0);
    // Stored under the enum's value, which is how mesh() looks it up.
    meshes_.at(std::size_t(p)) = std::move(mesh);
  }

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

const Mesh& Renderer::mesh(Primitive primitive) const {
  return *meshes_.at(std::size_t(primitive));
}

// Negative sizes become 0, and a zero side makes endFrame() skip drawing.
void Renderer::setViewport(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
}

// Keeps copies of the camera and lighting for endFrame(), derives the matrices and culling
// frustum, and empties the queues of the previous frame.
void Renderer::beginFrame(const ViewCamera& camera, const Lighting& lighting) {
  camera_ = camera;
  lighting_ = lighting;
  // A height of 0 would divide by zero, so the aspect falls back to 1.
  const float aspect = height_ > 0 ? float(width_) / float(height_) : 1.0f;
  view_ = camera.viewMatrix();
  viewProjection_ = camera.projection(aspect) * view_;
  frustum_ = Frustum(viewProjection_);
  forward_ = camera.rotation * Vec3::forward();
  opaque_.clear();
  transparent_.clear();
  viewOpaque_.clear();
  viewTransparent_.clear();
  shadows_.clear();
  shownEffects_ = nullptr;
  building_ = {};
  inFrame_ = true;
}

void Renderer::queue(std::vector<DrawItem>& list, Primitive primitive, const Mat4& model,
                     const Material& material, float depth) {
  // The flag is set on the first stray call and not cleared here, so a caller that draws outside a
  // frame in a loop logs one line.
  if (!inFrame_) {
    if (!warnedOutsideFrame_) log::warning("render: draw call outside beginFrame/endFrame ignored");
    warnedOutsideFrame_ = true;
    return;
  }
  list.push_back({primitive, model, material, depth});
}

void Renderer::drawMesh(Primitive primitive, const Mat4& model, const Material& material) {
  // Passed on just for the warning; culling outside a frame would use the last frame's frustum and
  // count towards its statistics.
  if (!inFrame_) return queue(opaque_, primitive, model, material, 0);
  ++building_.submitted;
  const Vec3 centre = translation(model);
  // The sphere grows by the largest axis, so it still encloses a stretched shape. A unit box has
  // radius 0.866; scaled by (1, 3, 2) it is tested with about 2.6.
  const float radius = mesh(primitive).boundingRadius() * largestScale(model);
  if (!frustum_.intersectsSphere(centre, radius)) {
    ++building_.culled;
    return;
  }
  // Distance along the view direction, not straight-line distance from the camera; buildBatches()
  // sorts by it.
  const float depth = dot(centre - camera_.position, forward_);
  queue(material.colour.a < 1.0f ? transparent_ : opaque_, primitive, model, material, depth);
}

void Renderer::drawViewModel(Primitive primitive, const Mat4& modelInCamera,
                             const Material& material) {
  // Moved into world space so that the world shader lights it like everything else. There is no
  // frustum test, because the view-model pass uses another projection than the one `frustum_` was
  // built from.
  const Mat4 model = camera_.cameraToWorld() * modelInCamera;
  queue(material.colour.a < 1.0f ? viewTransparent_ : viewOpaque_, primitive, model, material,
        translation(modelInCamera).z);
}

void Renderer::drawBlobShadow(const BlobShadow& shadow) {
  if (!inFrame_) return;
  // Written as negated comparisons so that NaN is rejected along with zero and negative values.
  if (!(shadow.radius > 0) || !(shadow.darkness > 0)) return;
  if (!frustum_.intersectsSphere(shadow.position, shadow.radius)) return;
  shadows_.push_back(shadow);
}

void Renderer::addEffect(const Effect& effect) {
  effects_.add(effect);
}

void Renderer::advanceEffects(float dt) {
  effects_.advance(dt);
}

// Sorts one queue in place, appends its instances to the shared `instanceData_` and joins
// neighbours with equal state. If 10 instances are already stored, two boxes and a sphere with one
// texture become a batch with first 10 and count 2, then one with first 12 and count 1.
void Renderer::buildBatches(std::vector<DrawItem>& items, bool transparent,
                            std::vector<Batch>& out) {
  // The sort is stable, so surfaces at equal depth keep the order they were submitted in.
  if (transparent) {
    // Far to near, so blending composes the way the eye expects.
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
  } else {
    // Grouped by state to draw many at once; near first within a group so depth tests reject
    // hidden pixels early.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
      // std::less gives a total order over unrelated pointers, which the plain < operator does not
      // promise.
      std::less<const Texture*> before;
      if (a.primitive != b.primitive) return a.primitive < b.primitive;
      if (a.material.texture != b.material.texture)
        return before(a.material.texture, b.material.texture);
      // Lit items come before unlit ones.
      if (a.material.unlit != b.material.unlit) return b.material.unlit;
      return a.depth < b.depth;
    });
  }
  for (const DrawItem& item : items) {
    // Taken before the append, so it is the index this item is about to get.
    const GLsizei index = GLsizei(instanceData_.size() / kInstanceFloats);
    appendInstance(instanceData_, item.model, item.material);
    if (!out.empty()) {
      Batch& last = out.back();
      // Colour, UV scale and shading flag travel with each instance and so do not split a batch.
      // Only direct neighbours join, which keeps blended items in their far-to-near order.
      if (last.primitive == item.primitive && last.texture == item.material.texture &&
          last.unlit == item.material.unlit && last.first + last.count == index) {
        ++last.count;
        continue;
      }
    }
    out.push_back({item.primitive, item.material.texture, item.material.unlit, index, 1});
  }
}

// Selects the world shader and sets the values shared by a whole pass. Fog applies only if both
// the argument and the scene's lighting ask for it.
void Renderer::setWorldUniforms(const Mat4& viewProjection, bool fog) {
  worldShader_.use();
  worldShader_.set("uViewProjection", viewProjection);
  Vec3 towardsSun = (-lighting_.sunDirection).normalized();
  // A unit vector has squared length 1, so less than 0.5 means there was no usable direction; the
  // sun then stands straight overhead.
  if (towardsSun.lengthSquared() < 0.5f) towardsSun = Vec3::up();
  worldShader_.set("uTowardsSun", towardsSun);
  worldShader_.set("uSunColour",
                   colourVec(lighting_.sunColour, std::max(0.0f, lighting_.sunIntensity)));
  worldShader_.set("uAmbient", colourVec(lighting_.ambient));
  worldShader_.set("uCameraPosition", camera_.position);
  worldShader_.set("uFogColour", colourVec(lighting_.fogColour));
  const float start = std::max(0.0f, lighting_.fogStart);
  // The lower bound keeps the division finite when the fog ends at or before its start. With fog
  // from 60 to 250 the span is 190 and the factor about 0.0053.
  const float span = std::max(lighting_.fogEnd - start, 1e-3f);
  worldShader_.set("uFog", Vec3{start, 1.0f / span, fog && lighting_.fog ? 1.0f : 0.0f});
  worldShader_.set("uTexture", 0);
}

void Renderer::drawBatches(const std::vector<Batch>& batches, bool blended) {
  if (blended) {
    glEnable(GL_BLEND);
    // The alpha factors keep the target's own alpha, so it stays at the 1 it was cleared to
    // instead of thinning under blended surfaces.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Blended surfaces are still tested against depth but do not write it, so they cannot hide
    // what is drawn behind them later.
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
  // Matches neither 0 nor 1, so the first batch sets the uniform; after that it is sent when it
  // changes.
  int unlit = -1;
  for (const Batch& batch : batches) {
    const Mesh& m = mesh(batch.primitive);
    m.bind();
    // A batch starting at instance 10 reads from byte 1320. The mesh has to be bound by now, as
    // the pointers are stored in its vertex array.
    instancePointers(GLintptr(batch.first) * kInstanceStride);
    glBindTexture(GL_TEXTURE_2D, batch.texture ? batch.texture->id() : white_.id());
    if (int(batch.unlit) != unlit) {
      unlit = int(batch.unlit);
      worldShader_.set("uUnlit", unlit);
    }
    m.drawInstanced(batch.count);
    ++building_.drawCalls;
    building_.drawn += batch.count;
  }
}

// Covers the screen with one triangle. The basis holds the camera's right and up axes, scaled to
// the edges of the view, and its forward axis.
void Renderer::drawSky() {
  const float aspect = height_ > 0 ? float(width_) / float(height_) : 1.0f;
  // The clamp keeps the tangent finite and positive. At 60 degrees it is 0.577, and a 16:9 view
  // scales the right axis to about 1.03.
  const float tanY = std::tan(std::clamp(camera_.fov, 1.0f, 179.0f) * kDegToRad * 0.5f);
  const Vec3 right = camera_.rotation * Vec3::right() * (tanY * aspect);
  const Vec3 up = camera_.rotation * Vec3::up() * tanY;
  const float basis[9] = {right.x, right.y,    right.z,    up.x,      up.y,
                          up.z,    forward_.x, forward_.y, forward_.z};
  // The sky goes first and leaves depth untouched, so whatever follows draws over it.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  skyShader_.use();
  skyShader_.setMat3("uSkyBasis", basis);
  skyShader_.set("uSkyTop", colourVec(camera_.skyTop));
  skyShader_.set("uSkyBottom", colourVec(camera_.skyBottom));
  // No attributes are enabled in this array, but a core profile refuses to draw without one bound.
  glBindVertexArray(skyVertexArray_.id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++building_.drawCalls;
  // Restored for the opaque pass, which sets its own blending and depth writes but not culling or
  // the depth test.
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

// Turns each queued shadow into a square lying on the ground, two triangles each, and draws them
// all in one call.
void Renderer::drawShadows() {
  if (shadows_.empty()) return;
  blobData_.clear();
  for (const BlobShadow& s : shadows_) {
    Vec3 n = s.groundNormal.normalized();
    if (n.lengthSquared() < 0.5f) n = Vec3::up();
    // Any vector not parallel to the normal yields a tangent. Right serves until the normal lies
    // within about 26 degrees of the x axis, where forward takes over to keep the cross product
    // from shrinking to nothing.
    Vec3 t = cross(n, std::fabs(n.x) < 0.9f ? Vec3::right() : Vec3::forward()).normalized();
    Vec3 b = cross(n, t);
    Vec3 c = s.position + n * kBlobLift;
    const float d = std::min(s.darkness, 1.0f);
    // Corner coordinates run from -1 to 1 across the shadow, whatever its radius.
    auto corner = [&](float u, float v) {
      Vec3 p = c + t * (u * s.radius) + b * (v * s.radius);
      blobData_.insert(blobData_.end(), {p.x, p.y, p.z, u, v, d});
    };
    corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, -1), corner(1, 1), corner(-1, 1);
  }
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative offsets pull the squares towards the viewer in depth. This adds to the small lift
  // above the ground, which alone may be lost to depth precision far away.
  glPolygonOffset(-1.0f, -2.0f);
  blobShader_.use();
  blobShader_.set("uViewProjection", viewProjection_);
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
  // Depth writes stay off here; the passes that follow set them for themselves.
  glEnable(GL_CULL_FACE);
}

// Runs once for the world and once for view models, taking particles from the renderer's own
// effects and from any shown for this frame.
void Renderer::drawEffects(bool viewModel, const Mat4& viewProjection) {
  effectData_.clear();
  effects_.build(camera_, viewModel, effectData_);
  if (shownEffects_) shownEffects_->build(camera_, viewModel, effectData_);
  if (effectData_.empty()) return;
  glEnable(GL_BLEND);
  // Source colour is added unscaled, so it counts as already multiplied by its alpha. Colour with
  // alpha 0 purely brightens, which lets glowing and covering particles share one draw.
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
  // Six vertices make one particle, so 60 vertices count as 10. Added up, because both passes
  // contribute.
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

  // All four lists are built before the upload, since each adds to the same instance data and its
  // batches refer to positions in it.
  instanceData_.clear();
  for (auto* list : {&worldOpaque_, &worldBlended_, &viewModelOpaque_, &viewModelBlended_})
    list->clear();
  auto& worldOpaque = worldOpaque_;
  auto& worldBlended = worldBlended_;
  auto& viewModelOpaque = viewModelOpaque_;
  auto& viewModelBlended = viewModelBlended_;
  buildBatches(opaque_, false, worldOpaque);
  buildBatches(transparent_, true, worldBlended);
  buildBatches(viewOpaque_, false, viewModelOpaque);
  buildBatches(viewTransparent_, true, viewModelBlended);
  glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * sizeof(float)),
               instanceData_.empty() ? nullptr : instanceData_.data(), GL_STREAM_DRAW);

  // Sets the state this frame relies on, whatever earlier GL code left behind. Scissor and write
  // masks also limit glClear, so they have to be reset before it.
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Our meshes wind so that the cross product of the first two edges points outwards; seen
  // through the left-handed camera that is clockwise on screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // With a gradient the clear uses its bottom colour, and drawSky() then paints over it.
  const Color clear = camera_.skyGradient ? camera_.skyBottom : camera_.clearColour;
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (camera_.skyGradient) drawSky();

  setWorldUniforms(viewProjection_, true);
  drawBatches(worldOpaque, false);
  // After the opaque world, so the ground's depth is there to test against, and before blended
  // surfaces, which then tint the shadows seen through them.
  drawShadows();
  if (!worldBlended.empty()) {
    // drawShadows() may have switched to another shader, so the world shader is selected again.
    setWorldUniforms(viewProjection_, true);
    drawBatches(worldBlended, true);
  }
  drawEffects(false, viewProjection_);

  // Live particles open the pass too, because which of them belong to the view model is sorted out
  // later by drawEffects().
  const bool anyViewModel = !viewModelOpaque.empty() || !viewModelBlended.empty() ||
                            effects_.liveParticles() > 0 ||
                            (shownEffects_ && shownEffects_->liveParticles() > 0);
  if (anyViewModel) {
    // The view matrix stays in, because drawViewModel() stored these models in world space.
    const Mat4 viewModelProjection = camera_.viewModelProjection(aspect) * view_;
    // Earlier passes may have left depth writes off, and glClear would then leave the depth buffer
    // as it was.
    glDepthMask(GL_TRUE);
    // With the world's depth gone, view models cover whatever stands in front of them, yet still
    // sort properly among themselves.
    glClear(GL_DEPTH_BUFFER_BIT);
    setWorldUniforms(viewModelProjection, false);
    drawBatches(viewModelOpaque, false);
    drawBatches(viewModelBlended, true);
    drawEffects(true, viewModelProjection);
  }

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // The pointer is dropped here, so it does not carry over into the next frame.
  shownEffects_ = nullptr;
  stats_ = building_;
}

}  // namespace outpost
