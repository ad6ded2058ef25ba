#version 330 core
// Depth from the sun for skinned model parts, posed as skinned.vert poses them.
layout(location = 0) in vec3 aPosition;
layout(location = 7) in vec4 aJoints;
layout(location = 8) in vec4 aWeights;

const int kMaxJoints = 32;
uniform mat4 uJoints[kMaxJoints];
uniform mat4 uLightViewProjection;

void main() {
    mat4 skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
                aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
    gl_Position = uLightViewProjection * skin * vec4(aPosition, 1.0);
}
