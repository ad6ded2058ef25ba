#pragma once
// Small glTF binary models written for the model and animation tests: boxes, optionally skinned
// to a chain of joints, and animations of those joints.
#include <filesystem>
#include <string>
#include <vector>

#include "core/Math.h"

namespace testing_support {

struct TestGlb {
    struct Joint {
        std::string name;
        int parent = -1;
        platform::Vec3 at{0.0f};  // local translation; joints are not turned at bind
    };
    struct Box {
        platform::Vec3 min, max;
        float color[4] = {1, 1, 1, 1};
        int joint = 0;         // the joint its vertices follow (skinned models)
        int secondJoint = -1;  // and a second one, sharing the weight half and half
    };
    struct Channel {
        std::string joint;
        std::string path;  // translation, rotation, scale
        std::string interpolation = "LINEAR";
        std::vector<float> times;
        std::vector<float> values;  // 3 or 4 (x, y, z, w) a key
    };
    struct Animation {
        std::string name;
        std::vector<Channel> channels;
    };
    std::vector<Joint> joints;
    std::vector<Box> boxes;
    std::vector<Animation> animations;
    bool skinned = true;
    // A second set of joints and weights, with a weight on its first vertex: a fifth influence.
    bool fifthWeight = false;

    void Write(const std::filesystem::path& file) const;
};

}  // namespace testing_support
