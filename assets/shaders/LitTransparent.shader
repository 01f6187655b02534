#shader "Trailweave/Lit Transparent"
#queue 3000
#include "lit_properties.glsl"
#pass
#blend alpha
#zwrite off
#include "lit_pass.glsl"
