// Outlined HUD captions alone drawn offscreen at 1280x720, in both languages: what the edge round
// every caption and number costs the software renderer, apart from the world under it.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "OffscreenCanvas.h"
#include "platform/engine/render/Font.h"
#include "platform/engine/render/RenderTarget.h"
#include "platform/engine/render/UiRenderer.h"

using namespace outpost;

namespace {

void drawCaptions(UiRenderer& ui, int frame, float outlineWidth) {
  ui.begin(bench::kWidth, bench::kHeight);
  TextStyle caption;
  caption.size = 22;
  caption.outline = {0, 0, 0, 1};
  caption.outlineWidth = outlineWidth;
  ui.drawText("生命 Health 100", {30, 620, 400, 28}, caption);
  ui.drawText("击杀 12   03:" + std::to_string(10 + frame % 50), {440, 10, 400, 30}, caption);
  ui.drawText("Objective: clear the checkpoint 清除检查站", {30, 40, 600, 28}, caption);
  ui.drawText("Grenades 3   手雷 3", {30, 580, 400, 28}, caption);
  TextStyle ammo = caption;
  ammo.size = 40;
  ammo.align = HorizontalAlign::Right;
  ui.drawText(std::to_string(30 - frame % 30) + "/120", {950, 600, 300, 50}, ammo);
  ui.end();
}

void BM_UiOutlinedCaptions720p(benchmark::State& state) {
  bench::OffscreenCanvas canvas = bench::OffscreenCanvas::open();
  if (!canvas.target) {
    state.SkipWithError("no GL context can be created here; nothing to measure");
    return;
  }
  auto ui = std::make_unique<UiRenderer>(canvas.window->dialect());
  ui->setFont(Font::loadUiFont());
  if (!ui->hasFont()) {
    state.SkipWithError("no UI font to draw captions with");
    return;
  }
  const float outlineWidth = float(state.range(0)) / 2;
  // The first frame bakes the glyphs: not what a frame costs in play.
  drawCaptions(*ui, 0, outlineWidth);
  glFinish();
  int frame = 0;
  const bench::AllThreadsTime allThreads;
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    drawCaptions(*ui, frame++, outlineWidth);
    glFinish();
  }
  allThreads.report(state);
  state.SetLabel(canvas.window->context().description());
  ui.reset();
  RenderTarget::bindWindow();
  canvas.target.reset();
}
// Outline widths in half pixels: the HUD's 2 reference pixels at 720p and at a phone's 1080p.
BENCHMARK(BM_UiOutlinedCaptions720p)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
