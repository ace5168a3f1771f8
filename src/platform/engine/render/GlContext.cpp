/*
 * Sets up an SDL GL context for the chosen API and refuses one that the driver made differently.
 * The order is requestAttributes, then the window, then create, which makes the new context
 * current before asking epoxy what it is. Once the checks pass, the object owns the context and
 * deletes it at the end, while the window stays the caller's and is kept as a plain pointer for
 * makeCurrent.
 */
#include "platform/engine/render/GlContext.h"

#include <epoxy/gl.h>

#include <string>

#include "platform/engine/core/Log.h"

namespace outpost {

namespace {
const char* apiName(GlApi api) {
  return api == GlApi::Es30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}

// glGetString returns null on error, and building a string from null is undefined, so "?" stands
// in.
std::string glString(GLenum name) {
  const GLubyte* s = glGetString(name);
  return s ? reinterpret_cast<const char*>(s) : "?";
}
}  // namespace

void GlContext::requestAttributes(GlApi api) {
  if (api == GlApi::Es30) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // SDL keeps attributes between calls, so the flags are cleared here in case the desktop branch
    // set them earlier.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

std::unique_ptr<GlContext> GlContext::create(SDL_Window* window, GlApi api) {
  if (!window) {
    log::error("render: cannot create a GL context without a window");
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    log::error(std::string("render: the video driver could not create an ") + apiName(api) +
               " context: " + SDL_GetError());
    return nullptr;
  }
  if (SDL_GL_MakeCurrent(window, context) != 0) {
    log::error(std::string("render: could not make the GL context current: ") + SDL_GetError());
    // No GlContext owns the handle yet, so the failure paths have to delete it themselves.
    SDL_GL_DeleteContext(context);
    return nullptr;
  }
  // The driver may hand out a different API than asked for; our shaders need the one we chose.
  const bool desktop = epoxy_is_desktop_gl();
  // epoxy gives major * 10 + minor: ES 3.2 is 32 and passes the minimum of 30, while desktop 3.2
  // fails the minimum of 33.
  const int version = epoxy_gl_version();
  const bool fits = api == GlApi::Es30 ? (!desktop && version >= 30) : (desktop && version >= 33);
  if (!fits) {
    log::error(std::string("render: asked for ") + apiName(api) + " but the driver gave " +
               (desktop ? "desktop GL " : "GL ES ") + std::to_string(version / 10) + "." +
               std::to_string(version % 10));
    SDL_GL_DeleteContext(context);
    return nullptr;
  }
  return std::unique_ptr<GlContext>(new GlContext(window, context, api));
}

GlContext::GlContext(SDL_Window* window, SDL_GLContext context, GlApi api)
    : window_(window), context_(context), api_(api) {
  // These queries need a current context, which create() has seen to before it constructs the
  // object.
  description_ = glString(GL_VENDOR) + " / " + glString(GL_RENDERER) + " / " + glString(GL_VERSION);
}

GlContext::~GlContext() {
  SDL_GL_DeleteContext(context_);
}

bool GlContext::makeCurrent() {
  if (SDL_GL_MakeCurrent(window_, context_) != 0) {
    log::error(std::string("render: could not make the GL context current: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace outpost
