// The people's second build, read from the shipped model: broader round the trunk and the limbs,
// the same height, head, hands and feet, and each plain piece still outside the body under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "render/gl/GltfModel.h"

namespace {

struct Extent {
    float width = 0;  // across (x) among the vertices in the band
    float top = -std::numeric_limits<float>::infinity();
};

// Every primitive of the part named `name`: its width across the band of heights and its top.
Extent Measure(const std::vector<platform::ModelPart>& parts, const std::string& name, float low,
               float high) {
    float lo = std::numeric_limits<float>::infinity(), hi = -lo;
    Extent e;
    bool found = false;
    for (const platform::ModelPart& p : parts) {
        if (p.name != name) continue;
        found = true;
        const std::vector<float>& v = p.mesh.vertices;
        for (std::size_t i = 0; i + 4 < v.size(); i += 5) {
            e.top = std::max(e.top, v[i + 1]);
            if (v[i + 1] < low || v[i + 1] > high) continue;
            lo = std::min(lo, v[i]);
            hi = std::max(hi, v[i]);
        }
    }
    EXPECT_TRUE(found) << name;
    e.width = hi > lo ? hi - lo : 0;
    return e;
}

TEST(PeopleBuildsTest, TheBroadBuildIsWiderRoundTheTrunkAndTheSameElsewhere) {
    const auto parts =
        platform::LoadGlbModel(std::filesystem::path(CAMPUS_CONTENT_DIR) / "models/student.glb");
    struct Case {
        const char* what;
        const char* slim;
        const char* broad;
        float low, high;  // the band of heights measured, metres above the soles
        float wider;      // broad width over slim width, at least (1: the same)
    } cases[] = {
        {"the body's thighs", "Body", "BodyBroad", 0.66f, 0.7f, 1.04f},
        {"the tee round the waist", "ShirtTee", "ShirtTeeBroad", 1.0f, 1.1f, 1.15f},
        {"the trousers round the thighs", "TrousersPlain", "TrousersPlainBroad", 0.63f, 0.67f, 1.04f},
        {"the head keeps its size", "Body", "BodyBroad", 1.6f, 1.75f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Extent slim = Measure(parts, c.slim, c.low, c.high);
        const Extent broad = Measure(parts, c.broad, c.low, c.high);
        ASSERT_GT(slim.width, 0.0f);
        if (c.wider > 1) {
            EXPECT_GT(broad.width, slim.width * c.wider);
        } else {
            EXPECT_NEAR(broad.width, slim.width, 1e-3f);
        }
        if (std::string(c.slim) == "Body") {
            EXPECT_NEAR(broad.top, slim.top, 1e-3f) << "the same height";
        }
    }
    // The broad tee stays outside the broad body at the waist, as the slim one does.
    EXPECT_GT(Measure(parts, "ShirtTeeBroad", 0.95f, 1.05f).width,
              Measure(parts, "BodyBroad", 0.95f, 1.05f).width);
}

}  // namespace
