// The splash and menu screens as a person meets them in the window: each button drawn where it
// is laid out and on top there, and a pointer pressed and released at its centre fires its binding.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "device/DateClock.h"
#include "game/Game.h"
#include "render/gl/FrameBuffer.h"
#include "render/gl/OffscreenContext.h"
#include "render/gl/Renderer.h"
#include "scene/Scenes.h"
#include "ui/UiLayout.h"
#include "ui/UiPointer.h"

namespace {

using platform::SceneObject;

constexpr double kFrame = 0.02;
constexpr unsigned char kPrimary[3] = {242, 165, 65};    // accent orange
constexpr unsigned char kSecondary[3] = {46, 111, 186};  // school blue

class MenuPointerTest : public ::testing::TestWithParam<std::pair<int, int>> {
  protected:
    static void SetUpTestSuite() {
        if (!context_) context_ = platform::OffscreenContext::Create(why_);
    }
    void SetUp() override {
        if (!context_) GTEST_SKIP() << "no offscreen OpenGL context: " << why_;
        context_->MakeCurrent();
        renderer_ = std::make_unique<platform::Renderer>(CAMPUS_CONTENT_DIR);
        game_ = std::make_unique<game::Game>(game::GameOptions{CAMPUS_CONTENT_DIR, {}, 1});
        engine().dateClock().SetToday({2024, 5, 1});
        game_->LoadScene("splash");
    }

    platform::Engine& engine() { return game_->engine(); }
    platform::UiCanvas canvas() const {
        return {static_cast<float>(GetParam().first), static_cast<float>(GetParam().second)};
    }
    bool Shows(const std::string& path) {
        const SceneObject* o = engine().Find(path);
        return o && o->ActiveInHierarchy();
    }
    template <class Pred>
    bool RunUntil(Pred pred, double seconds = 10) {
        for (double t = 0; !pred(); t += kFrame) {
            if (t > seconds) return false;
            engine().Tick(kFrame);
        }
        return true;
    }

    // Draws the frame and checks the button at `path` shows its own colour inside its box (beside
    // its centred label), so nothing is drawn over it and it is on screen; then presses and
    // releases the pointer at its centre.
    void Press(const std::string& path, const unsigned char colour[3]) {
        SCOPED_TRACE(path);
        SceneObject* button = engine().Find(path);
        ASSERT_TRUE(button && button->ActiveInHierarchy());
        const platform::ScreenRect r = platform::RectOf(*button, canvas());
        const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
        ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= canvas().width && r.y + r.h <= canvas().height)
            << "off screen at " << r.x << "," << r.y << " " << r.w << "x" << r.h;

        platform::FrameBuffer target(GetParam().first, GetParam().second);
        target.Bind();
        renderer_->Draw(engine(), GetParam().first, GetParam().second);
        const platform::RgbaImage frame = target.Read();
        const auto* p = frame.At(static_cast<int>(r.x + r.w * 0.06f), static_cast<int>(cy));
        const int off = std::abs(p[0] - colour[0]) + std::abs(p[1] - colour[1]) + std::abs(p[2] - colour[2]);
        EXPECT_LT(off, 24) << "drawn as " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);

        pointer_.Down(engine(), canvas(), cx, cy);
        pointer_.Up(engine(), canvas(), cx, cy);
        engine().Tick(kFrame);
    }

  private:
    // One per binary (slow to make), kept to the end of the process: ending it unloads the GL
    // driver, whose few blocks still held would then show up as leaks from a module nobody can name.
    static inline std::unique_ptr<platform::OffscreenContext>& context_ =
        *new std::unique_ptr<platform::OffscreenContext>();
    static inline std::string why_;
    std::unique_ptr<platform::Renderer> renderer_;
    std::unique_ptr<game::Game> game_;
    platform::UiPointer pointer_;
};

TEST_P(MenuPointerTest, ConsentThenMenuButtonsAnswerAPointerAtTheirCentres) {
    ASSERT_TRUE(RunUntil([&] { return Shows("Splash/PrivacyPolicyPanel"); }));
    Press("Splash/PrivacyPolicyPanel/AcceptBtn", kPrimary);
    EXPECT_FALSE(Shows("Splash/PrivacyPolicyPanel")) << "accepting did not close the consent screen";
    ASSERT_TRUE(RunUntil([&] { return engine().scenes().ActiveIndex() == 1; }));
    engine().Tick(kFrame);

    // A fresh installation opens on the daily reward, over the main menu.
    ASSERT_TRUE(Shows("DailyRewards/Panel"));
    Press("DailyRewards/Panel/ClaimBtn", kPrimary);
    ASSERT_FALSE(Shows("DailyRewards/Panel"));

    Press("MainMenu/SettingsBtn", kSecondary);
    ASSERT_TRUE(Shows("Settings")) << "settings did not open";
    EXPECT_TRUE(Shows("MainMenu")) << "settings open over the main menu";
    Press("Settings/BackBtn", kPrimary);
    ASSERT_FALSE(Shows("Settings"));

    Press("MainMenu/PlayBtn", kPrimary);
    EXPECT_TRUE(Shows("ModeSelection")) << "play did not open the mode selection";
    EXPECT_FALSE(Shows("MainMenu"));
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, MenuPointerTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
