#shader "Trailweave/TrunkFace"
#queue 2000
#include "lit_properties.glsl"
#property _MaskTex texture white
#property _MaskCutoff float 0.5
#pass
#cull off
// The flat face of a carvable trunk: lit like the other surfaces, and shown only where the
// mask (white: material present) says material is left.
#vertex
in vec3 a_Position;
in vec3 a_Normal;
in vec2 a_TexCoord0;
uniform mat4 tw_ObjectToWorld;
uniform mat4 tw_WorldToObject;
uniform mat4 tw_MatrixVP;
uniform vec4 _MainTex_ST;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_UV;
out vec2 v_MaskUV;
void main() {
  vec4 wp = tw_ObjectToWorld * vec4(a_Position, 1.0);
  v_WorldPos = wp.xyz;
  v_Normal = mat3(transpose(tw_WorldToObject)) * a_Normal;
  v_UV = a_TexCoord0 * _MainTex_ST.xy + _MainTex_ST.zw;
  v_MaskUV = a_TexCoord0;
  gl_Position = tw_MatrixVP * wp;
}
#fragment
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec2 v_MaskUV;
uniform sampler2D _MainTex;
uniform sampler2D _MaskTex;
uniform float _MaskCutoff;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform vec3 tw_LightDir;
uniform vec4 tw_LightColor;
uniform vec4 tw_Ambient;
out vec4 fragColor;
void main() {
  if (texture(_MaskTex, v_MaskUV).r < _MaskCutoff) discard;
  vec4 albedo = texture(_MainTex, v_UV) * _Color;
  vec3 n = normalize(v_Normal);
  if (!gl_FrontFacing) n = -n;
  float ndl = max(dot(n, tw_LightDir), 0.0);
  vec3 col = albedo.rgb * (tw_Ambient.rgb + tw_LightColor.rgb * ndl) + _EmissionColor.rgb;
  fragColor = vec4(col, albedo.a);
}
