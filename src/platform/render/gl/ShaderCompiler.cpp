/*
 * Turns a vertex and a fragment source into one linked GL program. Build sends each source through
 * CompileStage, joins the two stages and returns an id that the caller then owns, or 0 once the
 * reason is logged. Each failing path deletes the GL objects made before it. A GL context must be
 * current.
 */
#include "platform/render/gl/ShaderCompiler.h"

#include "platform/base/Log.h"

namespace tw::gl {

namespace {

/// The compiled stage, or 0 with the compiler's message in `log`.
GLuint CompileStage(GLenum stage, const std::string& source, const std::string& what, std::string& log) {
  GLuint s = glCreateShader(stage);
  // One string: the compiler's messages number the lines of the whole text.
  const std::string full = std::string(VersionLine()) + source;
  // Points into `full`, which must live until glShaderSource has copied the text.
  const char* text = full.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[4096] = {};
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    log = what + (stage == GL_VERTEX_SHADER ? " vertex: " : " fragment: ") + buf;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint ShaderCompiler::Build(const std::string& vertex, const std::string& fragment, const std::string& what,
                             std::span<const AttributeSlot> attributes) {
  std::string log;
  GLuint vs = CompileStage(GL_VERTEX_SHADER, vertex, what, log);
  // Skipped when the vertex stage failed, so `log` holds one message and `vs` is the only shader
  // that can be left to delete.
  GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, fragment, what, log) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    Log::Error("Cannot compile " + log);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Slot bindings take effect at link time, so they must come before glLinkProgram.
  for (const AttributeSlot& a : attributes) glBindAttribLocation(program, a.slot, a.name);
  glLinkProgram(program);
  // Flagged for deletion: they go with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[4096] = {};
    glGetProgramInfoLog(program, sizeof buf, nullptr, buf);
    Log::Error("Cannot link " + what + ": " + buf);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace tw::gl
