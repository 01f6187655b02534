#shader "Trailweave/TrackRepair"
#queue 4000
// Pulls a displacement canvas back toward the repair texture drawn over it: each draw covers
// the canvas with the texture at _RepairStrength (0 changes nothing, 1 restores it at once).
#property _MainTex texture white
#property _RepairStrength float 0.05
#pass
#blend alpha
#cull off
#zwrite off
#ztest always
#vertex
in vec3 a_Position;
in vec2 a_TexCoord0;
uniform mat4 tw_ObjectToWorld;
uniform mat4 tw_MatrixVP;
out vec2 v_UV;
void main() {
  v_UV = a_TexCoord0;
  gl_Position = tw_MatrixVP * (tw_ObjectToWorld * vec4(a_Position, 1.0));
}
#fragment
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform float _RepairStrength;
out vec4 fragColor;
void main() {
  fragColor = vec4(texture(_MainTex, v_UV).rgb, clamp(_RepairStrength, 0.0, 1.0));
}
