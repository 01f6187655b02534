#shader "Trailweave/Dig Surface"
#queue 2000
#include "lit_properties.glsl"
#property _SplatColor1 color 1 1 1 0
#property _SplatColor2 color 1 1 1 0
#property _SplatStrength float 0.55
#pass
// The merged road surface under the trunk faces: lit like the other surfaces, and tinted by
// the characters' colours where their trails uncover it. The first character's colour lies
// on its resting side (-x), the second's on the right, blended across the middle. A splat
// colour's alpha scales its tint (0: none).
#vertex
in vec3 a_Position;
in vec3 a_Normal;
in vec2 a_TexCoord0;
in vec4 a_Color;
uniform mat4 tw_ObjectToWorld;
uniform mat4 tw_WorldToObject;
uniform mat4 tw_MatrixVP;
uniform vec4 _MainTex_ST;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
void main() {
  vec4 wp = tw_ObjectToWorld * vec4(a_Position, 1.0);
  v_WorldPos = wp.xyz;
  v_Normal = mat3(transpose(tw_WorldToObject)) * a_Normal;
  v_UV = a_TexCoord0 * _MainTex_ST.xy + _MainTex_ST.zw;
  v_Color = a_Color;
  gl_Position = tw_MatrixVP * wp;
}
#fragment
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform float _Glossiness;
uniform vec4 _HeightFogColor;
uniform float _HeightFogStart;
uniform float _HeightFogEnd;
uniform vec4 _SplatColor1;
uniform vec4 _SplatColor2;
uniform float _SplatStrength;
uniform vec3 tw_LightDir;
uniform vec4 tw_LightColor;
uniform vec4 tw_Ambient;
uniform vec3 tw_CameraPos;
out vec4 fragColor;
void main() {
  vec4 albedo = texture(_MainTex, v_UV) * _Color * v_Color;
  vec4 splat = mix(_SplatColor1, _SplatColor2, smoothstep(-1.5, 1.5, v_WorldPos.x));
  albedo.rgb = mix(albedo.rgb, splat.rgb, clamp(splat.a * _SplatStrength, 0.0, 1.0));
  vec3 n = normalize(v_Normal);
  if (!gl_FrontFacing) n = -n;
  float ndl = max(dot(n, tw_LightDir), 0.0);
  vec3 v = normalize(tw_CameraPos - v_WorldPos);
  vec3 h = normalize(tw_LightDir + v);
  float shininess = exp2(1.0 + 10.0 * _Glossiness);
  float specular = pow(max(dot(n, h), 0.0), shininess) * _Glossiness * ndl;
  vec3 col = albedo.rgb * (tw_Ambient.rgb + tw_LightColor.rgb * ndl) + tw_LightColor.rgb * (specular * 0.5) + _EmissionColor.rgb;
  float span = max(_HeightFogStart - _HeightFogEnd, 1e-4);
  float fog = clamp((_HeightFogStart - v_WorldPos.y) / span, 0.0, 1.0) * _HeightFogColor.a;
  col = mix(col, _HeightFogColor.rgb, fog);
  fragColor = vec4(col, albedo.a);
}
