// Frames per second of the offscreen renderer at 1280x720 on a mission-sized scene: a 200 m map
// with 50 buildings, 100 soldiers of ten primitives each, their blob shadows, a held gun and HUD.
// OUTPOST_BENCH_SCREENSHOT=file.png saves the last frame of the first benchmark, to see what was
// measured.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "OffscreenCanvas.h"
#include "platform/engine/render/Font.h"
#include "platform/engine/render/RenderTarget.h"
#include "platform/engine/render/RenderWindow.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Screenshot.h"
#include "platform/engine/render/UiRenderer.h"

using namespace outpost;

namespace {

using bench::kHeight;
using bench::kWidth;

// The model matrix is worked out once while the scene is built, so a measured frame submits it as
// it stands and spends no time on placement.
struct Placed {
  Primitive primitive;
  Mat4 model;
  Material material;
};

struct BenchScene {
  std::vector<Placed> items;
  std::vector<BlobShadow> shadows;
};

// Deterministic, so every run draws the same map.
struct Lcg {
  // A fixed seed in a member means each new Lcg replays the same sequence from its start; the
  // unsigned arithmetic wraps on overflow by definition, so the sequence does not depend on the
  // machine.
  unsigned state = 12345u;
  // Keeps the top 24 bits of the state, which a float holds exactly, and divides by 2^24, so the
  // result is at least 0 and below 1. From the seed, the first call moves the state to 87628868,
  // and 342300 / 16777216 gives about 0.0204.
  float next() {
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / float(1u << 24);
  }
  // Scales one draw linearly: the first building's x is range(-90, 90) with 0.0204, about -86.3.
  float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

// Sets the colour alone; the rest of the material keeps its defaults.
Material tone(Color c) {
  Material m;
  m.colour = c;
  return m;
}

// Yields 1151 items: the ground, 50 buildings of three pieces each and 100 soldiers of ten, plus
// one shadow per soldier. All positions come from a single random sequence, so adding, dropping or
// reordering a draw moves everything placed after it and makes timings incomparable with earlier
// runs.
BenchScene buildScene() {
  BenchScene scene;
  Lcg random;
  scene.items.push_back(
      {Primitive::Plane, Mat4::trs({0, 0, 0}, {}, {200, 1, 200}), tone({0.76f, 0.66f, 0.46f})});
  const Color walls[] = {{0.62f, 0.60f, 0.56f}, {0.55f, 0.52f, 0.40f}, {0.58f, 0.42f, 0.30f}};
  for (int i = 0; i < 50; ++i) {
    // Braced initialisers are evaluated left to right, so x is drawn before z on every compiler;
    // in a plain function call the order would be unspecified. Starting z at -70 keeps building
    // centres at least 25 m in front of the fixed camera at z -95.
    const Vec3 at{random.range(-90, 90), 0, random.range(-70, 90)};
    const Vec3 size{random.range(6, 14), random.range(3, 9), random.range(6, 14)};
    const Quat turn = Quat::euler(0, random.range(0, 90), 0);
    const Material wall = tone(walls[i % 3]);
    // Raising the centre by half the height stands the box on the ground: a wall 6 m tall is
    // centred at 3 and spans 0 to 6.
    scene.items.push_back(
        {Primitive::Box, Mat4::trs(at + Vec3{0, size.y / 2, 0}, turn, size), wall});
    // The roof slab is 0.4 thick and centred 0.2 above the wall top, so it rests on the walls, and
    // the extra 0.6 gives an overhang of 0.3 on each side.
    scene.items.push_back(
        {Primitive::Box,
         Mat4::trs(at + Vec3{0, size.y + 0.2f, 0}, turn, {size.x + 0.6f, 0.4f, size.z + 0.6f}),
         tone({0.35f, 0.33f, 0.30f})});
    // The door's offset has to be turned with the building to stay on its wall. Centred on the
    // wall's face and 0.1 thick, it stands out by 0.05, which keeps the two surfaces from
    // coinciding.
    scene.items.push_back(
        {Primitive::Box,
         Mat4::trs(at + turn * Vec3{0, 1.1f, -size.z / 2}, turn, {1.2f, 2.2f, 0.1f}),
         tone({0.30f, 0.22f, 0.15f})});
  }
  for (int i = 0; i < 100; ++i) {
    const Vec3 at{random.range(-95, 95), 0, random.range(-80, 95)};
    const Quat facing = Quat::euler(0, random.range(0, 360), 0);
    const Material team = tone(i % 2 ? Color{0.55f, 0.30f, 0.22f} : Color{0.40f, 0.47f, 0.55f});
    const Material skin = tone({0.85f, 0.68f, 0.52f}), dark = tone({0.18f, 0.18f, 0.17f});
    // Offsets are in the soldier's own frame, with the feet at the origin. The part's own tilt r
    // applies first and the facing after it, so a raised arm keeps its pose whichever way the
    // soldier looks.
    auto part = [&](Primitive p, Vec3 offset, Vec3 size, const Material& m, Quat r = {}) {
      scene.items.push_back({p, Mat4::trs(at + facing * offset, facing * r, size), m});
    };
    part(Primitive::Box, {0, 1.25f, 0}, {0.45f, 0.6f, 0.25f}, team);
    part(Primitive::Sphere, {0, 1.72f, 0}, {0.26f, 0.28f, 0.26f}, skin);
    part(Primitive::Sphere, {0, 1.8f, 0}, {0.3f, 0.16f, 0.3f}, team);  // helmet
    part(Primitive::Capsule, {-0.3f, 1.2f, 0.1f}, {0.12f, 0.3f, 0.12f}, team,
         Quat::euler(-40, 0, 0));
    part(Primitive::Capsule, {0.3f, 1.2f, 0.1f}, {0.12f, 0.3f, 0.12f}, team,
         Quat::euler(-60, 0, 0));
    part(Primitive::Capsule, {-0.12f, 0.5f, 0}, {0.16f, 0.45f, 0.16f}, dark);
    part(Primitive::Capsule, {0.12f, 0.5f, 0}, {0.16f, 0.45f, 0.16f}, dark);
    part(Primitive::Box, {-0.12f, 0.06f, 0.05f}, {0.14f, 0.12f, 0.28f}, dark);
    part(Primitive::Box, {0.12f, 0.06f, 0.05f}, {0.14f, 0.12f, 0.28f}, dark);
    part(Primitive::Box, {0.05f, 1.2f, 0.45f}, {0.06f, 0.1f, 0.7f}, dark);  // rifle
    scene.shadows.push_back({at, 0.55f, 0.45f, {0, 1, 0}});
  }
  return scene;
}

// One context for all benchmarks; null when none can be made here.
struct BenchContext {
  // Declared first so that it is destroyed last: the renderers below are released while the window
  // still exists.
  bench::OffscreenCanvas canvas;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<UiRenderer> ui;
  BenchScene scene;

  // The static is initialised on the first call only, so a failed attempt is remembered as null
  // and not retried. Callers must check for null; the pointer stays owned here.
  static BenchContext* get() {
    static std::unique_ptr<BenchContext> context = make();
    return context.get();
  }
  static std::unique_ptr<BenchContext> make() {
    auto context = std::make_unique<BenchContext>();
    context->canvas = bench::OffscreenCanvas::open();
    // A target exists only if the window opened, so this one check also covers the use of the
    // window below. The canvas has to come first because both renderers are made for its dialect.
    if (!context->canvas.target) return nullptr;
    const GlslDialect dialect = context->canvas.window->dialect();
    context->renderer = std::make_unique<Renderer>(dialect);
    context->renderer->setViewport(kWidth, kHeight);
    context->ui = std::make_unique<UiRenderer>(dialect);
    context->ui->setFont(Font::loadUiFont());
    context->scene = buildScene();
    return context;
  }
};

// The ammunition count and the clock change with the frame number, so the text is not the same
// from frame to frame: ammunition runs from 30 down to 1, and the seconds stay within 10 to 59,
// always two digits.
void drawHud(UiRenderer& ui, int frame) {
  ui.begin(kWidth, kHeight);
  ui.fillRect({30, 650, 300, 28}, {0, 0, 0, 0.5f});
  ui.drawFilled({34, 654, 292, 20}, nullptr, {0.8f, 0.15f, 0.1f}, FillSweep::FromLeft, 0.7f);
  TextStyle caption;
  caption.size = 22;
  ui.drawText("生命 Health", {30, 620, 300, 28}, caption);
  TextStyle ammo = caption;
  ammo.size = 40;
  ammo.align = HorizontalAlign::Right;
  ui.drawText(std::to_string(30 - frame % 30) + "/120", {950, 600, 300, 50}, ammo);
  TextStyle top = caption;
  top.align = HorizontalAlign::Centre;
  ui.drawText("击杀 12   03:" + std::to_string(10 + frame % 50), {440, 10, 400, 30}, top);
  // The two bars of the crosshair share the centre of the 1280x720 picture: 638 + 4 / 2 = 640 and
  // 350 + 20 / 2 = 360.
  ui.fillRect({638, 350, 4, 20}, {1, 1, 1, 0.8f});
  ui.fillRect({630, 358, 20, 4}, {1, 1, 1, 0.8f});
  ui.drawRoundedRect({1160, 20, 96, 96}, {0, 0, 0, 0.4f}, 16);
  ui.end();
}

// Everything shown is derived from the camera and the frame number, never from the clock, so a
// slow machine draws the same sequence as a fast one. The HUD follows endFrame so that it lies on
// top of the scene.
void renderFrame(BenchContext& c, const ViewCamera& camera, int frame) {
  Lighting light;
  light.fogStart = 60;
  light.fogEnd = 220;
  Renderer& r = *c.renderer;
  r.beginFrame(camera, light);
  for (const Placed& p : c.scene.items) r.drawMesh(p.primitive, p.model, p.material);
  for (const BlobShadow& s : c.scene.shadows) r.drawBlobShadow(s);
  const Material metal = tone({0.2f, 0.2f, 0.22f});
  r.drawViewModel(Primitive::Box, Mat4::trs({0.25f, -0.22f, 0.5f}, {}, {0.07f, 0.1f, 0.5f}), metal);
  r.drawViewModel(Primitive::Cylinder,
                  Mat4::trs({0.25f, -0.19f, 0.8f}, Quat::euler(90, 0, 0), {0.03f, 0.15f, 0.03f}),
                  metal);
  r.drawViewModel(Primitive::Box,
                  Mat4::trs({0.25f, -0.3f, 0.45f}, Quat::euler(15, 0, 0), {0.05f, 0.14f, 0.06f}),
                  metal);
  // A firefight: the player's automatic fire with its tracer and dust, two soldiers answering
  // with flash and tracer, and a grenade's blast and smoke every few seconds.
  const Vec3 ahead = camera.position + camera.rotation * Vec3{2, 0, 30};
  // With 60 steps to the second this is 15 shots a second. Frame 0 meets all three effect
  // conditions, so a run opens with its heaviest load of new effects.
  if (frame % 4 == 0) {
    // Given relative to the view, unlike the other effects, whose positions are computed in the
    // world: x and y match the barrel drawn above, so the flash stays on the gun as the camera
    // turns.
    r.addEffect({EffectKind::MuzzleFlash,
                 {0.25f, -0.19f, 1.0f},
                 {0, 0, 1},
                 {1.6f, 1.2f, 0.6f},
                 0.16f,
                 true});
    Effect tracer{EffectKind::Tracer,
                  camera.position + camera.rotation * Vec3{0.2f, -0.2f, 3},
                  {0, 0, 1},
                  {1.8f, 1.5f, 0.8f},
                  0.08f,
                  false};
    tracer.end = ahead;
    r.addEffect(tracer);
    r.addEffect({EffectKind::Puff, ahead, {0, 0, -1}, {0.72f, 0.64f, 0.5f, 0.85f}, 0.45f, false});
    r.addEffect({EffectKind::HitSpark, ahead, {0, 0, -1}, {1, 0.8f, 0.4f}, 0.3f, false});
  }
  if (frame % 6 == 0) {
    for (float side : {-6.0f, 6.0f}) {
      const Vec3 gun = camera.position + camera.rotation * Vec3{side, 0, 25};
      r.addEffect({EffectKind::MuzzleFlash, gun, {0, 0, -1}, {1.6f, 1.2f, 0.6f}, 0.5f, false});
      Effect back{EffectKind::Tracer, gun, {0, 0, -1}, {1.8f, 1.5f, 0.8f}, 0.08f, false};
      // Ends just below and in front of the camera, so these tracers come towards the viewer.
      back.end = camera.position + camera.rotation * Vec3{0, -0.3f, 2.5f};
      r.addEffect(back);
    }
  }
  // Every 180 frames, which is 3 s of effect time.
  if (frame % 180 == 0) {
    const Vec3 blast = camera.position + camera.rotation * Vec3{-4, -1.5f, 20};
    r.addEffect({EffectKind::Fireball, blast, {0, 1, 0}, {1.6f, 0.75f, 0.25f}, 3.3f, false});
    r.addEffect({EffectKind::Smoke, blast, {0, 1, 0}, {0.16f, 0.15f, 0.14f, 0.85f}, 2.7f, false});
    r.addEffect({EffectKind::Puff, blast, {0, 1, 0}, {0.72f, 0.64f, 0.5f, 0.85f}, 1.8f, false});
  }
  // A fixed step, not the measured time, so the number of live effects depends on the frame count
  // alone.
  r.advanceEffects(1.0f / 60);
  r.endFrame();
  drawHud(*c.ui, frame);
  glFinish();  // count the frame as done only when the GPU is
}

// Call it after the timed loop, when the iteration count is final. The renderer's figures are read
// once here, not averaged over the run.
void reportCounters(benchmark::State& state, const BenchContext& c) {
  const RenderStats& s = c.renderer->stats();
  // A rate counter is divided by the elapsed time: 120 iterations in 2 s show as 60.
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawn"] = s.drawn;
  state.counters["culled"] = s.culled;
  state.counters["calls"] = s.drawCalls;
  state.counters["effects"] = s.effectParticles;
  state.counters["effects"] = s.effectParticles;
  state.SetLabel(c.canvas.window->context().description());
}

void BM_OffscreenFrame720p(benchmark::State& state) {
  BenchContext* c = BenchContext::get();
  // SkipWithError does not leave the function, so the return is needed to keep the null context
  // from being used.
  if (!c) {
    state.SkipWithError("no GL context can be created here; nothing to measure");
    return;
  }
  ViewCamera camera;
  camera.position = {0, 1.7f, -95};
  camera.rotation = Quat::euler(3, 10, 0);
  camera.farClip = 300;
  int frame = 0;
  for (auto _ : state) renderFrame(*c, camera, frame++);
  reportCounters(state, *c);
  // Runs after the loop, so reading back and writing the picture are not timed. The library may
  // call this function several times while settling the iteration count; each call overwrites the
  // file.
  if (const char* path = std::getenv("OUTPOST_BENCH_SCREENSHOT"))
    Screenshot::writePng(Screenshot::capture(kWidth, kHeight), path);
}
// Wall time is what counts here: the main thread's CPU time would miss the wait in glFinish and
// any drawing done on other threads.
BENCHMARK(BM_OffscreenFrame720p)->Unit(benchmark::kMillisecond)->UseRealTime();

// The player turning on the spot in the middle of the map: what is culled changes every frame.
void BM_OffscreenFrame720pTurning(benchmark::State& state) {
  BenchContext* c = BenchContext::get();
  if (!c) {
    state.SkipWithError("no GL context can be created here; nothing to measure");
    return;
  }
  ViewCamera camera;
  camera.position = {0, 1.7f, 0};
  camera.farClip = 300;
  int frame = 0;
  for (auto _ : state) {
    // Seven degrees a frame; as 7 and 360 share no factor, 360 frames face each whole degree once.
    // Frame 52 gives 364, the same heading as 4. The remainder keeps the angle small enough to
    // stay exact in a float.
    camera.rotation = Quat::euler(2, float(frame % 360) * 7.0f, 0);
    renderFrame(*c, camera, frame++);
  }
  reportCounters(state, *c);
}
BENCHMARK(BM_OffscreenFrame720pTurning)->Unit(benchmark::kMillisecond)->UseRealTime();

// Only the CPU side of a frame: building and culling the draw lists of the whole map.
void BM_SubmitAndCullMap(benchmark::State& state) {
  BenchContext* c = BenchContext::get();
  if (!c) {
    state.SkipWithError("no GL context can be created here; nothing to measure");
    return;
  }
  ViewCamera camera;
  camera.position = {0, 1.7f, 0};
  Lighting light;
  for (auto _ : state) {
    c->renderer->beginFrame(camera, light);
    for (const Placed& p : c->scene.items) c->renderer->drawMesh(p.primitive, p.model, p.material);
    benchmark::ClobberMemory();
  }
  // Closes the last frame begun, outside the loop so that its work is not timed.
  c->renderer->endFrame();
  // Reports meshes submitted per second, counting culled ones too: 1151 per iteration.
  state.SetItemsProcessed(state.iterations() * std::int64_t(c->scene.items.size()));
}
BENCHMARK(BM_SubmitAndCullMap);

}  // namespace
