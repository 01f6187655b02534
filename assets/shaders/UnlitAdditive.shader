#shader "Trailweave/Unlit Additive"
#queue 3000
#include "unlit_properties.glsl"
#property _ZWrite2 float 0
#pass
#blend additive
#cull off
#zwrite [_ZWrite2]
#include "unlit_pass.glsl"
