#shader "Trailweave/TrackSurface"
#queue 2000
// A lit surface pushed along its normal by its displacement canvas "_DispTex": 0.5 grey leaves
// it in place, darker presses it in, lighter raises it, by up to _Displacement world units at
// black or white. The canvas is read in the vertex stage (vertex texture fetch) to move the
// mesh, and again per pixel to bend the shading normal, so tracks show even on a coarse mesh;
// pressed parts take _TrackColor.
#property _Color color 1 1 1 1
#property _MainTex texture white
#property _MainTex_ST vector 1 1 0 0
#property _DispTex texture white
#property _Displacement float 0.3
#property _TrackColor color 0.55 0.45 0.4 1
#property _Glossiness float 0.2
#pass
#vertex
in vec3 a_Position;
in vec3 a_Normal;
in vec2 a_TexCoord0;
in vec4 a_Color;
uniform mat4 tw_ObjectToWorld;
uniform mat4 tw_WorldToObject;
uniform mat4 tw_MatrixVP;
uniform vec4 _MainTex_ST;
uniform sampler2D _DispTex;
uniform float _Displacement;
out vec3 v_WorldPos;
out vec3 v_BasePos;
out vec3 v_Normal;
out vec2 v_UV;
out vec2 v_DispUV;
out vec4 v_Color;
void main() {
  float h = textureLod(_DispTex, a_TexCoord0, 0.0).r - 0.5;
  vec3 n = normalize(a_Normal);
  vec4 base = tw_ObjectToWorld * vec4(a_Position, 1.0);
  vec4 wp = tw_ObjectToWorld * vec4(a_Position + n * (h * 2.0 * _Displacement), 1.0);
  v_WorldPos = wp.xyz;
  v_BasePos = base.xyz;
  v_Normal = mat3(transpose(tw_WorldToObject)) * a_Normal;
  v_UV = a_TexCoord0 * _MainTex_ST.xy + _MainTex_ST.zw;
  v_DispUV = a_TexCoord0;
  v_Color = a_Color;
  gl_Position = tw_MatrixVP * wp;
}
#fragment
in vec3 v_WorldPos;
in vec3 v_BasePos;
in vec3 v_Normal;
in vec2 v_UV;
in vec2 v_DispUV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform sampler2D _DispTex;
uniform float _Displacement;
uniform vec4 _Color;
uniform vec4 _TrackColor;
uniform float _Glossiness;
uniform vec3 tw_LightDir;
uniform vec4 tw_LightColor;
uniform vec4 tw_Ambient;
uniform vec3 tw_CameraPos;
out vec4 fragColor;
void main() {
  vec3 n = normalize(v_Normal);
  if (!gl_FrontFacing) n = -n;
  // Height gradient over the canvas (central differences), carried to the screen and from
  // there onto the surface (bump mapping from screen derivatives).
  vec2 ts = 1.0 / vec2(textureSize(_DispTex, 0));
  float s = 2.0 * _Displacement;
  float h = texture(_DispTex, v_DispUV).r;
  float hu = (texture(_DispTex, v_DispUV + vec2(ts.x, 0.0)).r - texture(_DispTex, v_DispUV - vec2(ts.x, 0.0)).r) * s / (2.0 * ts.x);
  float hv = (texture(_DispTex, v_DispUV + vec2(0.0, ts.y)).r - texture(_DispTex, v_DispUV - vec2(0.0, ts.y)).r) * s / (2.0 * ts.y);
  vec2 duvx = dFdx(v_DispUV), duvy = dFdy(v_DispUV);
  float dbs = hu * duvx.x + hv * duvx.y;
  float dbt = hu * duvy.x + hv * duvy.y;
  vec3 sx = dFdx(v_BasePos), sy = dFdy(v_BasePos);
  vec3 r1 = cross(sy, n), r2 = cross(n, sx);
  float det = dot(sx, r1);
  if (abs(det) > 1e-12) n = normalize(abs(det) * n - sign(det) * (dbs * r1 + dbt * r2));
  float pressed = clamp((0.5 - h) * 2.0, 0.0, 1.0);
  vec4 albedo = texture(_MainTex, v_UV) * _Color * v_Color;
  albedo.rgb *= mix(vec3(1.0), _TrackColor.rgb, pressed);
  float ndl = max(dot(n, tw_LightDir), 0.0);
  vec3 v = normalize(tw_CameraPos - v_WorldPos);
  vec3 hh = normalize(tw_LightDir + v);
  float shininess = exp2(1.0 + 10.0 * _Glossiness);
  float specular = pow(max(dot(n, hh), 0.0), shininess) * _Glossiness * ndl;
  vec3 col = albedo.rgb * (tw_Ambient.rgb + tw_LightColor.rgb * ndl) + tw_LightColor.rgb * (specular * 0.5);
  fragColor = vec4(col, albedo.a);
}
