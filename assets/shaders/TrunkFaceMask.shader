#shader "Trailweave/TrunkFaceMask"
#queue 4000
#property _ScaleOffset vector 0 0 1 1
// Passes 0 and 1 mark the brush area as carved away (black), passes 2 and 3 as material
// present again (white). The second pass of each pair multiplies / adds, so running both
// leaves the same mask as running one.
#pass
#include "trunk_mask_brush.glsl"
#fragment
out vec4 fragColor;
void main() { fragColor = vec4(0.0, 0.0, 0.0, 0.0); }
#pass
#blend multiply
#include "trunk_mask_brush.glsl"
#fragment
out vec4 fragColor;
void main() { fragColor = vec4(0.0, 0.0, 0.0, 0.0); }
#pass
#include "trunk_mask_brush.glsl"
#fragment
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 1.0, 1.0, 1.0); }
#pass
#blend additive
#include "trunk_mask_brush.glsl"
#fragment
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 1.0, 1.0, 1.0); }
