#shader "Paint/Lit"
#queue 2000
#include "lit_properties.glsl"
#property _SplatTex texture black
#property _SplatColor1 color 1 0.25 0.1 1
#property _SplatColor2 color 0.1 0.45 1 1
#property _SplatTexSize vector 256 256 0 0
// The lit surface with two paint layers over it: channel 0 of the splat map (by the second
// texture coordinates) in _SplatColor1, channel 1 in _SplatColor2 on top. Channels 2 and 3
// darken the surface a little, so they show where they were painted.
#pass
#vertex
in vec3 a_Position;
in vec3 a_Normal;
in vec2 a_TexCoord0;
in vec2 a_TexCoord1;
in vec4 a_Color;
uniform mat4 tw_ObjectToWorld;
uniform mat4 tw_WorldToObject;
uniform mat4 tw_MatrixVP;
uniform vec4 _MainTex_ST;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_UV;
out vec2 v_UV2;
out vec4 v_Color;
void main() {
  vec4 wp = tw_ObjectToWorld * vec4(a_Position, 1.0);
  v_WorldPos = wp.xyz;
  v_Normal = mat3(transpose(tw_WorldToObject)) * a_Normal;
  v_UV = a_TexCoord0 * _MainTex_ST.xy + _MainTex_ST.zw;
  v_UV2 = a_TexCoord1;
  v_Color = a_Color;
  gl_Position = tw_MatrixVP * wp;
}
#fragment
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec2 v_UV2;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform sampler2D _SplatTex;
uniform vec4 _Color;
uniform vec4 _SplatColor1;
uniform vec4 _SplatColor2;
uniform vec4 _EmissionColor;
uniform float _Glossiness;
uniform vec4 _HeightFogColor;
uniform float _HeightFogStart;
uniform float _HeightFogEnd;
uniform vec3 tw_LightDir;
uniform vec4 tw_LightColor;
uniform vec4 tw_Ambient;
uniform vec3 tw_CameraPos;
out vec4 fragColor;
void main() {
  vec4 albedo = texture(_MainTex, v_UV) * _Color * v_Color;
  vec4 splat = texture(_SplatTex, v_UV2);
  albedo.rgb = mix(albedo.rgb, _SplatColor1.rgb, clamp(splat.r, 0.0, 1.0));
  albedo.rgb = mix(albedo.rgb, _SplatColor2.rgb, clamp(splat.g, 0.0, 1.0));
  albedo.rgb *= 1.0 - 0.35 * clamp(max(splat.b, splat.a), 0.0, 1.0);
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
