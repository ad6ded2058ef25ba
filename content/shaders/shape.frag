#version 330 core
// Flat shading from the face's own slope: one sun and an ambient share of it; with shadows on,
// the sun's share is what the shadow map lets through: one sharp look-up (hard), or a filtered
// band of them (soft, wider at the finest level).
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec4 vLight;
in float vRoom;  // the room's brightness, below 0 outdoors

uniform sampler2D uTexture;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uAmbient;
uniform vec3 uEye;
uniform bool uShadows;
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProjection;
uniform int uShadowFilter;        // 0 hard, 1 soft, 2 wide
uniform float uShadowTexelWorld;  // metres one shadow-map texel covers

out vec4 fragColor;

const vec3 kFromCeiling = vec3(0.24, 0.95, -0.2);  // unit length

// The share of the sun the shadow map lets through to this point.
float SunLight(vec3 n, float sun) {
    // Looked up from a point pushed off the surface along its normal, by more on faces turned
    // from the sun: a face never shadows itself (no acne), and with only a small depth bias the
    // shadow still starts where the caster touches the ground.
    float slope = sqrt(max(0.0, 1.0 - sun * sun));
    vec4 l = uLightViewProjection * vec4(vWorld + n * uShadowTexelWorld * (1.0 + 2.0 * slope), 1.0);
    vec3 p = l.xyz / l.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float z = p.z - 0.0004;
    if (uShadowFilter == 0) return texture(uShadowMap, vec3(p.xy, z));
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    // A 3 by 3 grid a texel and a quarter apart (soft), or 2 by 2 two texels apart over a
    // finer map (wide); each look-up already blends the four texels round it.
    int grid = uShadowFilter == 1 ? 3 : 2;
    float spacing = uShadowFilter == 1 ? 1.25 : 2.0;
    float middle = float(grid - 1) * 0.5;
    float light = 0.0;
    for (int y = 0; y < grid; ++y) {
        for (int x = 0; x < grid; ++x) {
            vec2 o = (vec2(x, y) - middle) * texel * spacing;
            light += texture(uShadowMap, vec3(p.xy + o, z));
        }
    }
    float taps = float(grid * grid);
    return light / taps;
}

void main() {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, uEye - vWorld) < 0.0) n = -n;
    float sun;
    if (vRoom >= 0.0) {
        // Indoors the lamps light from above, a little from the windows' side; no sun reaches in.
        sun = vRoom * (0.5 + 0.5 * max(dot(n, kFromCeiling), 0.0));
    } else {
        sun = max(dot(n, uToSun), 0.0);
        if (uShadows && sun > 0.0) sun *= SunLight(n, sun);
    }
    vec4 base = texture(uTexture, vUv) * vColor;
    vec3 lit = base.rgb * uSunColor * (uAmbient + (1.0 - uAmbient) * sun);
    fragColor = vec4(min(lit, vec3(1.0)), base.a);
}
