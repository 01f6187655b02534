// Unlit: texture x colour x vertex colour (trails, particles, effects, interface).
#vertex
in vec3 a_Position;
in vec2 a_TexCoord0;
in vec4 a_Color;
uniform mat4 tw_ObjectToWorld;
uniform mat4 tw_MatrixVP;
uniform vec4 _MainTex_ST;
out vec2 v_UV;
out vec4 v_Color;
void main() {
  v_UV = a_TexCoord0 * _MainTex_ST.xy + _MainTex_ST.zw;
  v_Color = a_Color;
  gl_Position = tw_MatrixVP * (tw_ObjectToWorld * vec4(a_Position, 1.0));
}
#fragment
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
  fragColor = texture(_MainTex, v_UV) * _Color * v_Color;
}
