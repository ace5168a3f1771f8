// Which shading language our shaders are compiled as: desktop GL 3.3 core or OpenGL ES 3.0.
#pragma once

#include <string_view>

namespace outpost {

enum class GlslDialect { Core330, Es300 };

// Every shader source starts with this, so the bodies stay the same for both dialects.
inline std::string_view glslHeader(GlslDialect dialect) {
  switch (dialect) {
    case GlslDialect::Core330:
      return "#version 330 core\n";
    case GlslDialect::Es300:
      return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  }
  return "#version 330 core\n";
}

}  // namespace outpost
