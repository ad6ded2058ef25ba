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

// Writes a small model file into the fixture's folder before each test, so that controllers can
// name it by the relative path models/rig.glb.
class AnimatorModelClipTest : public AnimatorFixture {
  protected:
    AnimatorModelClipTest() {
        std::filesystem::create_directory(folder_.path() / "models");
        TestGlb glb;
        // Each joint has a name, the index of its parent and its offset from it. Hips has no
        // parent and stands at height 1; Torso hangs from joint 0, which is why the tests find it
        // as Hips/Torso.
        glb.joints = {{"Hips", -1, {0, 1, 0}}, {"Torso", 0, {0, 0.2f, 0}}};
        glb.boxes = {{{-0.2f, 0.8f, -0.1f}, {0.2f, 1.4f, 0.1f}, {1, 1, 1, 1}, 1}};
        // Sine and cosine of 45 degrees, the half angle of a quarter turn: the middle key of the
        // Hips rotation is 90 degrees about y.
        const float s = std::sqrt(0.5f);
        // A channel lists its key times and then the values of its keys in one flat row, three
        // numbers per key for translation and scale and four for rotation, with w last. The last
        // key sets the length: walk lasts 1 s although its scale channel ends at 0.5 s, and wave
        // lasts 2 s.
        glb.animations = {
            {"walk",
             {{"Torso", "translation", "LINEAR", {0, 0.5f, 1}, {0, 0.2f, 0, 0.1f, 0.3f, 0, 0, 0.2f, 0}},
              {"Hips", "rotation", "LINEAR", {0, 0.5f, 1}, {0, 0, 0, 1, 0, s, 0, s, 0, 0, 0, 1}},
              {"Torso", "scale", "STEP", {0, 0.5f}, {1, 1, 1, 2, 2, 2}}}},
            {"wave", {{"Torso", "translation", "LINEAR", {0, 2}, {0, 0.2f, 0, 0, 0.4f, 0}}}}};
        glb.Write(folder_.path() / "models" / "rig.glb");
    }
    // The only state plays a clip called Walk, so the clip passed in must have that name,
    // whichever animation it takes from the model. The extra layer text goes in front of the
    // states and has to end with its own comma.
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
    // A frame is 1/64 s, which a binary float holds exactly. 32 frames therefore land on the key
    // at 0.5 s with no rounding, and the checks there can ask for equal values.
    Frames(16);  // 0.25 s: halfway to the second key
    EXPECT_EQ(torso.transform().localScale.value(), Vec3(1.0f)) << "a step holds its first key";
    EXPECT_NEAR(torso.transform().localPosition.value().x, 0.05f, 1e-6f) << "linear between keys";
    Frames(16);  // 0.5 s: on the second key
    EXPECT_EQ(torso.transform().localPosition.value(), Vec3(0.1f, 0.3f, 0));
    EXPECT_EQ(torso.transform().localScale.value(), Vec3(2.0f));
    const Quat r = hips.transform().localRotation;
    // Quat takes w first, unlike the values in the file. A quaternion and its negative are the
    // same rotation, so the dot product may be 1 or -1 and its absolute value is compared.
    EXPECT_NEAR(std::abs(glm::dot(r, Quat(std::sqrt(0.5f), 0, std::sqrt(0.5f), 0))), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(a.NormalizedTime(0), 0.5f) << "the clip lasts until its last key, 1 s";
}

TEST_F(AnimatorModelClipTest, ClipsTakeTheirLengthFromTheModel) {
    const auto c = Controller(WithModel(R"({ "name": "Walk", "animation": "wave" })"));
    // The controller text gives no length, so the 2 s come from wave's last key; its single
    // channel becomes the single curve.
    EXPECT_FLOAT_EQ(c->clips[0].length, 2.0f);
    EXPECT_EQ(c->clips[0].curves.size(), 1u);
}

TEST_F(AnimatorModelClipTest, NamesTheModelLacksAreLoadErrorsNamingFileAndPlace) {
    // The message is the part of the error that must appear: the file, the place inside its JSON
    // and the reason. In the last row the event at 1.5 s is refused because walk ends at 1 s, a
    // length known only from the model.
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
        // Stays empty if the controller loads without an error, so the search below fails and a
        // load that should have been refused is reported.
        std::string message;
        try {
            (void)Controller(c.json, "bad");
        } catch (const platform::SceneError& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << "\n  got: " << message;
    }
}

// Idle holds the torso at x 0; walk sweeps it 0 to 1 over its 1 s, run 0 to 3 over its 0.5 s.
TEST_F(AnimatorModelClipTest, ABlendStatePlaysTheMotionsEitherSideOfItsParameterInStep) {
    // The motions are listed by rising threshold, 0, 1.5 and 4, and the speed picks the two on
    // either side of it or, at a threshold, that motion alone.
    Animator& a = Character(R"({
      "parameters": [ { "name": "Speed", "type": "Float" } ],
      "clips": [
        { "name": "Idle", "curves": [ { "target": "Torso", "property": "Position", "keys": [ { "time": 0 } ] } ] },
        { "name": "Walk", "length": 1, "loop": true, "curves": [ { "target": "Torso", "property": "Position",
          "keys": [ { "time": 0 }, { "time": 1, "value": [1, 0, 0] } ] } ] },
        { "name": "Run", "length": 0.5, "loop": true, "curves": [ { "target": "Torso", "property": "Position",
          "keys": [ { "time": 0 }, { "time": 0.5, "value": [3, 0, 0] } ] } ] } ],
      "layers": [ { "name": "Base", "states": [ { "name": "Move", "blendParameter": "Speed", "motions": [
        { "clip": "Idle", "threshold": 0 }, { "clip": "Walk", "threshold": 1.5 }, { "clip": "Run", "threshold": 4 } ] } ] } ] })");
    auto& torso = a.Owner().Find("Hips/Torso")->transform();
    // A speed of 2.75 is halfway between the thresholds 1.5 and 4, so walk and run count half
    // each. One pass then lasts 0.5 * 1 + 0.5 * 0.5 = 0.75 s. A quarter through, walk is at 0.25
    // and run at 0.75, which mix to 0.5. Above 4 nothing is extrapolated: run plays alone.
    struct Case {
        const char* what;
        float speed;
        float passLength;  // seconds of one pass at that speed
        float x;           // at a quarter pass
    } cases[] = {
        {"standing", 0, 1, 0},
        {"walking", 1.5f, 1, 0.25f},
        {"halfway to running: both a quarter through", 2.75f, 0.75f, 0.5f * 0.25f + 0.5f * 0.75f},
        {"running", 4, 0.5f, 0.75f},
        {"beyond the last motion", 9, 0.5f, 0.75f},
    };
    for (const Case& c : cases) {
        // Starts the state over, since the time reached in the row before would otherwise be added
        // to this one's quarter pass.
        a.Play(0, 0);
        a.SetFloat(0, c.speed);
        // A quarter of a pass, in whole frames of 1/64 s.
        Frames(static_cast<int>(std::lround(c.passLength * 0.25f * 64)));
        EXPECT_NEAR(a.NormalizedTime(0), 0.25f, 0.02f) << c.what;
        EXPECT_NEAR(torso.localPosition.value().x, c.x, 0.05f) << c.what;
    }
}

TEST_F(AnimatorModelClipTest, ABlendStateNamesAFloatAndRisingThresholds) {
    // Only A and B exist, so the row that names C refers to a clip that is not there.
    const std::string clips = R"("clips": [ { "name": "A" }, { "name": "B" } ])";
    // The state text is placed inside the Move state of a controller whose one parameter is the
    // float Speed. Thresholds must rise strictly: two motions both at 1 are refused, and the error
    // points at the second.
    struct Case {
        const char* what;
        std::string state;
        std::string message;
    } cases[] = {
        {"no such parameter", R"("blendParameter": "Pace", "motions": [ { "clip": "A" } ])",
         "/layers/0/states/0/blendParameter: no float parameter \"Pace\""},
        {"thresholds out of order",
         R"("blendParameter": "Speed", "motions": [ { "clip": "A", "threshold": 1 }, { "clip": "B", "threshold": 1 } ])",
         "/layers/0/states/0/motions/1/threshold: thresholds rise"},
        {"an unknown clip", R"("blendParameter": "Speed", "motions": [ { "clip": "C" } ])",
         "/layers/0/states/0/motions/0/clip: no clip \"C\""},
    };
    for (const Case& c : cases) {
        // As above, an empty message means that nothing was thrown, and the search below then
        // fails.
        std::string message;
        try {
            (void)Controller(R"({ "parameters": [ { "name": "Speed", "type": "Float" } ], )" + clips +
                                 R"(, "layers": [ { "name": "Base", "states": [ { "name": "Move", )" +
                                 c.state + " } ] } ] }",
                             "bad");
        } catch (const platform::SceneError& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << "\n  got: " << message;
    }
}

}  // namespace
