// Leak checking for the drawing tests: allocations the GL driver and its libraries keep for the
// life of the process are left out of the report. Read by the leak checker at start-up only.
extern "C" {

const char* __lsan_default_suppressions() {
  return "leak:libLLVM\n"
         "leak:libgallium\n"
         "leak:swrast_dri\n"
         "leak:libEGL\n"
         "leak:libGLX\n"
         "leak:libglapi\n"
         "leak:libdrm\n"
         "leak:libSDL2\n"
         "leak:libdbus\n"
         "leak:libX11\n";
}
}
