// Frames drawn offscreen: shapes seen through the live camera, and pictures that fail to load.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "RenderFixture.h"
#include "device/TempFolder.h"
#include "render/Camera.h"
#include "render/CameraView.h"
#include "render/ModelRenderer.h"
#include "render/Quality.h"
#include "render/ShapeRenderer.h"
#include "render/gl/FrameBuffer.h"
#include "render/gl/GltfModel.h"
#include "render/gl/Png.h"
#include "render/gl/Renderer.h"
#include "ui/Image.h"
#include "ui/UiLayout.h"

namespace {

using platform::Camera;
using platform::ShapeRenderer;
using platform::Vec3;
using testing_support::RenderFixture;

// The helpers return references to the components, so a test can move, recolour or switch off an
// object between two frames and compare them.
class RenderWorldTest : public RenderFixture {
  protected:
    // Left at its defaults the camera stands at the origin and looks along +z, so shapes with a
    // positive z are in front of it.
    Camera& AddCamera(Vec3 at = Vec3(0.0f), Vec3 euler = Vec3(0.0f)) {
        auto& object = engine().CreateObject("Camera");
        object.transform().localPosition = at;
        object.transform().SetLocalEulerAngles(euler);
        return object.AddComponent<Camera>();
    }
    ShapeRenderer& AddShape(const char* name, Vec3 at, ShapeRenderer::Shape shape, platform::Color color) {
        auto& object = engine().CreateObject(name);
        object.transform().localPosition = at;
        auto& s = object.AddComponent<ShapeRenderer>();
        s.shape = shape;
        s.color = color;
        return s;
    }
};

// The tests' red is 0.9, 0.1, 0.1, about 230, 26, 26 in bytes. The limits leave room for shading,
// which may darken the red to nearly half, while sky and ground stay outside them.
bool Reddish(const std::uint8_t* p) {
    return p[0] > 120 && p[1] < 60 && p[2] < 60;
}

TEST_F(RenderWorldTest, PlayerAppearsAtThePixelItsPositionProjectsTo) {
    constexpr int W = 320, H = 180;
    // The depths differ from case to case, so a projection that left out the division by z would
    // miss the pixel.
    struct Case {
        Vec3 at;
    } cases[] = {{{0, 0, 10}}, {{3, 1, 10}}, {{-4, -1.5f, 12}}, {{2, 2, 8}}};
    auto& camera = AddCamera();
    auto& player = AddShape("Player", {}, ShapeRenderer::Shape::Capsule, {0.9f, 0.1f, 0.1f, 1});
    // Half the view's height at depth 1, from half the vertical field of view in radians. It is
    // read from the camera, so the test follows a change of the default angle.
    const float t = std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f);
    for (const Case& c : cases) {
        player.transform().localPosition = c.at;
        const auto image = Draw(W, H);
        // +x is to the right of the picture and +y up, at perspective depth z.
        const float nx = c.at.x / c.at.z / (t * W / H), ny = c.at.y / c.at.z / t;
        // Maps -1..1 to pixels and turns y round, since rows count down from the top. A player at
        // (0, 0, 10) gives 0 for both and so pixel (160, 90).
        const int px = static_cast<int>((nx + 1) / 2 * W), py = static_cast<int>((1 - ny) / 2 * H);
        EXPECT_TRUE(Reddish(image.At(px, py))) << "player at " << c.at.x << "," << c.at.y << "," << c.at.z
                                               << " not drawn at pixel " << px << "," << py;
        // The far corner holds sky, so the shape is not everywhere.
        EXPECT_FALSE(Reddish(image.At(px < W / 2 ? W - 5 : 4, py < H / 2 ? H - 5 : 4)));
    }
}

TEST_F(RenderWorldTest, OnlyLiveShapesDrawAndShapesSharingAMeshShareADrawCall) {
    AddCamera({0, 0, -10});
    // Lays the boxes out in four rows of five: number 7 lands at x = 7 % 5 - 2 = 0 and y = 7 / 5 -
    // 2 = -1.
    for (int i = 0; i < 20; ++i) {
        AddShape("Box", {static_cast<float>(i % 5) - 2.0f, static_cast<float>(i / 5) - 2.0f, 0},
                 ShapeRenderer::Shape::Box, {0.2f, 0.4f, 0.9f, 1});
    }
    // Stands between the camera and the boxes on the line through the middle pixel, so if it were
    // drawn, the last check would see its red.
    auto& hidden = AddShape("Hidden", {0, 0, -5}, ShapeRenderer::Shape::Sphere, {0.9f, 0.1f, 0.1f, 1});
    hidden.Owner().SetActive(false);
    const auto image = Draw(160, 90);
    EXPECT_EQ(lastStats.shapesDrawn, 20);
    // One draw for the sky and one for the twenty boxes: the switched-off sphere is not drawn.
    EXPECT_EQ(lastStats.drawCalls, 2);
    EXPECT_FALSE(Reddish(image.At(80, 45)));
}

TEST_F(RenderWorldTest, ShapesDrawOnlyThroughALiveCamera) {
    auto& camera = AddCamera();
    AddShape("Ball", {0, 0, 5}, ShapeRenderer::Shape::Sphere, {0.9f, 0.1f, 0.1f, 1});
    EXPECT_TRUE(Reddish(Draw(64, 64).At(32, 32)));
    // Switches off the camera component alone. Draw must still give a frame, just without the
    // ball.
    camera.SetEnabled(false);
    EXPECT_FALSE(Reddish(Draw(64, 64).At(32, 32)));
}

TEST_F(RenderWorldTest, AShapeWhosePictureFailsToLoadKeepsItsColourAndTheLogNamesTheFile) {
    AddCamera();
    auto& ball = AddShape("Ball", {0, 0, 5}, ShapeRenderer::Shape::Sphere, {0.9f, 0.1f, 0.1f, 1});
    // The path is relative to the content folder, as the full name expected in the log shows.
    ball.texture.path = "art/no_such_picture.png";
    // A picture that can't be loaded must not stop the frame: the ball is drawn in its plain
    // colour instead.
    EXPECT_TRUE(Reddish(Draw(64, 64).At(32, 32)));
    const std::string want = std::string(CAMPUS_CONTENT_DIR) + "/art/no_such_picture.png: no such file";
    EXPECT_TRUE(
        std::any_of(platform::Log::Lines().begin(), platform::Log::Lines().end(),
                    [&](const platform::LogLine& l) { return l.text.find(want) != std::string::npos; }));
}

TEST_F(RenderWorldTest, WithShadowsOnABoxDarkensTheGroundAwayFromTheSunAndNothingElse) {
    constexpr int W = 160, H = 160;
    auto& camera = AddCamera({0, 20, 0}, {90, 0, 0});  // looking straight down
    auto& ground = AddShape("Ground", {0, 0, 0}, ShapeRenderer::Shape::Plane, {0.5f, 0.7f, 0.4f, 1});
    ground.size = {40, 1, 40};
    AddShape("Box", {0, 3, 0}, ShapeRenderer::Shape::Box, {0.9f, 0.9f, 0.9f, 1});
    // The sun is in the south-west, 50 degrees up: the box's shadow lies to its north-east.
    const float reach = 3.0f / std::tan(50.0f * 3.14159265f / 180.0f) * 0.7071f;
    const auto pixel = [&](Vec3 world) {
        const glm::vec4 clip =
            platform::ProjectionOf(camera, 1.0f) * platform::ViewOf(camera) * glm::vec4(world, 1);
        return std::pair{static_cast<int>((clip.x / clip.w + 1) / 2 * W),
                         static_cast<int>((1 - clip.y / clip.w) / 2 * H)};
    };
    const auto [sx, sy] = pixel({reach, 0, reach});
    const auto [fx, fy] = pixel({-6, 0, 6});  // open ground
    const auto brightness = [](const platform::RgbaImage& im, int x, int y) {
        const auto* p = im.At(x, y);
        return p[0] + p[1] + p[2];
    };
    const auto plain = Draw(W, H);
    EXPECT_FALSE(lastStats.shadowPass);
    renderer().settings().shadows = true;
    const auto shadowed = Draw(W, H);
    EXPECT_TRUE(lastStats.shadowPass);
    EXPECT_LT(brightness(shadowed, sx, sy), brightness(plain, sx, sy) * 0.8)
        << "no shadow at " << sx << "," << sy;
    EXPECT_NEAR(brightness(shadowed, fx, fy), brightness(plain, fx, fy), 6) << "open ground darkened";

    // The quality levels decide it in the window and the pictures: shadows from level 3 up.
    for (const int level : {0, 3, 4, 5}) {
        renderer().ApplyQuality(platform::QualityLevels()[static_cast<std::size_t>(level)]);
        const auto frame = Draw(W, H);
        EXPECT_EQ(lastStats.shadowPass || lastStats.shadowMapKept, level >= 3) << "quality level " << level;
        EXPECT_EQ(brightness(frame, sx, sy) < brightness(plain, sx, sy) * 0.8, level >= 3)
            << "quality level " << level;
    }
}

// A still world keeps its shadow map from frame to frame; a moving caster, or a camera gone past
// the map's margin, draws it again, and the picture is what a fresh map would give.
TEST_F(RenderWorldTest, TheShadowMapIsKeptWhileNothingThatCastsMovesAndTheViewStaysInside) {
    constexpr int W = 160, H = 160;
    auto& camera = AddCamera({0, 20, 0}, {90, 0, 0});
    auto& ground = AddShape("Ground", {0, 0, 0}, ShapeRenderer::Shape::Plane, {0.5f, 0.7f, 0.4f, 1});
    ground.size = {80, 1, 80};
    auto& box = AddShape("Box", {0, 3, 0}, ShapeRenderer::Shape::Box, {0.9f, 0.9f, 0.9f, 1});
    renderer().settings().shadows = true;
    const auto first = Draw(W, H);
    EXPECT_TRUE(lastStats.shadowPass);
    const auto second = Draw(W, H);
    EXPECT_FALSE(lastStats.shadowPass);
    EXPECT_TRUE(lastStats.shadowMapKept);
    EXPECT_EQ(second.pixels, first.pixels);

    struct Step {
        const char* what;
        std::function<void()> change;
        bool drawsAgain;
    } steps[] = {
        {"the caster moves", [&] { box.transform().localPosition = Vec3(2, 3, 0); }, true},
        {"nothing moves", [] {}, false},
        {"the camera drifts a little", [&] { camera.transform().localPosition = Vec3(0.5f, 20, 0); }, false},
        {"the camera moves away", [&] { camera.transform().localPosition = Vec3(30, 20, 0); }, true},
        {"a caster's colour changes",
         [&] {
             box.color = {0.2f, 0.2f, 0.9f, 1};
         },
         false},
    };
    for (const Step& step : steps) {
        step.change();
        const auto frame = Draw(W, H);
        EXPECT_EQ(lastStats.shadowPass, step.drawsAgain) << step.what;
        // A renderer with no map of its own yet draws the same picture.
        platform::Renderer fresh(CAMPUS_CONTENT_DIR);
        fresh.settings() = renderer().settings();
        platform::FrameBuffer target(W, H);
        target.Bind();
        fresh.Draw(engine(), W, H);
        EXPECT_EQ(target.Read().pixels, frame.pixels) << step.what;
    }
}

TEST_F(RenderWorldTest, AModelDrawsItsPartsInTheirMaterialColoursAndABadOneDrawsNothing) {
    // The half turn makes the camera look along -z, from z 3 towards the bench at the origin.
    AddCamera({0, 0.6f, 3}, {0, 180, 0});  // in front of the bench, looking back at it
    auto& object = engine().CreateObject("Bench");
    auto& bench = object.AddComponent<platform::ModelRenderer>();
    bench.model.path = "models/bench.glb";
    const auto image = Draw(160, 90);
    EXPECT_EQ(lastStats.shapesDrawn, 2) << "the wooden and the metal part";
    // The back rest's wood (brownish: red over green over blue) at the picture's middle.
    const auto* p = image.At(80, 40);
    EXPECT_TRUE(p[0] > p[1] && p[1] > p[2] && p[0] > 60) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    // The same component now names another file, so the bench drawn before must not stay on the
    // screen.
    bench.model.path = "models/no_such_model.glb";
    Draw(160, 90);
    EXPECT_EQ(lastStats.shapesDrawn, 0);
    EXPECT_TRUE(
        LogHas(std::string("model ") + CAMPUS_CONTENT_DIR + "/models/no_such_model.glb: no such file"));
}

TEST(GltfModelTest, BadModelsAreLoadErrorsNamingTheFile) {
    platform::TempFolder dir;
    std::ifstream in(std::filesystem::path(CAMPUS_CONTENT_DIR) / "models" / "bench.glb", std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // If the file could not be read, the string would be empty and the cut model below would test
    // nothing.
    ASSERT_GT(good.size(), 100u);
    const auto write = [&](const char* name, const std::string& bytes) {
        // The stream is a temporary, destroyed at the end of this statement. That writes out and
        // closes the file before its path is returned and loaded.
        std::ofstream(dir.path() / name, std::ios::binary) << bytes;
        return dir.path() / name;
    };
    // The first file is never written. The cut one keeps the true beginning of a model, so it is
    // the lost second half that must be noticed.
    struct Case {
        std::filesystem::path file;
        const char* fault;
    } cases[] = {
        {dir.path() / "missing.glb", "no such file"},
        {write("text.glb", "this is not a model"), "not a readable glTF"},
        {write("cut.glb", good.substr(0, good.size() / 2)), "not a readable glTF"},
    };
    for (const Case& c : cases) {
        try {
            platform::LoadGlbModel(c.file);
            // Reached when the load did not throw. An exception of another type isn't caught here
            // and fails the test as well.
            ADD_FAILURE() << c.file << " loaded";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.file.string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.fault), std::string::npos) << what;
        }
    }
    // The whole bytes written the same way do load, so the failures above come from the contents
    // and not from the writing. The two parts are those counted when the bench is drawn.
    EXPECT_EQ(platform::LoadGlbModel(write("good.glb", good)).size(), 2u);
}

TEST(GltfModelTest, AMaterialNamingAPictureTheModelLacksIsALoadErrorNamingTheFileAndMaterial) {
    platform::TempFolder dir;
    tinygltf::TinyGLTF gltf;
    tinygltf::Model bench;
    std::string error, warning;
    ASSERT_TRUE(gltf.LoadBinaryFromFile(&bench, &error, &warning,
                                        CAMPUS_CONTENT_DIR + std::string("/models/bench.glb")))
        << error;
    ASSERT_FALSE(bench.materials.empty());
    // The same bench, its first material drawn with a picture: beside the model, missing, or a
    // texture the model does not hold.
    const auto withPicture = [&](const char* name, int texture, const char* picture) {
        tinygltf::Model m = bench;
        tinygltf::Image image;
        image.uri = picture;
        m.images.push_back(image);
        tinygltf::Texture t;
        t.source = static_cast<int>(m.images.size()) - 1;
        m.textures.push_back(t);
        m.materials[0].name = "wood";
        m.materials[0].pbrMetallicRoughness.baseColorTexture.index = texture;
        const auto path = dir.path() / name;
        EXPECT_TRUE(gltf.WriteGltfSceneToFile(&m, path.string(), false, true, false, true));
        return path;
    };
    std::filesystem::copy_file(CAMPUS_CONTENT_DIR + std::string("/pictures/coin.png"),
                               dir.path() / "grain.png");
    EXPECT_EQ(platform::LoadGlbModel(withPicture("beside.glb", 0, "grain.png")).size(), 2u)
        << "a picture beside the model is found";
    struct Case {
        std::filesystem::path file;
        const char* fault;
    } cases[] = {
        {withPicture("missing.glb", 0, "wood.png"), "wood.png"},
        {withPicture("no_texture.glb", 3, "grain.png"), "material \"wood\" names colour texture 3"},
    };
    for (const Case& c : cases) {
        try {
            platform::LoadGlbModel(c.file);
            ADD_FAILURE() << c.file << " loaded";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.file.string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.fault), std::string::npos) << what;
        }
    }
}

TEST(PngTest, BadPicturesAreLoadErrorsNamingTheFile) {
    platform::TempFolder dir;
    const auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(dir.path() / name, std::ios::binary) << bytes;
        return dir.path() / name;
    };
    platform::RgbaImage one;
    one.width = one.height = 64;
    // Fills 64 x 64 x 4 = 16384 bytes with values from 0 to 250 that change from one byte to the
    // next: 0, 138, 25 and so on. Swapped channels or shifted rows would show when the picture is
    // read back.
    for (int i = 0; i < 64 * 64 * 4; ++i) one.pixels.push_back(static_cast<std::uint8_t>(i * 7919 % 251));
    platform::SavePng(dir.path() / "good.png", one);
    std::ifstream in(dir.path() / "good.png", std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The cut file still begins as a PNG, so its fault is another than that of the plain text: the
    // beginning is accepted and the data after it is damaged.
    struct Case {
        std::filesystem::path file;
        const char* fault;
    } cases[] = {
        {dir.path() / "missing.png", "no such file"},
        {write("text.png", "this is not a picture"), "not a readable PNG"},
        {write("cut.png", good.substr(0, good.size() / 2)), "damaged PNG data"},
    };
    for (const Case& c : cases) {
        try {
            platform::LoadPng(c.file);
            ADD_FAILURE() << c.file << " loaded";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.file.string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.fault), std::string::npos) << what;
        }
    }
    const auto back = platform::LoadPng(dir.path() / "good.png");
    EXPECT_EQ(back.width, 64);
    // Saving and loading must give back the same bytes, alpha included, with no tolerance.
    EXPECT_EQ(back.pixels, one.pixels);
}

}  // namespace

namespace {

class RenderQualityTest : public RenderFixture {};

TEST_F(RenderQualityTest, TheQualityLevelSetsRenderScaleAndAntiAliasingOfTheWorldOnly) {
    constexpr int W = 160, H = 90;
    engine().CreateObject("Camera").AddComponent<Camera>();
    auto& box = engine().CreateObject("Box");
    box.transform().localPosition = {0, 0, 6};
    box.transform().SetLocalEulerAngles({0, 0, 30});  // edges slanting across the rows
    auto& shape = box.AddComponent<ShapeRenderer>();
    shape.color = {0.9f, 0.1f, 0.1f, 1};
    // A thin slab facing the camera, so the rows measured below cross its front and hardly touch
    // its sides, whose shading could pass for a blend.
    shape.size = {3, 3, 0.2f};
    // A white UI square in the top-left corner, from (8, 8) to (24, 24).
    auto& square = engine().CreateObject("Square");
    auto& layout = square.AddComponent<platform::UiLayout>();
    layout.anchorMin = layout.anchorMax = layout.pivot = {0, 0};
    // Given in reference pixels: a frame 160 wide scales the canvas by 160 / 1280 = 0.125, so 64
    // becomes 8 and 128 becomes 16.
    layout.position = {64, 64};
    layout.size = {128, 128};
    square.AddComponent<platform::Image>();
    // Pixels on the rows through the box that are neither the box's colour nor the sky's: the
    // blend along its edges.
    const auto blended = [&](const platform::RgbaImage& im) {
        const auto far = [](const std::uint8_t* a, const std::uint8_t* b) {
            return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])}) > 24;
        };
        int n = 0;
        // The colours to compare with are taken from the same row, the box at x 80 and the sky at
        // x 30, so a sky that changes from row to row isn't counted as blended. A pixel counts
        // when some channel is more than 24 levels away from both.
        for (int y = 35; y < 55; ++y) {
            for (int x = 30; x < 130; ++x)
                n += far(im.At(x, y), im.At(80, y)) && far(im.At(x, y), im.At(30, y));
        }
        return n;
    };
    // Drawn before any level is applied. With no blended pixel here, those counted later must come
    // from the levels.
    const auto sharp = Draw(W, H);
    ASSERT_TRUE(Reddish(sharp.At(80, 45)));
    EXPECT_EQ(blended(sharp), 0) << "blended edges without anti-aliasing at full size";
    // Level 3 softens the edges by drawing the world smaller and enlarging it, levels 4 and 5 by
    // taking several samples at full size. Either way the same count has to rise.
    struct Case {
        int level;
        float scale;
        int samples;
    } cases[] = {{3, 0.75f, 0}, {4, 1.0f, 2}, {5, 1.0f, 4}};
    for (const Case& c : cases) {
        const auto& level = platform::QualityLevels()[static_cast<std::size_t>(c.level)];
        EXPECT_FLOAT_EQ(level.renderScale, c.scale) << c.level;
        EXPECT_EQ(level.antiAliasing, c.samples) << c.level;
        // The level stays in force for the frames that follow, including the second one drawn at
        // the end of this pass.
        renderer().ApplyQuality(level);
        const auto frame = Draw(W, H);
        ASSERT_EQ(frame.width, W);
        // The world fills the frame at every scale: the box is where it was, its edges softened.
        EXPECT_TRUE(Reddish(frame.At(80, 45))) << c.level;
        // Twenty rows are searched, so this asks for more than one blended pixel a row on average.
        EXPECT_GT(blended(frame), 20) << "level " << c.level << " drew hard edges";
        // The UI is drawn at full size: the square's edges stay crisp.
        const std::uint8_t* in = frame.At(8, 16);
        const std::uint8_t* out = frame.At(7, 16);
        EXPECT_TRUE(in[0] == 255 && in[1] == 255 && in[2] == 255) << c.level;
        EXPECT_FALSE(out[0] == 255 && out[1] == 255 && out[2] == 255) << c.level;
        // The same frame twice is the same picture (pictures of play compare).
        EXPECT_EQ(Draw(W, H).pixels, frame.pixels) << c.level;
    }
}

}  // namespace
