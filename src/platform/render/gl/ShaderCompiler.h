#pragma once
// Internal to the renderer and the panels: where GLSL sources become GL programs.
#include <span>
#include <string>

#include "platform/render/gl/GlState.h"

namespace tw::gl {

/// A vertex input bound to a fixed slot before its program links.
struct AttributeSlot {
  GLuint slot;
  const char* name;
};

/// The one place where shader sources are compiled and linked into a GL program: the passes of
/// every `Shader` (through the GPU cache) and the panels' own shader.
class ShaderCompiler {
 public:
  /// Compiles a vertex and a fragment source (GLSL without its version line: the context's goes
  /// in front of each) and links them, with `attributes` bound to their slots. Returns the
  /// program, or 0 when a stage does not compile or the program does not link: logged as
  /// "Cannot compile WHAT vertex: ..." (or fragment) or "Cannot link WHAT: ...", with nothing
  /// left behind.
  static GLuint Build(const std::string& vertex, const std::string& fragment, const std::string& what,
                      std::span<const AttributeSlot> attributes = {});
};

}  // namespace tw::gl
