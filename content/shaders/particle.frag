#version 330 core
// A round speck with a soft rim.
in vec2 vCorner;
in vec4 vColor;

out vec4 fragColor;

void main() {
    float r = length(vCorner);
    float alpha = vColor.a * (1.0 - smoothstep(0.7, 1.0, r));
    if (alpha <= 0.004) discard;
    fragColor = vec4(vColor.rgb, alpha);
}
