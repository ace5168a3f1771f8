#include "app/WindowedLoop.h"

#include <SDL.h>

#include <exception>
#include <memory>
#include <string>

#include "app/FrameClock.h"
#include "app/GameRenderer.h"
#include "app/SdlInputFeed.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/render/DebugOverlay.h"
#include "platform/engine/render/SceneRenderer.h"
#include "platform/engine/render/Screenshot.h"
#include "platform/engine/render/WindowRequests.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/UiInput.h"
#include "platform/touch/TouchControls.h"

namespace outpost {

WindowedLoop::~WindowedLoop() {
  if (captured_) SDL_SetRelativeMouseMode(SDL_FALSE);
  // The world outlives the window: its renderer must let go of GL while the context is alive.
  if (renderer_) renderer_->releaseGraphics();
}

bool WindowedLoop::open(World& world, const WindowedOptions& options) {
  options_ = options;
  window_ = RenderWindow::open(options.window);
  if (!window_) return false;
  const bool touchScreen = SDL_GetNumTouchDevices() > 0;
  renderer_ = &GameRenderer::install(world, options.touchControls || touchScreen);
  try {
    renderer_->attachGraphics(window_->dialect());
  } catch (const std::exception& e) {
    log::error(std::string("The renderer cannot start on this GL driver: ") + e.what());
    renderer_ = nullptr;
    window_.reset();
    return false;
  }
  if (!world.service<WindowRequests>()) world.setService(std::make_shared<WindowRequests>());
  // The window is where the pointer comes from: it makes sure the UI hears it.
  UiInput::install(world);
  resized();
  return true;
}

void WindowedLoop::resized() {
  const PixelSize size = window_->drawableSize();
  renderer_->setViewport(size.width, size.height);
}

void WindowedLoop::updateCapture(bool inPlay, SdlInputFeed& feed) {
  // A panel took the pointer: when play resumes, the mouse is captured again at once.
  if (!inPlay) awaitingClickIn_ = false;
  const bool capture = inPlay && focused_ && !awaitingClickIn_;
  if (capture == captured_) return;
  captured_ = capture;
  feed.setMouseLook(capture);
  if (SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE) != 0 && capture &&
      !captureRefusedLogged_) {
    // SDL's offscreen driver, for one, has no captured mouse; motion still turns the view.
    captureRefusedLogged_ = true;
    log::info(std::string("The mouse cannot be captured here: ") + SDL_GetError());
  }
}

int WindowedLoop::run(World& world) {
  if (!window_ || !renderer_) return 1;
  EngineInput& input = inputOf(world);
  SdlInputFeed feed(input);
  feed.setMouseLook(captured_);
  WindowRequests* requests = world.service<WindowRequests>();
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  // Kept across runs: a caller that runs a few frames at a time still gets real frame times.
  if (lastFrameAt_ == 0) lastFrameAt_ = SDL_GetPerformanceCounter();
  bool running = true;
  for (int frame = 0; running && (options_.maxFrames <= 0 || frame < options_.maxFrames); ++frame) {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_->handle(), &w, &h);
    const PixelSize drawable = window_->drawableSize();
    feed.setWindowSize(w, h, drawable.width, drawable.height);
    if (TouchControls* touch = world.system<TouchControls>())
      touch->setScreenSize(drawable.width, drawable.height);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = false;
      if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) feed.focusLost();
        handleWindowEvent(world, event.window);
        updateCapture(input.inPlay(), feed);
      }
      if (windowKey(world, event) || clickBackIntoPlay(world, event, feed)) continue;
      feed.handle(event);
    }
    updateCapture(input.inPlay(), feed);
    // The game leaves through the device services (the quit panel, back pressed twice).
    if ((requests && requests->quit) || world.services().quitRequested) running = false;
    const Uint64 now = SDL_GetPerformanceCounter();
    const float delta = FrameClock::delta(double(now - lastFrameAt_) / double(frequency));
    lastFrameAt_ = now;
    world.step(delta);
    // What this frame did (a pause, a panel, play resumed) shows in the mouse at once.
    updateCapture(input.inPlay(), feed);
    if (pendingScreenshot_) saveScreenshot();
    window_->present();
    const double spent = double(SDL_GetPerformanceCounter() - now) / double(frequency);
    const double wait = FrameClock::waitFor(world.time().targetFrameRate, spent);
    if (wait > 0) SDL_Delay(Uint32(wait * 1000));
  }
  return 0;
}

bool WindowedLoop::windowKey(World& world, const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
  switch (event.key.keysym.scancode) {
    case SDL_SCANCODE_F11:
      window_->setFullscreen(!window_->fullscreen());
      resized();
      return true;
    case SDL_SCANCODE_F3: {
      DebugOverlay& overlay = DebugOverlay::of(world);
      overlay.enabled = !overlay.enabled;
      return true;
    }
    case SDL_SCANCODE_F12:
      // Taken after the next frame is drawn, before it is shown.
      pendingScreenshot_ = !options_.screenshotFolder.empty();
      return true;
    default:
      return false;
  }
}

bool WindowedLoop::clickBackIntoPlay(World& world, const SDL_Event& event,
                                     const SdlInputFeed& feed) {
  if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT &&
      swallowRelease_) {
    swallowRelease_ = false;
    return true;
  }
  if (event.type != SDL_MOUSEBUTTONDOWN || event.button.button != SDL_BUTTON_LEFT ||
      event.button.which == SDL_TOUCH_MOUSEID || !awaitingClickIn_ || !focused_)
    return false;
  // A click on the HUD still presses it; only a click on the view itself brings play back.
  if (EventSystem::of(world).isOverUi(feed.toPixels(event.button.x, event.button.y))) return false;
  awaitingClickIn_ = false;
  swallowRelease_ = true;
  return true;
}

void WindowedLoop::saveScreenshot() {
  pendingScreenshot_ = false;
  const PixelSize size = window_->drawableSize();
  const Image picture = Screenshot::capture(size.width, size.height);
  std::error_code ec;
  std::filesystem::create_directories(options_.screenshotFolder, ec);
  const std::filesystem::path path =
      options_.screenshotFolder / ("screenshot-" + std::to_string(++screenshots_) + ".png");
  if (Screenshot::writePng(picture, path.string()))
    log::info("Screenshot saved to " + path.string());
}

void WindowedLoop::handleWindowEvent(World& world, const SDL_WindowEvent& event) {
  AudioSystem* audio = world.service<AudioSystem>();
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      resized();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = false;
      if (captured_) awaitingClickIn_ = true;
      // The game keeps its own pause rules; the window only keeps sound from playing on in the
      // background.
      if (audio) audio->setMuted(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      if (audio) audio->setMuted(false);
      break;
    default:
      break;
  }
}

}  // namespace outpost
