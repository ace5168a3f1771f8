// Draws one frame of the 3D world from draw lists: the sun's shadow map, the sky, lit meshes in
// their materials, blob shadows, effects, and the first-person view model on top.
#pragma once

#include <cstddef>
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
#include "platform/engine/render/MeshId.h"
#include "platform/engine/render/PatternTextures.h"
#include "platform/engine/render/ShaderProgram.h"
#include "platform/engine/render/ShadowCasterCache.h"
#include "platform/engine/render/ShadowCasterFilter.h"
#include "platform/engine/render/ShadowMap.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/render/ViewCamera.h"

namespace outpost {

// What the last finished frame cost, for the console, the bench and tests.
struct RenderStats {
  int submitted = 0;                ///< World draw items handed in.
  int culled = 0;                   ///< Of those, skipped as outside the view.
  int drawn = 0;                    ///< World and view-model items drawn.
  int drawCalls = 0;                ///< All of them, the shadow map's included.
  int shadowCasters = 0;            ///< Items the shadow map shows this frame.
  int shadowCastersSkipped = 0;     ///< In its reach, but their shadows would not show.
  int shadowDrawCalls = 0;          ///< Of drawCalls, those that drew the shadow map.
  bool shadowMapKept = false;       ///< Nothing it shows moved, so last frame's map was used again.
  int shadowCastersOnTop = 0;       ///< Of shadowCasters, drawn over the copy of those at rest.
  bool shadowStillRedrawn = false;  ///< The copy of the casters at rest was drawn from nothing.
  int blobShadows = 0;
  int effectParticles = 0;
  std::size_t textureBytes = 0;  ///< GPU memory of the patterns, clouds and shadow map.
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
  // `model` places the mesh in the world; culled at once if it cannot be seen. One that casts a
  // shadow is also drawn into the sun's shadow map, seen or not, while shadows are on.
  void drawMesh(MeshId mesh, const Mat4& model, const Material& material, bool castShadow = false);
  // `modelInCamera` places it relative to the camera (x right, y up, z ahead), drawn after the
  // world with its own lens and a cleared depth buffer so it never sinks into walls.
  void drawViewModel(MeshId mesh, const Mat4& modelInCamera, const Material& material);
  void drawBlobShadow(const BlobShadow& shadow);
  // Effects live on across frames for their short life; age them with advanceEffects().
  void addEffect(const Effect& effect);
  // Seconds of game time, so flashes freeze and clouds stand still while the game is paused.
  void advanceEffects(float dt);
  // Effects kept elsewhere (the world's) drawn with this frame's own; null for none.
  void showEffects(const EffectSystem* effects) { shownEffects_ = effects; }
  // Draws everything collected into the bound framebuffer and forgets the draw lists.
  void endFrame();

  // On (the default), items of one mesh, texture and lighting share an instanced draw call;
  // off, each item is drawn by a call of its own. Off is the plain way to compare pictures
  // against, and to tell a driver's instancing fault from ours.
  void setGroupedDrawing(bool on) { grouped_ = on; }
  bool groupedDrawing() const { return grouped_; }

  const RenderStats& stats() const { return stats_; }
  const EffectSystem& effects() const { return effects_; }
  // Made on first use; a library mesh that cannot be found is drawn as a box.
  const Mesh& mesh(MeshId id);

 private:
  struct DrawItem {
    MeshId mesh;
    Mat4 model;
    Material material;
    float depth;             // along the view axis, for sorting
    const Texture* texture;  // the material's image or pattern
    int look;                // surface and faceting: which world shader kind draws it
    bool underlay = false;   // ground-sized: drawn after what stands on it
  };
  struct Batch {
    MeshId mesh;
    const Texture* texture;
    bool unlit;
    int look;
    GLsizei first, count;
  };

  void queue(std::vector<DrawItem>& list, MeshId mesh, const Mat4& model, const Material& material,
             float depth);
  const Texture* textureOf(const Material& material);
  void buildBatches(std::vector<DrawItem>& items, bool transparent, std::vector<Batch>& out);
  void drawBatches(const std::vector<Batch>& batches, bool blended, bool shadowed);
  int lookOf(MeshId mesh, const Material& material);
  // The world shader of that kind, in use and given the current pass's values.
  ShaderProgram& useWorldShader(int look, bool shadowed);
  void leaveOutIdleCasters();
  // Before the instances are uploaded: whether the map is kept, and which casters go where.
  void planShadowMap();
  void drawShadowMap();
  void drawCasters(const std::vector<Batch>& batches);
  bool shadowMapUnchanged();
  void drawSky();
  void drawShadows(const Mat4& viewProjection);
  void drawEffects(bool viewModel, const Mat4& viewProjection);
  void setWorldUniforms(const Mat4& viewProjection, bool fog, bool shadows);
  bool shadowsOn() const;

  std::vector<std::unique_ptr<Mesh>> meshes_;  // by MeshId value
  std::vector<bool> missingReported_;          // library meshes that failed to build
  // Every kind of the world shader, by look and then whether it reads the shadow map.
  std::vector<std::unique_ptr<ShaderProgram>> worldShaders_;
  // The values the world shader draws the current pass with; each kind takes them on first use.
  struct WorldPass {
    Mat4 viewProjection;
    bool fog = false, shadows = false;
    unsigned number = 0;
  } worldPass_;
  std::vector<unsigned> shaderPass_;  // by kind: the pass whose values it holds
  ShaderProgram shadowShader_, skyShader_, blobShader_, effectShader_;
  Texture white_;
  PatternTextures patterns_;
  std::unique_ptr<ShadowMap> shadowMap_;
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
  bool shadowMapDrawn_ = false;
  // What the map in the texture shows: the sun's matrix, then each caster's mesh and placement.
  // Equal next frame means the map is still right and need not be drawn again.
  std::vector<float> shownInShadowMap_, castersNow_;
  bool grouped_ = true;
  float cloudTime_ = 0;  // seconds of game time the clouds have drifted
  std::vector<DrawItem> opaque_, transparent_, viewOpaque_, viewTransparent_, casters_;
  std::vector<ShadowCasterFilter::Caster> casterBounds_;  // one for each of casters_
  std::vector<bool> keepCaster_;
  ShadowCasterCache casterCache_;
  std::vector<ShadowCasterCache::Caster> cacheCasters_;  // every caster in reach, shown or not
  std::vector<DrawItem> stillCasters_, topCasters_;
  std::vector<ShadowCasterFilter::Caster> topBounds_;  // one for each of topCasters_
  enum class ShadowWork { None, Keep, Draw } shadowWork_ = ShadowWork::None;
  bool redrawStill_ = false;
  float shadowLevel_ = 0;  // lowest top of the opaque things within the shadow map's reach
  std::vector<BlobShadow> shadows_;
  std::vector<float> instanceData_;
  std::vector<float> blobData_;
  std::vector<EffectVertex> effectData_;
  std::vector<Batch> worldOpaque_, worldBlended_, viewModelOpaque_, viewModelBlended_,
      stillBatches_, topBatches_;
  EffectSystem effects_;
  const EffectSystem* shownEffects_ = nullptr;
  RenderStats stats_, building_;
};

}  // namespace outpost
