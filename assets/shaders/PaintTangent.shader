#shader "Hidden/PaintTangent"
#queue 4000
// World tangent of each surface point by its second texture coordinate, encoded into 0..1.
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
  vec3 t = length(v_Tangent) > 1e-6 ? normalize(v_Tangent) : vec3(1.0, 0.0, 0.0);
  fragColor = vec4(t * 0.5 + 0.5, 1.0);
}
