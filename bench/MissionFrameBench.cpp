// The real mission scene drawn offscreen at 1280x720: mission 0 from the player's start, the two
// gate sentries answering the rifle's automatic fire. Only drawing is measured; the counters say
// how many items and draw calls one such frame costs. In the still case the world stands still
// between frames, so the sun's shadow map is kept; in the moving case a sentry shifts a
// millimetre each frame, as soldiers do in a firefight: the map is drawn every frame, as a copy of
// the casters at rest with only the sentry drawn over it.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

#include "OffscreenCanvas.h"
#include "app/GameRenderer.h"
#include "app/GameSession.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/RenderTarget.h"
#include "platform/engine/render/RenderWindow.h"
#include "platform/engine/render/SceneRenderer.h"
#include "platform/engine/render/ShadowCasterCache.h"
#include "platform/kit/AgentWeapon.h"
#include "platform/kit/LookController.h"

using namespace outpost;

namespace {

void missionFrame(benchmark::State& state, bool moving) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  LogSinks::get().setEcho(false);
  AppOptions options;
  options.fresh = true;
  options.headless = true;  // silent sound; the picture is drawn by hand below
  options.language = "English";
  GameSession session(options);
  World& world = session.world();
  world.prefs().writeInt("SelectedLevel", 0);
  world.prefs().writeInt("Gun2", 1);
  world.prefs().writeInt("SelectedGun", 2);

  bench::OffscreenCanvas canvas = bench::OffscreenCanvas::open();
  if (!canvas.target) {
    LogSinks::get().setEcho(true);
    state.SkipWithError("no GL context can be created here; nothing to measure");
    return;
  }
  SceneRenderer& renderer = GameRenderer::install(world, false);
  renderer.attachGraphics(canvas.window->dialect());
  renderer.setViewport(bench::kWidth, bench::kHeight);

  world.loadSceneNow(1);
  const float dt = session.fixedDelta();
  world.stepFrames(int(4.5f / dt), dt);
  if (SceneObject* pivot = world.find("PlayerRig/ViewPivot"))
    if (auto* look = pivot->getComponent<LookController>()) {
      look->yaw = 15;
      look->pitch = 2;
    }
  world.stepFrames(2, dt);
  for (const char* guard :
       {"Missions/Mission00/Enemies/Guard1", "Missions/Mission00/Enemies/Guard2"})
    if (SceneObject* g = world.find(guard))
      if (auto* weapon = g->getComponent<AgentWeapon>()) weapon->Fire();
  world.stepFrames(1, dt);

  Node* sentry = nullptr;
  if (SceneObject* g = world.find("Missions/Mission00/Enemies/Guard1")) sentry = &g->node();
  if (moving && !sentry) {
    LogSinks::get().setEcho(true);
    state.SkipWithError("the sentry to move is not in mission 0");
    return;
  }
  float nudge = 0.001f;
  // The first frames build the driver's shader variants and the patterns, and the walls have
  // not yet stood still long enough to be in the shadow map's copy of what is at rest: not what
  // a frame costs in play.
  for (int i = 0; i < ShadowCasterCache::kRestFrames + 3; ++i) {
    if (moving) {
      sentry->setPosition(sentry->position() + Vec3{nudge, 0, 0});
      nudge = -nudge;
    }
    renderer.render(world);
    glFinish();
  }
  const bench::AllThreadsTime allThreads;
  for (auto _ : state) {
    if (moving) {
      sentry->setPosition(sentry->position() + Vec3{nudge, 0, 0});
      nudge = -nudge;
    }
    renderer.render(world);
    glFinish();
  }
  // Wall time wobbles with the neighbours of a shared machine; the work of all threads, the
  // software renderer's included, is what the cores of a phone would have to do.
  allThreads.report(state);
  const RenderStats& s = renderer.renderer()->stats();
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["submitted"] = s.submitted;
  state.counters["drawn"] = s.drawn;
  state.counters["calls"] = s.drawCalls;
  state.counters["shadowCasters"] = s.shadowCasters;
  state.counters["shadowSkipped"] = s.shadowCastersSkipped;
  state.counters["shadowCalls"] = s.shadowDrawCalls;
  state.counters["shadowMapKept"] = s.shadowMapKept ? 1 : 0;
  state.counters["shadowOnTop"] = s.shadowCastersOnTop;
  state.counters["textureBytes"] = double(s.textureBytes);
  state.SetLabel(canvas.window->context().description());
  renderer.releaseGraphics();
  RenderTarget::bindWindow();
  canvas.target.reset();
  LogSinks::get().setEcho(true);
}
void BM_MissionFrame720p(benchmark::State& state) {
  missionFrame(state, false);
}
void BM_MissionFrame720pMoving(benchmark::State& state) {
  missionFrame(state, true);
}
BENCHMARK(BM_MissionFrame720p)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MissionFrame720pMoving)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
