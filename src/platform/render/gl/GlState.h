#pragma once
// Internal to the renderer: the only place (with the window backend) that sees GL.
#include <epoxy/gl.h>

#include <cstdint>

namespace tw::gl {

/// Whether a GL context is current, and which one: GL names made under an older context are
/// never deleted under a newer one.
struct ContextState {
  bool alive = false;
  uint64_t generation = 0;
  bool es = false;  ///< OpenGL ES context (version line "300 es")
};
ContextState& Context();

/// The version line put in front of every shader source for the context in use.
const char* VersionLine();

/// Logs GL errors raised since the last call, with where they were seen.
void CheckErrors(const char* where);

}  // namespace tw::gl
