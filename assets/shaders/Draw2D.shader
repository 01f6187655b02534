#shader "Hidden/Draw2D"
#queue 4000
#property _MainTex texture white
#pass
#blend alpha
#cull off
#zwrite off
#ztest always
#vertex
in vec2 a_Position;
in vec2 a_TexCoord0;
in vec4 a_Color;
uniform mat4 tw_MatrixVP;
out vec2 v_UV;
out vec4 v_Color;
void main() {
  v_UV = a_TexCoord0;
  v_Color = a_Color;
  gl_Position = tw_MatrixVP * vec4(a_Position, 0.0, 1.0);
}
#fragment
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
  fragColor = texture(_MainTex, v_UV) * v_Color;
}
