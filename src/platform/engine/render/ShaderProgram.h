// A linked vertex + fragment shader pair with its uniforms looked up by name.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/GlObject.h"
#include "platform/engine/render/GlslDialect.h"

namespace outpost {

class ShaderProgram {
 public:
  // Sources are bodies without a #version line; the dialect's header is put in front. Throws
  // std::runtime_error with the driver's message if compiling or linking fails: our shaders are
  // part of the program, so a failure is a bug, not a condition to carry on from.
  ShaderProgram(std::string_view name, GlslDialect dialect, std::string_view vertexBody,
                std::string_view fragmentBody);

  void use() const { glUseProgram(program_.id()); }
  GLuint id() const { return program_.id(); }

  // Setting a uniform the driver optimised away is a harmless no-op.
  void set(const char* uniform, int value);
  void set(const char* uniform, float value);
  void set(const char* uniform, Vec2 value);
  void set(const char* uniform, Vec3 value);
  void set(const char* uniform, Color value);
  void set(const char* uniform, const Mat4& value);
  void setVec4(const char* uniform, float x, float y, float z, float w);
  void setMat3(const char* uniform, const float* columnMajor9);

 private:
  GLint location(const char* uniform);

  std::string name_;
  GlProgram program_;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace outpost
