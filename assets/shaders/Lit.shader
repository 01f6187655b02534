#shader "Trailweave/Lit"
#queue 2000
#include "lit_properties.glsl"
#pass
#include "lit_pass.glsl"
