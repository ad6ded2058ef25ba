#version 330 core
// Flat shading from the face's own slope: one sun and an ambient share of it.
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uAmbient;
uniform vec3 uEye;

out vec4 fragColor;

void main() {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, uEye - vWorld) < 0.0) n = -n;
    float sun = max(dot(n, uToSun), 0.0);
    vec4 base = texture(uTexture, vUv) * vColor;
    vec3 lit = base.rgb * uSunColor * (uAmbient + (1.0 - uAmbient) * sun);
    fragColor = vec4(min(lit, vec3(1.0)), base.a);
}
