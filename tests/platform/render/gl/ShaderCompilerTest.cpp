// The one shader compiler: what it builds, and what it logs and leaves when a source is bad.
#include "platform/render/gl/ShaderCompiler.h"

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/render/gl/GlTestWindow.h"

namespace tw::test {
namespace {

// Feeds small vertex and fragment sources to the shader compiler and checks the program it returns
// and the errors it logs. These two are the valid stages, and the failing cases replace one of
// them at a time. A window is opened first because compiling needs a GL context.
const char* kVertex = "in vec3 a_Position;\nvoid main() { gl_Position = vec4(a_Position, 1.0); }\n";
const char* kFragment = "out vec4 c;\nvoid main() { c = vec4(1.0); }\n";

TEST_F(GlTest, TheShaderCompilerLinksBothStagesWithTheirInputsInTheirSlots) {
  OpenWindow(8, 8);
  LogCapture log;
  // Slot 3 is used because a linker left to itself would usually give a lone input slot 0, so 3
  // shows that the request was followed.
  const gl::AttributeSlot slots[] = {{3, "a_Position"}};
  GLuint program = gl::ShaderCompiler::Build(kVertex, kFragment, "test", slots);
  ASSERT_NE(program, 0u);
  EXPECT_EQ(glGetAttribLocation(program, "a_Position"), 3);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  glDeleteProgram(program);
}

TEST_F(GlTest, TheShaderCompilerLogsWhichStageOrTheLinkFailedAndGivesNoProgram) {
  OpenWindow(8, 8);
  struct Case {
    const char* vertex;
    const char* fragment;
    const char* logged;
  };
  const Case cases[] = {
      {"void main() { gl_Position = undefinedThing; }\n", kFragment, "Cannot compile test vertex: "},
      {kVertex, "out vec4 c;\nvoid main() { c = undefinedThing; }\n", "Cannot compile test fragment: "},
      // Both stages compile, but the fragment stage has no main.
      {kVertex, "out vec4 c;\nvoid paint() { c = vec4(1.0); }\n", "Cannot link test: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    // A new capture for each case keeps the count at exactly one error, free of those from earlier
    // cases.
    LogCapture log;
    EXPECT_EQ(gl::ShaderCompiler::Build(c.vertex, c.fragment, "test"), 0u);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    // rfind with position 0 matches only at the start, so the message must begin with this text;
    // whatever the driver adds after it is left open.
    EXPECT_EQ(log.Texts(LogLevel::Error)[0].rfind(c.logged, 0), 0u) << log.Texts(LogLevel::Error)[0];
  }
}

}  // namespace
}  // namespace tw::test
