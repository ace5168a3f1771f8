#include "app/WindowedLoop.h"

#include <SDL.h>

#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include "app/FrameClock.h"
#include "app/GameRenderer.h"
#include "app/SdlGamepadFeed.h"
#include "app/SdlInputFeed.h"
#include "app/SdlKeyMap.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/PlayerSettings.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/input/KeyLabels.h"
#include "platform/engine/render/DebugOverlay.h"
#include "platform/engine/render/SceneFrame.h"
#include "platform/engine/render/SceneRenderer.h"
#include "platform/engine/render/Screenshot.h"
#include "platform/engine/render/UiCanvasDraw.h"
#include "platform/engine/render/WindowRequests.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/UiInput.h"
#include "platform/touch/TouchControls.h"

namespace outpost {

WindowedLoop::WindowedLoop() = default;

WindowedLoop::~WindowedLoop() {
  if (captured_) SDL_SetRelativeMouseMode(SDL_FALSE);
  gamepads_.reset();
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
  const PlayerSettings& settings = PlayerSettings::of(world);
  settingFullscreen_ = settings.fullscreen;
  settingVsync_ = settings.vsync;
  vsync_ = options.window.vsync;
  gamepads_ = std::make_unique<SdlGamepadFeed>(inputOf(world));
  // The controls screen names keys as the player's keyboard layout prints them.
  KeyLabels::of(world).setLookup(&SdlKeyMap::layoutName);
  // The renderer may outlive this loop: the source keeps its own share of the counter.
  renderer_->addSource([fps = frameRate_](World& w, SceneFrame& frame) {
    if (PlayerSettings::of(w).showFrameRate) drawFrameRate(w, frame, *fps);
  });
  return true;
}

bool WindowedLoop::fullscreen() const {
  return window_ && window_->fullscreen();
}

void WindowedLoop::applyDisplaySettings(const PlayerSettings& settings) {
  if (settings.fullscreen != settingFullscreen_) {
    settingFullscreen_ = settings.fullscreen;
    if (window_->fullscreen() != settings.fullscreen) {
      window_->setFullscreen(settings.fullscreen);
      resized();
    }
  }
  if (settings.vsync != settingVsync_) {
    settingVsync_ = settings.vsync;
    if (window_->setVsync(settings.vsync) || !settings.vsync) vsync_ = settings.vsync;
  }
}

void WindowedLoop::countFrame(Uint64 now, Uint64 frequency) {
  if (countingSince_ == 0) countingSince_ = now;
  ++framesCounted_;
  const double seconds = double(now - countingSince_) / double(frequency);
  if (seconds < 0.5) return;
  *frameRate_ = float(double(framesCounted_) / seconds);
  framesCounted_ = 0;
  countingSince_ = now;
}

void WindowedLoop::drawFrameRate(World&, SceneFrame& frame, float fps) {
  UiCanvasDraw canvas;
  canvas.sortingOrder = 2000;  // over everything
  const PixelRect box{8, 8, 120, 34};
  canvas.rect(box, {0, 0, 0, 0.55f});
  TextStyle style;
  style.size = 24;
  style.colour = {0.6f, 1.0f, 0.6f, 1};
  style.verticalAlign = VerticalAlign::Middle;
  canvas.text(std::to_string(int(std::lround(fps))) + " FPS", {16, 8, 110, 34}, style);
  frame.canvases.push_back(std::move(canvas));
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
  PlayerSettings& settings = PlayerSettings::of(world);
  SdlInputFeed feed(input);
  feed.setSettings(&settings);
  feed.setMouseLook(captured_);
  gamepads_->setSettings(&settings);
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
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          const bool wasPlaying = input.inPlay();
          feed.focusLost();
          gamepads_->focusLost();
          // In a mission or a survival run the game pauses, as it does for the pause key.
          if (wasPlaying && settings.pauseOnFocusLoss) {
            input.pressAction(Action::Pause);
            input.releaseAction(Action::Pause);
          }
        }
        handleWindowEvent(world, event.window);
        updateCapture(input.inPlay(), feed);
      }
      if (windowKey(world, event) || clickBackIntoPlay(world, event, feed)) continue;
      // A pad in the background plays nothing (another program may be using it); plugging it
      // in or out still counts.
      const bool padDevice =
          event.type == SDL_CONTROLLERDEVICEADDED || event.type == SDL_CONTROLLERDEVICEREMOVED;
      if (!feed.handle(event) && (focused_ || padDevice)) gamepads_->handle(event);
    }
    updateCapture(input.inPlay(), feed);
    applyDisplaySettings(settings);
    // The game leaves through the device services (the quit panel, back pressed twice).
    if ((requests && requests->quit) || world.services().quitRequested) running = false;
    const Uint64 now = SDL_GetPerformanceCounter();
    const float delta = FrameClock::delta(double(now - lastFrameAt_) / double(frequency));
    lastFrameAt_ = now;
    countFrame(now, frequency);
    gamepads_->frame(delta);
    world.step(delta);
    // What this frame did (a pause, a panel, play resumed) shows in the mouse at once.
    updateCapture(input.inPlay(), feed);
    if (pendingScreenshot_) saveScreenshot();
    window_->present();
    const double spent = double(SDL_GetPerformanceCounter() - now) / double(frequency);
    const int cap = settings.frameRateFor(world.time().targetFrameRate);
    const double wait = FrameClock::waitFor(cap, spent);
    if (wait > 0) SDL_Delay(Uint32(wait * 1000));
  }
  return 0;
}

bool WindowedLoop::windowKey(World& world, const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
  switch (event.key.keysym.scancode) {
    case SDL_SCANCODE_F11: {
      window_->setFullscreen(!window_->fullscreen());
      resized();
      // Remembered as the settings' switch is, which shows it.
      PlayerSettings& settings = PlayerSettings::of(world);
      settings.fullscreen = settingFullscreen_ = window_->fullscreen();
      PlayerSettings::saved(world, PlayerSettings::kFullscreen);
      return true;
    }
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
