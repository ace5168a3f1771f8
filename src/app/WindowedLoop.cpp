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
#include "platform/engine/render/WindowRequests.h"
#include "platform/engine/ui/UiInput.h"
#include "platform/touch/TouchControls.h"

namespace outpost {

WindowedLoop::~WindowedLoop() {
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

int WindowedLoop::run(World& world) {
  if (!window_ || !renderer_) return 1;
  EngineInput& input = inputOf(world);
  SdlInputFeed feed(input);
  WindowRequests* requests = world.service<WindowRequests>();
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  bool running = true;
  for (int frame = 0; running && (options_.maxFrames <= 0 || frame < options_.maxFrames); ++frame) {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_->handle(), &w, &h);
    feed.setWindowSize(w, h);
    if (TouchControls* touch = world.system<TouchControls>()) touch->setScreenSize(w, h);
    const bool look = requests && requests->mouseLook;
    if (look != feed.mouseLook()) {
      SDL_SetRelativeMouseMode(look ? SDL_TRUE : SDL_FALSE);
      feed.setMouseLook(look);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = false;
      if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) feed.focusLost();
        handleWindowEvent(world, event.window);
      }
      // F11 and F3 belong to the window, not the game's bindings.
      if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11 &&
          !event.key.repeat) {
        window_->setFullscreen(!window_->fullscreen());
        resized();
        continue;
      }
      if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F3 &&
          !event.key.repeat) {
        DebugOverlay& overlay = DebugOverlay::of(world);
        overlay.enabled = !overlay.enabled;
        continue;
      }
      feed.handle(event);
    }
    // The game leaves through the device services (the quit panel, back pressed twice).
    if ((requests && requests->quit) || world.services().quitRequested) running = false;
    const Uint64 now = SDL_GetPerformanceCounter();
    const float delta = FrameClock::delta(double(now - last) / double(frequency));
    last = now;
    world.step(delta);
    window_->present();
    const double spent = double(SDL_GetPerformanceCounter() - now) / double(frequency);
    const double wait = FrameClock::waitFor(world.time().targetFrameRate, spent);
    if (wait > 0) SDL_Delay(Uint32(wait * 1000));
  }
  return 0;
}

void WindowedLoop::handleWindowEvent(World& world, const SDL_WindowEvent& event) {
  AudioSystem* audio = world.service<AudioSystem>();
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      resized();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // The game keeps its own pause rules; the window only keeps sound from playing on in the
      // background.
      if (audio) audio->setMuted(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (audio) audio->setMuted(false);
      break;
    default:
      break;
  }
}

}  // namespace outpost
