// Frames per second of the whole scene pass offscreen at 1280x720: a 200 m map with 50
// buildings and 100 soldiers of ten primitives each handed to the SceneRenderer as a frame,
// with blob shadows from the casters, a HUD canvas and the touch controls on top.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "OffscreenCanvas.h"
#include "platform/engine/core/World.h"
#include "platform/engine/render/Font.h"
#include "platform/engine/render/RenderTarget.h"
#include "platform/engine/render/SceneRenderer.h"
#include "platform/touch/TouchControls.h"

using namespace outpost;

namespace {

using bench::kHeight;
using bench::kWidth;

// The fixed seed makes each run build the same map, so results can be compared. The state wraps in
// unsigned arithmetic; its low 8 bits, the weakest of such a generator, are dropped, and the 24
// left fit a float exactly.
struct Lcg {
  unsigned state = 777u;
  float range(float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(state >> 8) / float(1u << 24);
  }
};

void add(SceneFrame& frame, Primitive p, const Mat4& model, Color colour, bool shadow = false) {
  SceneDrawItem item;
  item.mesh = p;
  item.model = model;
  item.material.colour = colour;
  item.castShadow = shadow;
  frame.items.push_back(item);
}

// Adds 1 ground, 50 × 3 building and 100 × 10 soldier items, 1151 in all. The braces evaluate the
// random draws left to right, so reordering them or adding one changes every later position.
SceneFrame missionFrame() {
  SceneFrame frame;
  Lcg random;
  frame.hasCamera = true;
  // The farthest spot a soldier can get, (95, 95), is about 212 m from here, inside both the fog
  // end and the far clip.
  frame.camera.position = {0, 1.7f, -95};
  frame.camera.rotation = Quat::euler(3, 10, 0);
  frame.camera.farClip = 300;
  frame.lighting.fogEnd = 220;
  add(frame, Primitive::Plane, Mat4::trs({}, {}, {200, 1, 200}), {0.76f, 0.66f, 0.46f});
  for (int i = 0; i < 50; ++i) {
    const Vec3 at{random.range(-90, 90), 0, random.range(-70, 90)};
    const Vec3 size{random.range(6, 14), random.range(3, 9), random.range(6, 14)};
    const Quat turn = Quat::euler(0, random.range(0, 90), 0);
    // Raised by half its height, so that the walls stand on the ground: a box 6 high is centred at
    // 3.
    add(frame, Primitive::Box, Mat4::trs(at + Vec3{0, size.y / 2, 0}, turn, size),
        {0.62f, 0.60f, 0.56f});
    // The roof is 0.4 thick and centred 0.2 above the walls, so it rests on them, and it overhangs
    // by 0.3 on each side.
    add(frame, Primitive::Box,
        Mat4::trs(at + Vec3{0, size.y + 0.2f, 0}, turn, {size.x + 0.6f, 0.4f, size.z + 0.6f}),
        {0.35f, 0.33f, 0.30f});
    // The offset is turned with the building to keep the door in its front wall. Half of its 0.1
    // thickness stands out, so the two faces do not coincide.
    add(frame, Primitive::Box,
        Mat4::trs(at + turn * Vec3{0, 1.1f, -size.z / 2}, turn, {1.2f, 2.2f, 0.1f}),
        {0.30f, 0.22f, 0.15f});
  }
  for (int i = 0; i < 100; ++i) {
    const Vec3 at{random.range(-95, 95), 0, random.range(-80, 95)};
    const Quat facing = Quat::euler(0, random.range(0, 360), 0);
    const Color team = i % 2 ? Color{0.55f, 0.30f, 0.22f} : Color{0.40f, 0.47f, 0.55f};
    const Color dark{0.18f, 0.18f, 0.17f};
    // Offsets are in the soldier's own space: turning both offset and part keeps the ten pieces
    // together whichever way he faces.
    auto part = [&](Primitive p, Vec3 offset, Vec3 size, Color c, bool shadow = false) {
      add(frame, p, Mat4::trs(at + facing * offset, facing, size), c, shadow);
    };
    // Of the ten parts the torso alone casts, which gives one caster per soldier.
    part(Primitive::Box, {0, 1.25f, 0}, {0.45f, 0.6f, 0.25f}, team, true);
    part(Primitive::Sphere, {0, 1.72f, 0}, {0.26f, 0.28f, 0.26f}, {0.85f, 0.68f, 0.52f});
    part(Primitive::Sphere, {0, 1.8f, 0}, {0.3f, 0.16f, 0.3f}, team);
    part(Primitive::Capsule, {-0.3f, 1.2f, 0.1f}, {0.12f, 0.3f, 0.12f}, team);
    part(Primitive::Capsule, {0.3f, 1.2f, 0.1f}, {0.12f, 0.3f, 0.12f}, team);
    part(Primitive::Capsule, {-0.12f, 0.5f, 0}, {0.16f, 0.45f, 0.16f}, dark);
    part(Primitive::Capsule, {0.12f, 0.5f, 0}, {0.16f, 0.45f, 0.16f}, dark);
    part(Primitive::Box, {-0.12f, 0.06f, 0.05f}, {0.14f, 0.12f, 0.28f}, dark);
    part(Primitive::Box, {0.12f, 0.06f, 0.05f}, {0.14f, 0.12f, 0.28f}, dark);
    part(Primitive::Box, {0.05f, 1.2f, 0.45f}, {0.06f, 0.1f, 0.7f}, dark);
  }
  UiCanvasDraw hud;
  TextStyle caption;
  caption.size = 22;
  hud.rect({30, 650, 300, 28}, {0, 0, 0, 0.5f});
  hud.image({34, 654, 292, 20}, nullptr, {0.8f, 0.15f, 0.1f}, 0.7f);
  hud.text("生命 Health", {30, 620, 300, 28}, caption);
  caption.size = 40;
  caption.align = HorizontalAlign::Right;
  hud.text("30/120", {950, 600, 300, 50}, caption);
  hud.button({1160, 20, 96, 96}, "II", {0.2f, 0.2f, 0.2f, 0.6f}, ButtonLook::Normal);
  frame.canvases.push_back(std::move(hud));
  TouchControls touch;
  touch.draw(frame);
  return frame;
}

void BM_SceneRendererFrame720p(benchmark::State& state) {
  bench::OffscreenCanvas canvas = bench::OffscreenCanvas::open();
  if (!canvas.target) {
    state.SkipWithError("no GL context can be created here; nothing to measure");
    return;
  }
  // Built once outside the timed loop, so that the cost of making the scene is not measured.
  const SceneFrame frame = missionFrame();
  {
    // The renderer lives in this inner scope so that it is gone before the target and the window
    // with its context.
    SceneRenderer scene(Font::loadUiFont());
    scene.attachGraphics(canvas.window->dialect());
    scene.setViewport(kWidth, kHeight);
    for (auto _ : state) {
      scene.draw(frame);
      // Waits until the drawing is done; without it the loop could time little more than the
      // handing over of commands.
      glFinish();
    }
    const RenderStats& s = scene.renderer()->stats();
    // A rate is divided by the measured time, here wall time: 120 iterations in 2 seconds give 60.
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["items"] = double(frame.items.size());
    state.counters["drawn"] = s.drawn;
    state.counters["shadows"] = s.blobShadows;
    state.SetLabel(canvas.window->context().description());
  }
  canvas.target.reset();
}
BENCHMARK(BM_SceneRendererFrame720p)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
