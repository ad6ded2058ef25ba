#version 330 core
// The world's picture through the scene's post-processing: ambient occlusion (how much of the
// half-sphere over each point the depth around it hides), then colour grading by a lookup table.
in vec2 vUv;

uniform sampler2D uColor;
uniform sampler2D uDepth;
uniform sampler2D uLut;  // 16 squares of 16 x 16: blue picks the square, red runs right, green down
uniform float uOcclusion;  // 0: none
uniform bool uGrade;
uniform float uNear;
uniform float uFar;
uniform float uTanHalfFov;
uniform float uAspect;

out vec4 fragColor;

const int kSamples = 8;
const float kRadius = 0.5;  // metres round each point

// The point seen at `uv`, in the camera's space (looking down -z).
vec3 ViewPoint(vec2 uv, float depth) {
    float ndc = depth * 2.0 - 1.0;
    float z = 2.0 * uNear * uFar / (uFar + uNear - ndc * (uFar - uNear));
    vec2 xy = (uv * 2.0 - 1.0) * vec2(uTanHalfFov * uAspect, uTanHalfFov) * z;
    return vec3(xy, -z);
}

// A fixed spread of directions over the half-sphere, nearer ones more often.
vec3 Kernel(int i) {
    float a = float(i) * 2.39996;  // the golden angle
    float up = (float(i) + 0.5) / float(kSamples);
    float r = sqrt(1.0 - up * up);
    float scale = mix(0.2, 1.0, float(i * 7 % kSamples) / float(kSamples));
    return vec3(cos(a) * r, sin(a) * r, up) * scale;
}

float Occlusion(vec3 p) {
    vec3 n = normalize(cross(dFdx(p), dFdy(p)));
    if (dot(n, p) > 0.0) n = -n;  // towards the camera
    vec3 t0 = normalize(cross(n, abs(n.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0)));
    vec3 b0 = cross(n, t0);
    // The spread turned by another angle at each pixel of a 4 by 4 tile, so the few samples leave
    // a fine even grain rather than copies of the shapes that hide them.
    ivec2 cell = ivec2(gl_FragCoord.xy) & 3;
    float turn = float((cell.x * 4 + cell.y * 9) & 15) * 0.3927;  // sixteenths of a circle
    vec3 t = t0 * cos(turn) + b0 * sin(turn);
    vec3 b = cross(n, t);
    float hidden = 0.0;
    for (int i = 0; i < kSamples; ++i) {
        vec3 k = Kernel(i);
        vec3 q = p + (t * k.x + b * k.y + n * k.z) * kRadius;
        vec2 uv = q.xy / (-q.z * vec2(uTanHalfFov * uAspect, uTanHalfFov)) * 0.5 + 0.5;
        if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) continue;
        float d = texture(uDepth, uv).r;
        if (d >= 1.0) continue;
        float surface = ViewPoint(uv, d).z;
        // Something stands in front of the sample point, near enough to shade this one (a thing
        // well in front, such as a person before a wall, does not).
        float near = 1.0 - smoothstep(kRadius, 2.0 * kRadius, abs(p.z - surface));
        hidden += (surface > q.z + 0.03 ? 1.0 : 0.0) * near;
    }
    return hidden / float(kSamples);
}

vec3 Grade(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    float blue = c.b * 15.0;
    float b0 = floor(blue), b1 = min(b0 + 1.0, 15.0);
    vec2 inSquare = (c.rg * 15.0 + 0.5) / vec2(256.0, 16.0);
    vec3 lo = texture(uLut, inSquare + vec2(b0 * 16.0 / 256.0, 0.0)).rgb;
    vec3 hi = texture(uLut, inSquare + vec2(b1 * 16.0 / 256.0, 0.0)).rgb;
    return mix(lo, hi, blue - b0);
}

void main() {
    vec3 c = texture(uColor, vUv).rgb;
    if (uOcclusion > 0.0) {
        float d = texture(uDepth, vUv).r;
        if (d < 1.0) c *= 1.0 - clamp(uOcclusion * 2.0 * Occlusion(ViewPoint(vUv, d)), 0.0, 0.9);
    }
    if (uGrade) c = Grade(c);
    fragColor = vec4(c, 1.0);
}
