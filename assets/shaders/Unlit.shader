#shader "Trailweave/Unlit"
#queue 2000
#include "unlit_properties.glsl"
#pass
#include "unlit_pass.glsl"
