#shader "Hidden/PaintBinormal"
#queue 4000
// World binormal (normal x tangent, with the tangent's handedness) of each surface point by
// its second texture coordinate, encoded into 0..1.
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
void main() {
  vec3 b = cross(v_Normal, v_Tangent) * v_Handedness;
  b = length(b) > 1e-6 ? normalize(b) : vec3(0.0, 0.0, 1.0);
  fragColor = vec4(b * 0.5 + 0.5, 1.0);
}
