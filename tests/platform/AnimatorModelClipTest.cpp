// Clips from a model's own animations: a glTF animation's channels play on the rig's joints of the
// same names, hitting each key exactly, and a controller that names what its model lacks does not
// load.
#include <gtest/gtest.h>

#include "AnimatorTestSupport.h"
#include "TestGlb.h"
#include "core/Transform.h"
#include "scene/SceneError.h"

namespace {

using animator_test::AnimatorFixture;
using platform::Animator;
using platform::Quat;
using platform::Vec3;
using testing_support::TestGlb;

class AnimatorModelClipTest : public AnimatorFixture {
  protected:
    AnimatorModelClipTest() {
        std::filesystem::create_directory(folder_.path() / "models");
        TestGlb glb;
        glb.joints = {{"Hips", -1, {0, 1, 0}}, {"Torso", 0, {0, 0.2f, 0}}};
        glb.boxes = {{{-0.2f, 0.8f, -0.1f}, {0.2f, 1.4f, 0.1f}, {1, 1, 1, 1}, 1}};
        const float s = std::sqrt(0.5f);
        glb.animations = {
            {"walk",
             {{"Torso", "translation", "LINEAR", {0, 0.5f, 1}, {0, 0.2f, 0, 0.1f, 0.3f, 0, 0, 0.2f, 0}},
              {"Hips", "rotation", "LINEAR", {0, 0.5f, 1}, {0, 0, 0, 1, 0, s, 0, s, 0, 0, 0, 1}},
              {"Torso", "scale", "STEP", {0, 0.5f}, {1, 1, 1, 2, 2, 2}}}},
            {"wave", {{"Torso", "translation", "LINEAR", {0, 2}, {0, 0.2f, 0, 0, 0.4f, 0}}}}};
        glb.Write(folder_.path() / "models" / "rig.glb");
    }
    static std::string WithModel(const std::string& clip, const std::string& layerExtra = "") {
        return R"({ "model": "models/rig.glb", "clips": [ )" + clip +
               R"( ], "layers": [ { "name": "Base", )" + layerExtra +
               R"( "states": [ { "name": "Walk", "clip": "Walk" } ] } ] })";
    }
};

TEST_F(AnimatorModelClipTest, AClipSampledAtAKeyIsThatKeyAndAStepHoldsUntilTheNext) {
    Animator& a = Character(WithModel(R"({ "name": "Walk", "animation": "walk", "loop": true })"));
    auto& torso = *a.Owner().Find("Hips/Torso");
    auto& hips = *a.Owner().Find("Hips");
    Frames(16);  // 0.25 s: halfway to the second key
    EXPECT_EQ(torso.transform().localScale.value(), Vec3(1.0f)) << "a step holds its first key";
    EXPECT_NEAR(torso.transform().localPosition.value().x, 0.05f, 1e-6f) << "linear between keys";
    Frames(16);  // 0.5 s: on the second key
    EXPECT_EQ(torso.transform().localPosition.value(), Vec3(0.1f, 0.3f, 0));
    EXPECT_EQ(torso.transform().localScale.value(), Vec3(2.0f));
    const Quat r = hips.transform().localRotation;
    EXPECT_NEAR(std::abs(glm::dot(r, Quat(std::sqrt(0.5f), 0, std::sqrt(0.5f), 0))), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(a.NormalizedTime(0), 0.5f) << "the clip lasts until its last key, 1 s";
}

TEST_F(AnimatorModelClipTest, ClipsTakeTheirLengthFromTheModel) {
    const auto c = Controller(WithModel(R"({ "name": "Walk", "animation": "wave" })"));
    EXPECT_FLOAT_EQ(c->clips[0].length, 2.0f);
    EXPECT_EQ(c->clips[0].curves.size(), 1u);
}

TEST_F(AnimatorModelClipTest, NamesTheModelLacksAreLoadErrorsNamingFileAndPlace) {
    struct Case {
        const char* what;
        std::string json;
        std::string message;
    } cases[] = {
        {"a clip the file lacks", WithModel(R"({ "name": "Walk", "animation": "run" })"),
         "animators/bad.json: /clips/0/animation: models/rig.glb has no animation \"run\" (it has walk, "
         "wave)"},
        {"a joint the model lacks, in a mask",
         WithModel(R"({ "name": "Walk", "animation": "walk" })", R"("mask": ["Tail"],)"),
         "animators/bad.json: /layers/0/mask/0: models/rig.glb has no joint \"Tail\""},
        {"a joint the model lacks, in a curve",
         WithModel(R"({ "name": "Walk", "curves": [ { "target": "Tail", "keys": [ { "time": 0 } ] } ] })"),
         "animators/bad.json: /clips/0/curves/0/target: models/rig.glb has no joint \"Tail\""},
        {"a model that is not there",
         R"({ "model": "models/none.glb", "clips": [ { "name": "Walk", "animation": "walk" } ],
              "layers": [ { "name": "Base", "states": [ { "name": "Walk", "clip": "Walk" } ] } ] })",
         "animators/bad.json: /model: model "},
        {"a clip from a model without one",
         R"({ "clips": [ { "name": "Walk", "animation": "walk" } ],
              "layers": [ { "name": "Base", "states": [ { "name": "Walk", "clip": "Walk" } ] } ] })",
         "animators/bad.json: /clips/0/animation: a clip from a model needs the controller's \"model\""},
        {"an event after the model's clip ends",
         WithModel(
             R"({ "name": "Walk", "animation": "walk", "events": [ { "time": 1.5, "function": "Step" } ] })"),
         "animators/bad.json: /clips/0/events/0/time: event time 1.5"},
    };
    for (const Case& c : cases) {
        std::string message;
        try {
            (void)Controller(c.json, "bad");
        } catch (const platform::SceneError& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << "\n  got: " << message;
    }
}

}  // namespace
