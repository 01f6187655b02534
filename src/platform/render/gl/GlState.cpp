/*
 * Holds the one context record that the GL code shares, and picks the shader version line from it.
 */
#include "platform/render/gl/GlState.h"

#include <string>

#include "platform/base/Log.h"

namespace tw::gl {

ContextState& Context() {
  static ContextState s;
  return s;
}

const char* VersionLine() {
  return Context().es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

void CheckErrors(const char* where) {
  if (!Context().alive) return;
  // The bound ends the loop even if glGetError keeps returning errors.
  for (int i = 0; i < 8; ++i) {
    GLenum e = glGetError();
    if (e == GL_NO_ERROR) return;
    Log::Error(std::string("GL error 0x") + std::to_string(e) + " at " + where);
  }
}

}  // namespace tw::gl
