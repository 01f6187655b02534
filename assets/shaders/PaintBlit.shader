#shader "Hidden/PaintBlit"
#queue 4000
#property _MainTex texture white
#property _LastSplatTex texture black
#property _WorldPosTex texture black
#property _WorldTangentTex texture black
#property _WorldBinormalTex texture black
#property _SplatTexSize vector 256 256 0 0
#property _TotalSplats int 0
// Pass 0 projects up to 10 splats (the atlas is _MainTex) into the splat map over the last one,
// pass 1 copies _MainTex, pass 2 spreads the baked world positions one texel into the empty
// texels around each chart.
#pass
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
uniform sampler2D _LastSplatTex;
uniform sampler2D _WorldPosTex;
uniform sampler2D _WorldTangentTex;
uniform sampler2D _WorldBinormalTex;
uniform vec4 _SplatTexSize;
uniform mat4 _SplatMatrix[10];
uniform vec4 _SplatScaleBias[10];
uniform vec4 _SplatChannelMask[10];
uniform int _TotalSplats;
out vec4 fragColor;
ivec2 TexelOf(sampler2D tex, vec2 uv) {
  ivec2 size = textureSize(tex, 0);
  return clamp(ivec2(uv * vec2(size)), ivec2(0), size - 1);
}
void main() {
  vec4 col = texture(_LastSplatTex, v_UV);
  vec4 wp = texelFetch(_WorldPosTex, TexelOf(_WorldPosTex, v_UV), 0);
  if (wp.a <= 0.0) {  // no surface here
    fragColor = col;
    return;
  }
  ivec2 frameTexel = TexelOf(_WorldTangentTex, v_UV);
  vec3 t = texelFetch(_WorldTangentTex, frameTexel, 0).xyz * 2.0 - 1.0;
  vec3 b = texelFetch(_WorldBinormalTex, frameTexel, 0).xyz * 2.0 - 1.0;
  vec3 n = cross(t, b);
  for (int i = 0; i < 10; ++i) {
    if (i >= _TotalSplats) break;
    vec3 p = (_SplatMatrix[i] * vec4(wp.xyz, 1.0)).xyz;
    if (any(greaterThan(abs(p), vec3(0.5)))) continue;
    // Project along the box axis nearest the surface normal, so walls and floors both take
    // the shape undistorted.
    vec3 ln = abs(mat3(_SplatMatrix[i]) * n);
    vec2 q = ln.y >= ln.x && ln.y >= ln.z ? p.xz : (ln.x >= ln.z ? p.zy : p.xy);
    vec2 uv = (q + 0.5) * _SplatScaleBias[i].xy + _SplatScaleBias[i].zw;
    float a = texture(_MainTex, uv).a;
    col = col * (1.0 - a) + _SplatChannelMask[i] * a;
  }
  fragColor = col;
}
#pass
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
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_UV); }
#pass
#cull off
#zwrite off
#ztest always
#vertex
in vec3 a_Position;
in vec2 a_TexCoord0;
uniform mat4 tw_ObjectToWorld;
uniform mat4 tw_MatrixVP;
void main() { gl_Position = tw_MatrixVP * (tw_ObjectToWorld * vec4(a_Position, 1.0)); }
#fragment
uniform sampler2D _MainTex;
uniform vec4 _SplatTexSize;
out vec4 fragColor;
void main() {
  ivec2 size = ivec2(max(_SplatTexSize.xy, vec2(1.0)));
  ivec2 at = ivec2(gl_FragCoord.xy);
  vec4 here = texelFetch(_MainTex, clamp(at, ivec2(0), size - 1), 0);
  if (here.a > 0.0) {
    fragColor = here;
    return;
  }
  // An empty texel takes the average of its covered neighbours and counts as covered.
  vec4 sum = vec4(0.0);
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) {
      ivec2 q = at + ivec2(x, y);
      if (q.x < 0 || q.y < 0 || q.x >= size.x || q.y >= size.y) continue;
      vec4 s = texelFetch(_MainTex, q, 0);
      if (s.a > 0.0) sum += vec4(s.xyz, 1.0);
    }
  fragColor = sum.a > 0.0 ? vec4(sum.xyz / sum.a, 1.0) : vec4(0.0);
}
