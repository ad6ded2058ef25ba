#version 330 core
// Flat shading from the face's own slope: one sun and an ambient share of it; with shadows on,
// the sun's share is what the shadow map lets through (four taps, softened).
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec4 vLight;

uniform sampler2D uTexture;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uAmbient;
uniform vec3 uEye;
uniform bool uShadows;
uniform sampler2DShadow uShadowMap;

out vec4 fragColor;

void main() {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, uEye - vWorld) < 0.0) n = -n;
    float sun = max(dot(n, uToSun), 0.0);
    if (uShadows && sun > 0.0) {
        vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
        if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) {
            // A slope-scaled bias keeps faces from shadowing themselves.
            float bias = 0.0015 + 0.003 * (1.0 - sun);
            vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
            float light = 0.0;
            for (int i = 0; i < 4; ++i) {
                vec2 o = vec2(i % 2 == 0 ? -0.5 : 0.5, i < 2 ? -0.5 : 0.5) * texel * 1.5;
                light += texture(uShadowMap, vec3(p.xy + o, p.z - bias));
            }
            sun *= light / 4.0;
        }
    }
    vec4 base = texture(uTexture, vUv) * vColor;
    vec3 lit = base.rgb * uSunColor * (uAmbient + (1.0 - uAmbient) * sun);
    fragColor = vec4(min(lit, vec3(1.0)), base.a);
}
