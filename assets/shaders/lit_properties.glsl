#property _Color color 1 1 1 1
#property _MainTex texture white
#property _MainTex_ST vector 1 1 0 0
#property _EmissionColor color 0 0 0 1
#property _Glossiness float 0.5
#property _HeightFogColor color 0.5 0.5 0.5 0
#property _HeightFogStart float 0
#property _HeightFogEnd float -20
