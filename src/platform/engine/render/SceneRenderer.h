// The world system that draws each frame: the scene's primitives with blob shadows under the
// shadow casters, then the UI canvases in sorting order, into whatever framebuffer is bound.
#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "platform/engine/core/WorldSystem.h"
#include "platform/engine/render/GlslDialect.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/SceneFrame.h"
#include "platform/engine/render/UiRenderer.h"

namespace outpost {

class Font;

class SceneRenderer : public WorldSystem {
 public:
  // Adds its part of the frame: the world's components, the touch controls, a test scene.
  using Source = std::function<void(World&, SceneFrame&)>;

  // Without a font, texts are skipped with a warning.
  explicit SceneRenderer(std::shared_ptr<const Font> font);
  ~SceneRenderer() override;

  // Makes the GL objects in the current context; throws std::runtime_error if the shaders do
  // not build there. Until then, and after releaseGraphics(), frames are not drawn.
  void attachGraphics(GlslDialect dialect);
  // Frees the GL objects while their context is still current: the world may outlive the window.
  void releaseGraphics();
  bool hasGraphics() const { return renderer_ != nullptr; }

  // Sources run in the order added; the world's own scene is one of them (WorldSceneSource).
  void addSource(Source source);
  void setViewport(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  void render(World& world) override;
  // Draws a frame without a world, for tools and tests.
  void draw(const SceneFrame& frame);

  // The frame last drawn, for tests and the console.
  const SceneFrame& lastFrame() const { return frame_; }
  // Only while the graphics are attached.
  Renderer* renderer() { return renderer_.get(); }
  UiRenderer* ui() { return ui_.get(); }

  // How big the blob under an object is for its placement: the footprint of its scale.
  static BlobShadow shadowUnder(const Mat4& model, float groundHeight);

 private:
  void drawUi(const SceneFrame& frame);

  std::shared_ptr<const Font> font_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<UiRenderer> ui_;
  std::vector<Source> sources_;
  SceneFrame frame_;
  int width_ = 1, height_ = 1;
};

}  // namespace outpost
