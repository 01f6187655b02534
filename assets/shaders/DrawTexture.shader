#shader "Hidden/DrawTexture"
#queue 4000
#property _MainTex texture white
// A texture drawn into a rectangle of the active target, blended over what is there by its
// alpha (the plain stamp of immediate drawing).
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
out vec4 fragColor;
void main() {
  fragColor = texture(_MainTex, v_UV);
}
