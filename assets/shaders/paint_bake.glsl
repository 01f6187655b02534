// Shared vertex stage of the surface bakes: each vertex is placed at its second texture
// coordinate over the whole target, carrying its world position and frame.
#vertex
in vec3 a_Position;
in vec3 a_Normal;
in vec4 a_Tangent;
in vec2 a_TexCoord1;
uniform mat4 tw_ObjectToWorld;
uniform mat4 tw_WorldToObject;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec3 v_Tangent;
out float v_Handedness;
void main() {
  v_WorldPos = (tw_ObjectToWorld * vec4(a_Position, 1.0)).xyz;
  v_Normal = mat3(transpose(tw_WorldToObject)) * a_Normal;
  v_Tangent = mat3(tw_ObjectToWorld) * a_Tangent.xyz;
  v_Handedness = a_Tangent.w < 0.0 ? -1.0 : 1.0;
  gl_Position = vec4(a_TexCoord1 * 2.0 - 1.0, 0.0, 1.0);
}
