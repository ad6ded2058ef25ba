// The splash and the menu show the campus itself from the air behind their panels: a camera high
// above the street that keeps the campus's landmarks in the picture while it sways, and screens
// over it that dim it instead of hiding it behind a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "core/Engine.h"
#include "device/TempFolder.h"
#include "game/Game.h"
#include "progress/PrefsHandler.h"
#include "render/Camera.h"
#include "render/CameraView.h"
#include "scene/Scenes.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace {
using platform::SceneObject;

constexpr double kFrame = 0.02;
constexpr float kWindowAspect = 16.0f / 9.0f;

// Landmarks a player knows the campus by; each must stay well inside the picture.
constexpr const char* kLandmarks[] = {"Campus/Gate/Beam", "Campus/FrontSquare/Flagpole",
                                      "Campus/TeachingBuilding/Roof", "Campus/SportsGround/Court"};

class AerialViewTest : public ::testing::Test {
  protected:
    platform::Engine& engine() { return game_->engine(); }
    void Tick() { engine().Tick(kFrame); }
    bool Shows(const std::string& path) {
        const SceneObject* o = engine().Find(path);
        return o && o->ActiveInHierarchy();
    }

    // The camera in view is high above the campus, looking down on it, with every landmark
    // inside the picture's inner 90 %.
    void ExpectCampusInView(const std::string& when) {
        const platform::Camera* cam = platform::Camera::InView(engine().Roots());
        ASSERT_NE(cam, nullptr) << when;
        EXPECT_GE(cam->transform().position().y, 30.0f) << when;
        EXPECT_LT(cam->transform().forward().y, -0.5f) << when;
        const glm::mat4 clip = platform::ProjectionOf(*cam, kWindowAspect) * platform::ViewOf(*cam);
        for (const char* path : kLandmarks) {
            const SceneObject* landmark = engine().Find(path);
            ASSERT_NE(landmark, nullptr) << path;
            const glm::vec4 p = clip * glm::vec4(landmark->transform().position(), 1.0f);
            ASSERT_GT(p.w, 0.0f) << path << " is behind the camera " << when;
            EXPECT_LE(std::max(std::abs(p.x / p.w), std::abs(p.y / p.w)), 0.9f) << path << " " << when;
        }
    }

    platform::TempFolder data{"campus_aerial"};
    std::unique_ptr<game::Game> game_ =
        std::make_unique<game::Game>(game::GameOptions{CAMPUS_CONTENT_DIR, data.path(), 1});
};

TEST_F(AerialViewTest, SplashAndMenuKeepTheCampusInViewThroughTheWholeSway) {
    game_->LoadScene("splash");
    Tick();
    // The splash until the consent panel asks.
    while (!Shows("Splash/PrivacyPolicyPanel")) {
        ASSERT_LT(engine().clock().realTime, 5.0);
        ExpectCampusInView("at the splash, " + std::to_string(engine().clock().realTime) + " s");
        if (HasFailure()) return;
        Tick();
    }
    auto* accept = engine().Find("Splash/PrivacyPolicyPanel/AcceptBtn")->GetComponent<platform::Button>();
    ASSERT_TRUE(accept && accept->Click());
    while (engine().scenes().ActiveIndex() != 1) {
        ASSERT_LT(engine().clock().realTime, 10.0);
        Tick();
    }
    // Two sways and more at the menu: the view stays on the campus, and still moves after the
    // first sway is over.
    float west = 1e9f, east = -1e9f;
    const double start = engine().clock().realTime;
    for (int frame = 0; engine().clock().realTime < start + 130; ++frame, Tick()) {
        if (frame % 25 != 0) continue;
        const double in = engine().clock().realTime - start;
        ExpectCampusInView("at the menu, " + std::to_string(in) + " s in");
        if (HasFailure()) return;
        if (in < 65) continue;
        const float x = platform::Camera::InView(engine().Roots())->transform().position().x;
        west = std::min(west, x);
        east = std::max(east, x);
    }
    EXPECT_GT(east - west, 8.0f) << "the menu's view stands still";
}

// Each screen the menu can show over the whole window lets the campus through: a dim of at most
// 60 % black, never a picture over it. (The loading screen covers the world on purpose.)
TEST_F(AerialViewTest, ScreensOverTheWholeWindowDimTheCampusRatherThanHideIt) {
    struct Screen {
        const char* scene;
        const char* path;
    };
    const Screen screens[] = {
        {"splash", "Splash"},
        {"splash", "Splash/PrivacyPolicyPanel"},
        {"menu", "MainMenuLiveScene"},
        {"menu", "ModeSelection"},
        {"menu", "LevelSelection"},
        {"menu", "CharacterSelection"},
        {"menu", "Store"},
        {"menu", "Achievements"},
        {"menu", "Settings"},
        {"menu", "Exit"},
        {"menu", "DailyRewards/Panel"},
    };
    std::string loaded;
    for (const Screen& s : screens) {
        if (loaded != s.scene) {
            game_->LoadScene(s.scene);
            Tick();
            loaded = s.scene;
        }
        const SceneObject* screen = engine().Find(s.path);
        ASSERT_NE(screen, nullptr) << s.path;
        for (const auto& c : screen->Components()) {
            const auto* image = dynamic_cast<const platform::Image*>(c.get());
            if (!image) continue;
            EXPECT_TRUE(image->sprite.path.empty())
                << s.path << " covers the campus with " << image->sprite.path;
            EXPECT_LE(image->color.a, 0.6f + 1e-4f) << s.path;
        }
    }
}

}  // namespace
