#shader "Standard"
#queue 2000
// The lit surface under the name tools and generated objects ask for by default.
#include "lit_properties.glsl"
#pass
#include "lit_pass.glsl"
