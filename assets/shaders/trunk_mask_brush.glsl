// Places a brush vertex (world x, world z in a_Position.xy) on the trunk's face mask:
// mask coordinate ((x - ox) / sx, (y - oy) / sy) with _ScaleOffset = (ox, oy, sx, sy).
#cull off
#zwrite off
#ztest always
#vertex
in vec3 a_Position;
uniform vec4 _ScaleOffset;
void main() {
  vec2 uv = (a_Position.xy - _ScaleOffset.xy) / _ScaleOffset.zw;
  gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
}
