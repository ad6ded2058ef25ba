#version 330 core
// Skinned model parts: each vertex follows up to four joints by its weights. The joint matrices
// take it to the world; the instance's matrix is left out (it is the identity for skinned parts),
// and its colour is the part's.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aJoints;
layout(location = 8) in vec4 aWeights;

const int kMaxJoints = 32;
uniform mat4 uJoints[kMaxJoints];
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;

out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec4 vLight;

// The rooms lit by their own light: a vertex inside one carries its brightness, -1 outside all.
const int kMaxRooms = 16;
uniform int uRoomCount;
uniform vec4 uRoomLow[kMaxRooms];   // xyz the box's low corner, w the room's brightness
uniform vec4 uRoomHigh[kMaxRooms];
out float vRoom;

float RoomOf(vec3 p) {
    for (int i = 0; i < uRoomCount; ++i) {
        if (all(greaterThanEqual(p, uRoomLow[i].xyz)) && all(lessThanEqual(p, uRoomHigh[i].xyz)))
            return uRoomLow[i].w;
    }
    return -1.0;
}

void main() {
    mat4 skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
                aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
    vec4 world = skin * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vUv = aUv;
    vColor = aColor;
    vLight = uLightViewProjection * world;
    vRoom = RoomOf(vWorld);
    gl_Position = uViewProjection * world;
}
