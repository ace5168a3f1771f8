// An OpenGL context for an SDL window, with function loading through epoxy.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/engine/render/GlslDialect.h"

namespace outpost {

// Which API to ask the driver for. Desktop builds use Core33; Android uses Es30.
enum class GlApi { Core33, Es30 };

class GlContext {
 public:
  // Sets the SDL attributes for `api`; call before the window is created, since some video
  // drivers choose the window's pixel format from them.
  static void requestAttributes(GlApi api);
  // Null, with one error line in the log saying why, when the driver cannot make the context.
  static std::unique_ptr<GlContext> create(SDL_Window* window, GlApi api);

  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;
  ~GlContext();

  bool makeCurrent();
  GlApi api() const { return api_; }
  GlslDialect dialect() const {
    return api_ == GlApi::Es30 ? GlslDialect::Es300 : GlslDialect::Core330;
  }
  // "vendor / renderer / version" as the driver reports it, for the log and bug reports.
  const std::string& description() const { return description_; }

 private:
  GlContext(SDL_Window* window, SDL_GLContext context, GlApi api);

  SDL_Window* window_;
  SDL_GLContext context_;
  GlApi api_;
  std::string description_;
};

}  // namespace outpost
