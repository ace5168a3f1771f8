// Owns one OpenGL object name and deletes it when dropped, so GPU resources follow C++ lifetimes.
#pragma once

#include <epoxy/gl.h>

#include <utility>

namespace outpost {

// Used as a template argument, so the owner of a buffer and the owner of a texture are different
// types that cannot be mixed up, and the GL calls are picked at compile time.
enum class GlKind { Buffer, VertexArray, Texture, Framebuffer, Renderbuffer, Program, Shader };

// The context that created the object must be current when it is destroyed.
template <GlKind Kind>
class GlObject {
 public:
  GlObject() = default;
  // Takes over an existing name, which must then not be deleted elsewhere; explicit, so a bare
  // number does not turn into an owner by accident.
  explicit GlObject(GLuint id) : id_(id) {}
  GlObject(const GlObject&) = delete;
  GlObject& operator=(const GlObject&) = delete;
  // The source is left holding 0, so just one of the two deletes the name.
  GlObject(GlObject&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  GlObject& operator=(GlObject&& other) noexcept {
    // Without this test a self-move would delete the name and leave the object empty.
    if (this != &other) {
      release();
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  ~GlObject() { release(); }

  // No branch covers Shader, so that kind comes back empty: glCreateShader needs a stage, and its
  // result goes through the constructor above.
  static GlObject create() {
    GLuint id = 0;
    if constexpr (Kind == GlKind::Buffer) glGenBuffers(1, &id);
    if constexpr (Kind == GlKind::VertexArray) glGenVertexArrays(1, &id);
    if constexpr (Kind == GlKind::Texture) glGenTextures(1, &id);
    if constexpr (Kind == GlKind::Framebuffer) glGenFramebuffers(1, &id);
    if constexpr (Kind == GlKind::Renderbuffer) glGenRenderbuffers(1, &id);
    if constexpr (Kind == GlKind::Program) id = glCreateProgram();
    return GlObject(id);
  }

  GLuint id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 private:
  void release() {
    // Empty and moved-from objects make no GL call, so they can be dropped with no context
    // current.
    if (id_ == 0) return;
    if constexpr (Kind == GlKind::Buffer) glDeleteBuffers(1, &id_);
    if constexpr (Kind == GlKind::VertexArray) glDeleteVertexArrays(1, &id_);
    if constexpr (Kind == GlKind::Texture) glDeleteTextures(1, &id_);
    if constexpr (Kind == GlKind::Framebuffer) glDeleteFramebuffers(1, &id_);
    if constexpr (Kind == GlKind::Renderbuffer) glDeleteRenderbuffers(1, &id_);
    if constexpr (Kind == GlKind::Program) glDeleteProgram(id_);
    if constexpr (Kind == GlKind::Shader) glDeleteShader(id_);
    id_ = 0;
  }

  GLuint id_ = 0;
};

using GlBuffer = GlObject<GlKind::Buffer>;
using GlVertexArray = GlObject<GlKind::VertexArray>;
using GlTextureName = GlObject<GlKind::Texture>;
using GlFramebuffer = GlObject<GlKind::Framebuffer>;
using GlRenderbuffer = GlObject<GlKind::Renderbuffer>;
using GlProgram = GlObject<GlKind::Program>;
using GlShader = GlObject<GlKind::Shader>;

}  // namespace outpost
