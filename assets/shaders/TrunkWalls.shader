#shader "Trailweave/TrunkWalls"
#queue 2000
#include "lit_properties.glsl"
#pass
#cull off
#include "lit_pass.glsl"
