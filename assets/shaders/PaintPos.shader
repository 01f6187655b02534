#shader "Hidden/PaintPos"
#queue 4000
// World position of each surface point by its second texture coordinate, into a float target.
// Alpha 1 marks the texels the surface covers; cleared texels keep alpha 0.
#pass
#cull off
#zwrite off
#ztest always
#include "paint_bake.glsl"
#fragment
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec3 v_Tangent;
in float v_Handedness;
out vec4 fragColor;
void main() { fragColor = vec4(v_WorldPos, 1.0); }
