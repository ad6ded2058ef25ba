// Every UI element the content holds, in every scene (switched-off screens too): each box lies
// inside the canvas and each text fits its box at its size, on the reference canvas and on a
// full-HD window. Needs the UI font, not a GL context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/SceneObject.h"
#include "game/Game.h"
#include "mission/GamePlayManager.h"
#include "mission/MissionObjectives.h"
#include "render/gl/FontBook.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/UiLayout.h"

namespace {

using namespace platform;

using testing_support::PathOf;

// Half a pixel of slack for rounding.
constexpr float kSlack = 0.5f;

// `text` laid out as `style` lays out its own, in `style`'s box.
void CheckText(FontBook& fonts, const Text& style, const std::string& text, const SceneObject& o,
               const UiCanvas& canvas, const std::string& where, std::vector<std::string>& faults) {
    const ScreenRect r = RectOf(o, canvas);
    const int pixelSize = std::max(1, static_cast<int>(std::lround(style.fontSize * canvas.Scale())));
    const TextBlock block =
        LayOutText(fonts, text, pixelSize, r.w, r.h, style.wrap, static_cast<int>(style.alignment),
                   static_cast<int>(style.verticalAlignment));
    if (block.width > r.w + kSlack || block.height > r.h + kSlack) {
        faults.push_back(where + ": \"" + text + "\" at " + std::to_string(int(style.fontSize)) + " needs " +
                         std::to_string(int(block.width)) + " x " + std::to_string(int(block.height)) +
                         ", its box is " + std::to_string(int(r.w)) + " x " + std::to_string(int(r.h)));
    }
}

std::string Where(const SceneObject& o, const UiCanvas& canvas) {
    return PathOf(o) + " at " + std::to_string(int(canvas.width)) + "x" + std::to_string(int(canvas.height));
}

// Every UI element (a layout, text, image or button; one without a layout fills its parent).
void Check(FontBook& fonts, const SceneObject& o, const UiCanvas& canvas, std::vector<std::string>& faults) {
    if (o.GetComponent<UiLayout>() || o.GetComponent<Text>() || o.GetComponent<Image>() ||
        o.GetComponent<Button>()) {
        const ScreenRect r = RectOf(o, canvas);
        if (r.x < -kSlack || r.y < -kSlack || r.x + r.w > canvas.width + kSlack ||
            r.y + r.h > canvas.height + kSlack) {
            faults.push_back(Where(o, canvas) + ": box (" + std::to_string(r.x) + ", " + std::to_string(r.y) +
                             ", " + std::to_string(r.w) + " x " + std::to_string(r.h) +
                             ") leaves the canvas");
        }
        if (const Text* text = o.GetComponent<Text>(); text && !text->text.empty())
            CheckText(fonts, *text, text->text, o, canvas, Where(o, canvas), faults);
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i) Check(fonts, o.Child(i), canvas, faults);
}

TEST(RenderUiFitTest, EveryTextFitsItsBoxAndEveryBoxTheCanvas) {
    FontBook fonts;
    if (!fonts.HasFont()) GTEST_SKIP() << "no UI font installed";
    const UiCanvas canvases[] = {{1280, 720}, {1920, 1080}};
    for (const char* scene : {"splash", "menu", "gameplay", "fightclub"}) {
        game::Game g(game::GameOptions{CAMPUS_CONTENT_DIR, {}, 1});
        g.LoadScene(scene);
        std::vector<std::string> faults;

        for (const UiCanvas& canvas : canvases) {
            for (const auto& root : g.engine().Roots()) Check(fonts, *root, canvas, faults);
        }
        // The level statements the HUD shows in its objective and hints boxes, every mode's.
        if (const auto* manager = game::GamePlayManager::instance(platform::Engine::Current());
            manager && manager->_LevelsData) {
            for (const char* box : {"HUD/ObjectiveScreen/Text", "HUD/HintsScreen/Text"}) {
                const SceneObject* o = g.engine().Find(box);
                ASSERT_TRUE(o && o->GetComponent<Text>()) << box;
                for (int mode = 0; mode < 4; ++mode) {
                    for (const std::string& statement : manager->_LevelsData->LevelStatements(mode)) {
                        for (const UiCanvas& canvas : canvases)
                            CheckText(fonts, *o->GetComponent<Text>(), statement, *o, canvas,
                                      Where(*o, canvas), faults);
                    }
                }
            }
        }
        std::string list;
        for (const auto& f : faults) list += "\n  " + f;
        EXPECT_TRUE(faults.empty()) << scene << ":" << list;
    }
}

}  // namespace
