/*
 * Runs the registered sources over one reused frame description, then draws it: meshes with their
 * blob shadows, the loose shadows, the view-model items, the effects, and last the UI canvases on
 * top. The GL side exists only between attachGraphics() and releaseGraphics(); the sources and the
 * size are held apart from it, so they can be set earlier and outlast it. Without a camera the
 * frame is a plain clear with the UI over it.
 */
#include "platform/engine/render/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/core/World.h"
#include "platform/engine/render/Font.h"

namespace outpost {

// Resets each field to its default, while the vectors keep their capacity for the next frame. A
// field added to the struct must be reset here too, or its value leaks into later frames.
void SceneFrame::clear() {
  hasCamera = false;
  camera = {};
  lighting = {};
  items.clear();
  shadows.clear();
  viewModel.clear();
  newEffects.clear();
  liveEffects = nullptr;
  groundHeight = 0;
  canvases.clear();
}

SceneRenderer::SceneRenderer(std::shared_ptr<const Font> font) : font_(std::move(font)) {}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::attachGraphics(GlslDialect dialect) {
  releaseGraphics();
  // Both renderers are built in locals, so if either constructor throws the members stay null and
  // hasGraphics() stays false.
  auto renderer = std::make_unique<Renderer>(dialect);
  auto ui = std::make_unique<UiRenderer>(dialect);
  if (font_) ui->setFont(font_);
  // setViewport() may have run before there was a renderer, so the stored size is passed on here.
  renderer->setViewport(width_, height_);
  renderer_ = std::move(renderer);
  ui_ = std::move(ui);
}

void SceneRenderer::releaseGraphics() {
  ui_.reset();
  renderer_.reset();
}

void SceneRenderer::addSource(Source source) {
  // An empty std::function would throw when called in render(), so it is dropped here.
  if (source) sources_.push_back(std::move(source));
}

void SceneRenderer::setViewport(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  if (renderer_) renderer_->setViewport(width_, height_);
}

void SceneRenderer::render(World& world) {
  if (!renderer_) return;
  // The UI model lays canvases out for the screen it is shown on.
  world.services().screenWidth = width_;
  world.services().screenHeight = height_;
  frame_.clear();
  for (const Source& source : sources_)
    world.guarded(nullptr, "drawing the scene", [&] { source(world, frame_); });
  // Comes before draw() hands over newEffects, so this step does not count against effects that
  // start in this frame.
  renderer_->advanceEffects(world.time().dt);
  draw(frame_);
}

BlobShadow SceneRenderer::shadowUnder(const Mat4& model, float groundHeight) {
  // Column lengths of the placement are the object's scale along its own axes.
  auto column = [&](int c) {
    const float* m = model.m;
    return std::sqrt(m[c * 4] * m[c * 4] + m[c * 4 + 1] * m[c * 4 + 1] +
                     m[c * 4 + 2] * m[c * 4 + 2]);
  };
  // Wide enough to peek out past the corners of a turned box.
  const float footprint = std::max(column(0), column(2));
  BlobShadow shadow;
  shadow.position = {model.m[12], groundHeight, model.m[14]};
  // A unit cube gets radius 0.8, just past its half diagonal of about 0.71; scaled to 3 along x it
  // gets 2.4.
  shadow.radius = std::max(0.05f, footprint * 0.8f);
  // Things high above the ground throw a fainter blob, so jumping reads as leaving the floor.
  const float height = std::max(0.0f, model.m[13] - groundHeight);
  // On the ground this gives 0.5, four metres up 0.25. An origin below the ground counts as height
  // 0.
  shadow.darkness = 0.5f / (1.0f + 0.25f * height);
  return shadow;
}

void SceneRenderer::draw(const SceneFrame& frame) {
  if (!renderer_ || !ui_) return;
  glViewport(0, 0, width_, height_);
  if (frame.hasCamera) {
    renderer_->beginFrame(frame.camera, frame.lighting);
    for (const SceneDrawItem& item : frame.items) {
      renderer_->drawMesh(item.primitive, item.model, item.material);
      if (item.castShadow) renderer_->drawBlobShadow(shadowUnder(item.model, frame.groundHeight));
    }
    for (const BlobShadow& shadow : frame.shadows) renderer_->drawBlobShadow(shadow);
    for (const SceneDrawItem& item : frame.viewModel)
      renderer_->drawViewModel(item.primitive, item.model, item.material);
    for (const Effect& effect : frame.newEffects) renderer_->addEffect(effect);
    renderer_->showEffects(frame.liveEffects);
    renderer_->endFrame();
  } else {
    const Color c = frame.camera.clearColour;
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  drawUi(frame);
}

void SceneRenderer::drawUi(const SceneFrame& frame) {
  if (frame.canvases.empty()) return;
  // The frame is const, so pointers are sorted and the canvases stay where they are.
  std::vector<const UiCanvasDraw*> order;
  order.reserve(frame.canvases.size());
  for (const UiCanvasDraw& canvas : frame.canvases) order.push_back(&canvas);
  // Stable, so canvases of equal order keep the order their sources gave.
  std::stable_sort(order.begin(), order.end(), [](const UiCanvasDraw* a, const UiCanvasDraw* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  ui_->begin(width_, height_);
  for (const UiCanvasDraw* canvas : order) {
    const float scale = UiCanvasDraw::fitScale(canvas->referenceResolution, width_, height_);
    const Vec2 reference = canvas->referenceResolution;
    // Centres the scaled reference area: 1280 x 720 on a 1920 x 1200 screen has scale 1.5 and
    // offset (0, 60).
    const Vec2 offset = reference.x > 0 && reference.y > 0
                            ? Vec2{(float(width_) - reference.x * scale) / 2,
                                   (float(height_) - reference.y * scale) / 2}
                            : Vec2{};
    canvas->draw(*ui_, scale, offset);
  }
  ui_->end();
}

}  // namespace outpost
