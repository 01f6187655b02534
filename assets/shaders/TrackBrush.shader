#shader "Trailweave/TrackBrush"
#queue 4000
// Stamps a track graphic into a displacement canvas. The graphic's red channel is its height
// (0.5 none, darker deeper) and its alpha its coverage. _Rotation turns the stamp about its
// centre (degrees), _Height scales its depth (0.5 as drawn, 1 twice as deep, 0 flat) and
// _Opacity how strongly it covers what the canvas holds.
#property _MainTex texture white
#property _Rotation float 0
#property _Opacity float 1
#property _Height float 0.5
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
uniform float _Rotation;
uniform float _Opacity;
uniform float _Height;
out vec4 fragColor;
void main() {
  float a = radians(_Rotation);
  vec2 d = v_UV - 0.5;
  vec2 uv = vec2(cos(a) * d.x - sin(a) * d.y, sin(a) * d.x + cos(a) * d.y) + 0.5;
  if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) discard;
  vec4 g = texture(_MainTex, uv);
  float value = 0.5 + (g.r - 0.5) * _Height * 2.0;
  fragColor = vec4(value, value, value, clamp(g.a * _Opacity, 0.0, 1.0));
}
