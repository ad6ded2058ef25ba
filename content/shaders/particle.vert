#version 330 core
// Particles drawn instanced: a unit square per particle, turned to face the camera.
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;  // xyz the centre, w the size across
layout(location = 2) in vec4 aColor;

uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;

out vec2 vCorner;
out vec4 vColor;

void main() {
    vec3 world = aCentreSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aCentreSize.w;
    vCorner = aCorner * 2.0;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
