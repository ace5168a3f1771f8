/*
 * Builds a GL program from two shader bodies and sends uniform values to it. The constructor
 * compiles both stages, links them and throws with the driver's log if a step fails. Every setter
 * then finds its uniform through one cache of locations. The setters write to whichever program is
 * current, so use() must come before them.
 */
#include "platform/engine/render/ShaderProgram.h"

#include <stdexcept>
#include <vector>

namespace outpost {

namespace {
std::string infoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The length GL reports counts the closing null, so 1 means an empty log just as 0 does.
  if (length <= 1) return "(no message)";
  std::vector<char> text(std::size_t(length), '\0');
  if (program)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return std::string(text.data());
}

GlShader compile(std::string_view name, GLenum stage, GlslDialect dialect, std::string_view body) {
  GlShader shader(glCreateShader(stage));
  std::string source(glslHeader(dialect));
  // Header and body are joined into one string because GL is given no length below and reads up to
  // the null, which a string_view need not have.
  source.append(body);
  const char* text = source.c_str();
  glShaderSource(shader.id(), 1, &text, nullptr);
  glCompileShader(shader.id());
  GLint ok = 0;
  glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &ok);
  if (!ok)
    throw std::runtime_error("render: " + std::string(name) +
                             (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader does not compile: " + infoLog(shader.id(), false));
  return shader;
}
}  // namespace

ShaderProgram::ShaderProgram(std::string_view name, GlslDialect dialect,
                             std::string_view vertexBody, std::string_view fragmentBody)
    : name_(name), program_(GlProgram::create()) {
  GlShader vertex = compile(name, GL_VERTEX_SHADER, dialect, vertexBody);
  GlShader fragment = compile(name, GL_FRAGMENT_SHADER, dialect, fragmentBody);
  glAttachShader(program_.id(), vertex.id());
  glAttachShader(program_.id(), fragment.id());
  glLinkProgram(program_.id());
  GLint ok = 0;
  glGetProgramiv(program_.id(), GL_LINK_STATUS, &ok);
  // Detached before the link check, so neither outcome leaves the shaders attached; the linked
  // program no longer needs them.
  glDetachShader(program_.id(), vertex.id());
  glDetachShader(program_.id(), fragment.id());
  if (!ok)
    throw std::runtime_error("render: " + name_ +
                             " shader does not link: " + infoLog(program_.id(), true));
}

// Asks the driver once per name. A missing uniform's -1 is cached too, and glUniform calls ignore
// that location. Cached values stay valid because the program is linked only once, in the
// constructor.
GLint ShaderProgram::location(const char* uniform) {
  auto found = locations_.find(uniform);
  if (found != locations_.end()) return found->second;
  GLint where = glGetUniformLocation(program_.id(), uniform);
  locations_.emplace(uniform, where);
  return where;
}

void ShaderProgram::set(const char* uniform, int value) {
  glUniform1i(location(uniform), value);
}
void ShaderProgram::set(const char* uniform, float value) {
  glUniform1f(location(uniform), value);
}
void ShaderProgram::set(const char* uniform, Vec2 v) {
  glUniform2f(location(uniform), v.x, v.y);
}
void ShaderProgram::set(const char* uniform, Vec3 v) {
  glUniform3f(location(uniform), v.x, v.y, v.z);
}
void ShaderProgram::set(const char* uniform, Color c) {
  glUniform4f(location(uniform), c.r, c.g, c.b, c.a);
}
void ShaderProgram::setVec4(const char* uniform, float x, float y, float z, float w) {
  glUniform4f(location(uniform), x, y, z, w);
}
void ShaderProgram::set(const char* uniform, const Mat4& m) {
  // GL_FALSE means no transposing: the 16 floats are read column by column.
  glUniformMatrix4fv(location(uniform), 1, GL_FALSE, m.m);
}
void ShaderProgram::setMat3(const char* uniform, const float* m) {
  glUniformMatrix3fv(location(uniform), 1, GL_FALSE, m);
}

}  // namespace outpost
