// Draws one frame of the 3D world from draw lists: sky, lit primitives, blob shadows, effects,
// and the first-person view model on top.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/render/BlobShadow.h"
#include "platform/engine/render/Effect.h"
#include "platform/engine/render/EffectSystem.h"
#include "platform/engine/render/Frustum.h"
#include "platform/engine/render/GlObject.h"
#include "platform/engine/render/GlslDialect.h"
#include "platform/engine/render/Lighting.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Primitive.h"
#include "platform/engine/render/ShaderProgram.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/render/ViewCamera.h"

namespace outpost {

// What the last finished frame cost, for the console, the bench and tests.
struct RenderStats {
  int submitted = 0;  ///< World draw items handed in.
  int culled = 0;     ///< Of those, skipped as outside the view.
  int drawn = 0;      ///< World and view-model items drawn.
  int drawCalls = 0;
  int blobShadows = 0;
  int effectParticles = 0;
};

class Renderer {
 public:
  // Needs a current GL context of the given dialect; throws std::runtime_error if our shaders
  // do not build on it. Destroy before the context.
  explicit Renderer(GlslDialect dialect);
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  ~Renderer();

  // The size of the framebuffer being drawn into, in pixels.
  void setViewport(int width, int height);

  // Starts collecting a frame seen by `camera`. Items added before the next endFrame() are drawn.
  void beginFrame(const ViewCamera& camera, const Lighting& lighting);
  // `model` places the primitive in the world; culled at once if it cannot be seen.
  void drawMesh(Primitive primitive, const Mat4& model, const Material& material);
  // `modelInCamera` places it relative to the camera (x right, y up, z ahead), drawn after the
  // world with its own lens and a cleared depth buffer so it never sinks into walls.
  void drawViewModel(Primitive primitive, const Mat4& modelInCamera, const Material& material);
  void drawBlobShadow(const BlobShadow& shadow);
  // Effects live on across frames for their short life; age them with advanceEffects().
  void addEffect(const Effect& effect);
  // Seconds of game time, so flashes freeze while the game is paused.
  void advanceEffects(float dt);
  // Effects kept elsewhere (the world's) drawn with this frame's own; null for none.
  void showEffects(const EffectSystem* effects) { shownEffects_ = effects; }
  // Draws everything collected into the bound framebuffer and forgets the draw lists.
  void endFrame();

  const RenderStats& stats() const { return stats_; }
  const EffectSystem& effects() const { return effects_; }
  const Mesh& mesh(Primitive primitive) const;

 private:
  struct DrawItem {
    Primitive primitive;
    Mat4 model;
    Material material;
    float depth;  // along the view axis, for sorting
  };
  struct Batch {
    Primitive primitive;
    const Texture* texture;
    bool unlit;
    GLsizei first, count;
  };

  void queue(std::vector<DrawItem>& list, Primitive primitive, const Mat4& model,
             const Material& material, float depth);
  void buildBatches(std::vector<DrawItem>& items, bool transparent, std::vector<Batch>& out);
  void drawBatches(const std::vector<Batch>& batches, bool blended);
  void drawSky();
  void drawShadows();
  void drawEffects(bool viewModel, const Mat4& viewProjection);
  void setWorldUniforms(const Mat4& viewProjection, bool fog);

  std::array<std::unique_ptr<Mesh>, kAllPrimitives.size()> meshes_;
  ShaderProgram worldShader_, skyShader_, blobShader_, effectShader_;
  Texture white_;
  GlBuffer instances_;
  GlVertexArray skyVertexArray_;
  GlVertexArray blobVertexArray_;
  GlBuffer blobVertices_;
  GlVertexArray effectVertexArray_;
  GlBuffer effectVertices_;

  int width_ = 0, height_ = 0;
  bool inFrame_ = false;
  bool warnedOutsideFrame_ = false;
  ViewCamera camera_;
  Lighting lighting_;
  Mat4 view_, viewProjection_;
  Frustum frustum_;
  Vec3 forward_;
  std::vector<DrawItem> opaque_, transparent_, viewOpaque_, viewTransparent_;
  std::vector<BlobShadow> shadows_;
  std::vector<float> instanceData_;
  std::vector<float> blobData_;
  std::vector<EffectVertex> effectData_;
  std::vector<Batch> worldOpaque_, worldBlended_, viewModelOpaque_, viewModelBlended_;
  EffectSystem effects_;
  const EffectSystem* shownEffects_ = nullptr;
  RenderStats stats_, building_;
};

}  // namespace outpost
