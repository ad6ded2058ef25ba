#version 330 core
// Shapes drawn instanced: each instance brings its model matrix and colour.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;

uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;

out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec4 vLight;  // the point in the shadow map's clip space

void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vUv = aUv;
    vColor = aColor;
    vLight = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
