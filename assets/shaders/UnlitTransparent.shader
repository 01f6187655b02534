#shader "Trailweave/Unlit Transparent"
#queue 3000
#include "unlit_properties.glsl"
// Trails switch depth writes on for parts of a run.
#property _ZWrite2 float 0
#pass
#blend alpha
#cull off
#zwrite [_ZWrite2]
#include "unlit_pass.glsl"
