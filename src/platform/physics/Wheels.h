#pragma once
#include "core/Math.h"

namespace platform {
template <class T>
class TypeBuilder;

// One wheel under a rigid body: where its suspension is fixed (in the body's own frame, inside its
// collider), how long the spring is at rest and how big the wheel is. Its ray is cast straight down
// the body's Y axis; the body's +Z is forward and the axle runs along its X.
struct WheelSetup {
    Vec3 position{0.0f};
    float radius = 0.35f;           // metres, above 0
    float suspensionLength = 0.3f;  // metres at rest, above 0
    bool steers = false;            // turned by the steering angle
    bool driven = true;             // pushed by the engine force
    static void Describe(TypeBuilder<WheelSetup>& t);
};

// How the springs and tyres of all the wheels behave.
struct SuspensionSetup {
    float stiffness = 20.0f;
    float compression = 4.4f;    // damping while the spring shortens
    float relaxation = 2.3f;     // damping while it lengthens
    float travel = 0.5f;         // metres a spring may move from rest
    float maxForce = 20000.0f;   // newtons a spring may push
    float grip = 2.0f;           // tyre friction: higher slides later
    float rollInfluence = 0.1f;  // how much side forces tip the body (0 none, 1 full)
    static void Describe(TypeBuilder<SuspensionSetup>& t);
};

// Where a wheel is after the last physics step, for drawing it, and whether it touches the ground.
struct WheelPose {
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    bool touching = false;
};

}  // namespace platform
