// Skinned model parts drawn offscreen: in bind pose exactly as the same mesh unskinned, and a
// turned joint carrying only what is weighted to it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "RenderFixture.h"
#include "TestGlb.h"
#include "device/TempFolder.h"
#include "render/Camera.h"
#include "render/ModelRenderer.h"
#include "render/ShapeRenderer.h"
#include "render/gl/GltfModel.h"

namespace {

using platform::Vec3;
using testing_support::TestGlb;

// Two boxes side by side: the left one follows the joint Base, the right one the joint Arm, which
// hangs from Base where the right box's inner edge is.
TestGlb TwoBoxes(bool skinned) {
    TestGlb glb;
    glb.skinned = skinned;
    // Each joint gives its name, the index of its parent (-1 for none) and its offset from that
    // parent.
    glb.joints = {{"Base", -1, {0, 0, 0}}, {"Arm", 0, {0.4f, 0, 0}}};
    // Each box gives two opposite corners, a colour and the index of the joint it follows. The gap
    // from x = -0.4 to 0.4 keeps the boxes in separate halves of the picture, which the turning
    // test counts separately.
    glb.boxes = {{{-1.2f, 0, -0.4f}, {-0.4f, 0.8f, 0.4f}, {0.9f, 0.2f, 0.2f, 1}, 0},
                 {{0.4f, 0, -0.4f}, {1.2f, 0.8f, 0.4f}, {0.2f, 0.3f, 0.9f, 1}, 1}};
    return glb;
}

// Sets up a camera and a ground, and lets each test write its own model file and hang it on a
// person whose child objects act as the joints. The ground counts as one drawn shape, so a
// complete model of two boxes makes three.
class RenderSkinTest : public testing_support::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        auto& eye = engine().CreateObject("Camera");
        // Level with the middle of the boxes, which are 0.8 high, and 6 units in front of the
        // person.
        eye.transform().localPosition = Vec3(0, 0.4f, -1);
        eye.AddComponent<platform::Camera>();
        // Ground for the shadows to fall on.
        auto& ground = engine().CreateObject("Ground");
        ground.transform().localPosition = Vec3(0, 0, 5);
        ground.transform().localScale = Vec3(20, 1, 20);
        auto& g = ground.AddComponent<platform::ShapeRenderer>();
        g.shape = platform::ShapeRenderer::Shape::Plane;
        g.color = {0.5f, 0.7f, 0.4f, 1};
    }

    // A person at (0, 0, 5) with the joints as children, drawing `file`.
    platform::ModelRenderer& Person(const std::filesystem::path& file) {
        auto& person = engine().CreateObject("Person");
        person.transform().localPosition = Vec3(0, 0, 5);
        // The children carry the joint names from TwoBoxes, and Arm has the same offset of 0.4
        // from Base. That makes this the bind pose; another name or offset would break the
        // comparison with the unskinned mesh.
        auto& base = person.CreateChild("Base");
        arm = &base.CreateChild("Arm");
        arm->transform().localPosition = Vec3(0.4f, 0, 0);
        auto& model = person.AddComponent<platform::ModelRenderer>();
        model.model.path = file.string();
        return model;
    }

    // A member, so the model files stay in place while the test draws from them.
    platform::TempFolder dir{"campus-skin"};
    platform::SceneObject* arm = nullptr;
};

TEST_F(RenderSkinTest, InBindPoseASkinnedMeshDrawsExactlyAsTheUnskinnedOneShadowsIncluded) {
    TwoBoxes(true).Write(dir.path() / "skinned.glb");
    TwoBoxes(false).Write(dir.path() / "plain.glb");
    renderer().settings().shadows = true;
    auto& model = Person(dir.path() / "plain.glb");
    const auto plain = Draw(240, 135);
    ASSERT_EQ(lastStats.shapesDrawn, 3);
    // Only the path changes on the same renderer, so the person, camera and ground are identical
    // in both pictures.
    model.model.path = (dir.path() / "skinned.glb").string();
    const auto skinned = Draw(240, 135);
    ASSERT_EQ(lastStats.shapesDrawn, 3) << "the ground and both skinned parts";
    ASSERT_EQ(plain.pixels.size(), skinned.pixels.size());
    std::size_t differing = 0;
    // Adds one for each differing byte, alpha included, so even the smallest deviation fails the
    // test.
    for (std::size_t i = 0; i < plain.pixels.size(); ++i) differing += plain.pixels[i] != skinned.pixels[i];
    EXPECT_EQ(differing, 0u);
    // Something was drawn at all: the red box left of the middle.
    const auto* p = skinned.At(70, 75);
    EXPECT_GT(p[0], 100) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
}

TEST_F(RenderSkinTest, TurningOneJointMovesOnlyWhatIsWeightedToIt) {
    TwoBoxes(true).Write(dir.path() / "skinned.glb");
    Person(dir.path() / "skinned.glb");
    const auto before = Draw(240, 135);
    // Arm's origin is at the right box's inner edge, x = 0.4, so the box turns about that edge.
    arm->transform().SetLocalEulerAngles(Vec3(0, 0, -60));  // the Arm box swings outwards and down
    const auto after = Draw(240, 135);
    std::size_t left = 0, right = 0;
    for (int y = 0; y < before.height; ++y) {
        for (int x = 0; x < before.width; ++x) {
            // Changes are counted separately for the two halves of the picture, one box in each.
            const bool differs = std::memcmp(before.At(x, y), after.At(x, y), 3) != 0;
            (x < before.width / 2 ? left : right) += differs;
        }
    }
    // The Base box stays exactly where it was.
    EXPECT_GT(left + right, 200u);
    // The pixel at x = 70 lies in the left half. If it is red there, the left count belongs to the
    // Base box; otherwise the sides are exchanged.
    const std::size_t redSide = before.At(70, 75)[0] > 100 ? left : right;
    const std::size_t blueSide = redSide == left ? right : left;
    EXPECT_EQ(redSide, 0u);
    EXPECT_GT(blueSide, 200u);
}

TEST_F(RenderSkinTest, ASkeletonWithoutTheSkinsJointsIsSaidAndDrawsNothingOfIt) {
    TestGlb glb = TwoBoxes(true);
    // The file now asks for a joint called Tail, while Person still builds Base and Arm.
    glb.joints[1].name = "Tail";
    glb.Write(dir.path() / "tail.glb");
    Person(dir.path() / "tail.glb");
    Draw(160, 90);
    // The box weighted to Base is left out too, although that joint exists: one missing joint
    // drops both skinned parts.
    EXPECT_EQ(lastStats.shapesDrawn, 1) << "the ground only";
    EXPECT_TRUE(LogHas("model " + (dir.path() / "tail.glb").string() +
                       ": joint \"Tail\" is not under Person; its skinned parts are not drawn"));
}

TEST_F(RenderSkinTest, APartNamesOneNodeOfTheModel) {
    TwoBoxes(true).Write(dir.path() / "skinned.glb");
    auto& model = Person(dir.path() / "skinned.glb");
    // Both boxes belong to the node Body, so naming it draws the same three shapes as naming no
    // part.
    model.part = "Body";
    Draw(160, 90);
    EXPECT_EQ(lastStats.shapesDrawn, 3);
    model.part = "Hat";
    Draw(160, 90);
    // An unknown part name draws nothing of the model, leaves the ground, and is reported in the
    // log.
    EXPECT_EQ(lastStats.shapesDrawn, 1);
    EXPECT_TRUE(LogHas("model " + (dir.path() / "skinned.glb").string() + " on Person: no part \"Hat\""));
}

// Needs no fixture, since the files are only loaded and never drawn. Each case spoils a fresh
// TwoBoxes in one way, and the error must name both the file and the fault.
TEST(GltfSkinTest, BadSkinsAreLoadErrorsNamingTheFileAndThePlace) {
    platform::TempFolder dir{"campus-skin"};
    struct Case {
        const char* name;
        void (*spoil)(TestGlb&);
        const char* fault;
    } cases[] = {
        {"fifth.glb", [](TestGlb& g) { g.fifthWeight = true; },
         "part \"Body\": vertex 0 has more than four joint weights (WEIGHTS_1)"},
        {"unnamed.glb", [](TestGlb& g) { g.joints[1].name.clear(); }, "skin 0: joint node 1 has no name"},
        {"many.glb",
         [](TestGlb& g) {
             // 40 joints on top of Base and Arm make 42, beyond the limit of 32.
             for (int i = 0; i < 40; ++i) g.joints.push_back({"J" + std::to_string(i), 0, {0, 0, 0}});
         },
         "skin 0 has 42 joints (at most 32)"},
    };
    for (const Case& c : cases) {
        TestGlb glb = TwoBoxes(true);
        c.spoil(glb);
        const auto file = dir.path() / c.name;
        glb.Write(file);
        try {
            platform::LoadGlbModel(file);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.name << " loaded";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("model " + file.string() + ": "), std::string::npos) << what;
            EXPECT_NE(what.find(c.fault), std::string::npos) << what;
        }
    }
    // The same model left unspoiled has to load, which shows that the errors above come from the
    // spoiling alone.
    const auto good = dir.path() / "good.glb";
    TwoBoxes(true).Write(good);
    const auto parts = platform::LoadGlbModel(good);
    ASSERT_EQ(parts.size(), 2u);
    // The skin lists its joints by name in the order of the file, Base at index 0 and Arm at 1.
    EXPECT_EQ(parts[1].skin->joints, (std::vector<std::string>{"Base", "Arm"}));
    EXPECT_EQ(parts[1].skinWeights[0], 1.0f) << "the right box's first joint index is Arm";
}

}  // namespace
