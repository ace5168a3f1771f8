/*
 * Draws a world into a framebuffer behind a hidden window and writes the last frame as PNG. The GL
 * context comes first, then the target, then the renderer's graphics; they are given up in the
 * reverse order, since each needs the one before it. Failures are logged or passed on as exit code
 * 1.
 */
#include "app/OffscreenScreenshot.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/GameRenderer.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"
#include "platform/engine/render/RenderTarget.h"
#include "platform/engine/render/RenderWindow.h"
#include "platform/engine/render/Screenshot.h"
#include "platform/touch/TouchControls.h"

namespace outpost {

int OffscreenScreenshot::run(World& world, const ScreenshotRequest& request,
                             SceneRenderer::Source extra) {
  // With no display, SDL's offscreen driver still makes a GL context through EGL. A driver the
  // user chose is left alone.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowSettings settings;
  // A size of zero or less becomes one pixel, so window, target, viewport and picture agree on a
  // valid size.
  settings.width = std::max(1, request.width);
  settings.height = std::max(1, request.height);
  settings.hidden = true;
  settings.resizable = false;
  settings.vsync = false;
  auto window = RenderWindow::open(settings);
  if (!window) {
    log::error("Screenshot: no GL context could be made, so nothing was drawn.");
    return 1;
  }
  // Declared after the window, so on every return it is destroyed first, while the context still
  // exists.
  auto target = RenderTarget::create(settings.width, settings.height);
  if (!target) {
    log::error("Screenshot: the driver refused the offscreen framebuffer.");
    return 1;
  }
  // Bound before the frames are drawn, so that they land in this framebuffer and not in the hidden
  // window's.
  target->bind();
  SceneRenderer* renderer = &GameRenderer::install(world, request.touchControls);
  if (extra) renderer->addSource(std::move(extra));
  if (TouchControls* touch = world.system<TouchControls>())
    touch->setScreenSize(settings.width, settings.height);
  try {
    renderer->attachGraphics(window->dialect());
  } catch (const std::exception& e) {
    log::error(std::string("Screenshot: the renderer cannot start: ") + e.what());
    return 1;
  }
  renderer->setViewport(settings.width, settings.height);
  // At least one frame is stepped, so there is something to capture even when the request says 0.
  world.stepFrames(std::max(1, request.frames), request.frameDelta);
  const Image picture = Screenshot::capture(settings.width, settings.height);
  // The renderer belongs to the world and outlives this window. Its graphics are released while
  // the context is alive, and a later screenshot can attach it to a new one.
  renderer->releaseGraphics();
  RenderTarget::bindWindow();
  target.reset();
  if (!Screenshot::writePng(picture, request.path)) return 1;
  log::info("Screenshot written to " + request.path);
  return 0;
}

}  // namespace outpost
