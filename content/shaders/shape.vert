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
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vUv = aUv;
    vColor = aColor;
    vLight = uLightViewProjection * world;
    vRoom = RoomOf(vWorld);
    gl_Position = uViewProjection * world;
}
