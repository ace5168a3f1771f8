/*
 * Opens an SDL window with a GL context and ties the video subsystem's lifetime to it. open()
 * takes the steps in a fixed order (subsystem, GL attributes, window, context) and on failure
 * undoes those already done before returning null. The destructor walks the same chain backwards,
 * so a RenderWindow that exists holds a working window and context.
 */
#include "platform/engine/render/RenderWindow.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <string>

#include "platform/engine/core/Log.h"

namespace outpost {

namespace {

// Mesa loads its driver with the first context and unloads it with the last window, before the
// program ends. A leak checker at exit then sees the driver's own allocations as coming from an
// unknown module and cannot tell them from ours; loaded to the end, they carry its name.
void keepGraphicsDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        // A null name becomes an empty string, which contains none of the parts and is passed
        // over.
        const std::string path = info->dlpi_name ? info->dlpi_name : "";
        for (const char* part : {"/dri/", "mesa", "libLLVM", "libglapi", "libgallium"})
          if (path.find(part) != std::string::npos) {
            // RTLD_NOLOAD finds a library that is already in memory without loading another, and
            // RTLD_NODELETE pins it there, so the returned handle need not be kept.
            dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            break;
          }
        // Zero tells dl_iterate_phdr to go on to the next library.
        return 0;
      },
      nullptr);
}

}  // namespace

std::unique_ptr<RenderWindow> RenderWindow::open(const WindowSettings& settings) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::error(std::string("render: no video driver (") + SDL_GetError() +
               "); without a display set SDL_VIDEODRIVER=offscreen");
    return nullptr;
  }
  // SDL reads the GL attributes when it creates a window, so they have to be set before
  // SDL_CreateWindow.
  GlContext::requestAttributes(settings.api);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(1, settings.width), std::max(1, settings.height), flags);
  if (!window) {
    log::error(std::string("render: could not open a window (") + SDL_GetCurrentVideoDriver() +
               " driver): " + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  auto context = GlContext::create(window, settings.api);
  if (!context) {
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  keepGraphicsDriverLoaded();
  log::info("render: " + context->description() + " (" + SDL_GetCurrentVideoDriver() +
            " video driver)");
  std::unique_ptr<RenderWindow> result(new RenderWindow(window, std::move(context)));
  result->setVsync(settings.vsync);
  return result;
}

RenderWindow::RenderWindow(SDL_Window* window, std::unique_ptr<GlContext> context)
    : window_(window), context_(std::move(context)) {}

RenderWindow::~RenderWindow() {
  // The context goes before the window it was made for, and the video subsystem last.
  context_.reset();
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

PixelSize RenderWindow::drawableSize() const {
  PixelSize size;
  SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
  return size;
}

void RenderWindow::setFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    log::warning(std::string("render: fullscreen switch refused: ") + SDL_GetError());
}

bool RenderWindow::fullscreen() const {
  // SDL's desktop flag includes the plain fullscreen bit, so a non-zero result covers both kinds.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool RenderWindow::setVsync(bool on) {
  if (!on) return SDL_GL_SetSwapInterval(0) == 0;
  // An interval of -1 asks for adaptive vsync; a driver without it refuses, and 1 is tried next.
  if (SDL_GL_SetSwapInterval(-1) == 0) return true;
  return SDL_GL_SetSwapInterval(1) == 0;
}

void RenderWindow::setTitle(const std::string& title) {
  SDL_SetWindowTitle(window_, title.c_str());
}

void RenderWindow::present() {
  SDL_GL_SwapWindow(window_);
}

}  // namespace outpost
