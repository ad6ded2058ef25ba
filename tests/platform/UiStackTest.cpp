// The UI's bands: what draws on top is what the pointer reaches, whatever order the file authors
// the screens in, and the modal screen on top answers with the buttons a person can press.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "RenderFixture.h"
#include "core/SceneObject.h"
#include "scene/SceneLoader.h"
#include "ui/Button.h"
#include "ui/PointerTrigger.h"
#include "ui/UiLayer.h"
#include "ui/UiPointer.h"
#include "ui/UiStack.h"

namespace {

using namespace platform;

constexpr UiCanvas kCanvas{};  // the reference canvas

// A layout placing an element by its top-left corner in reference pixels from its parent's.
std::string At(int x, int y, int w, int h) {
    return R"({"type": "UiLayout", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "size": [)" + std::to_string(w) + ", " +
           std::to_string(h) + "]}";
}

// The gameplay screens as a level has them: the HUD with its pause screen, a banner and the fade,
// and then, later in the file, a level's drag board whose piece lies where Resume and Retry are.
std::string HudAndBoard() {
    return R"({"objects": [
      {"name": "HUD", "components": [{"type": "UiLayer", "layer": "Hud"}], "children": [
        {"name": "PauseBtn", "components": [)" +
           At(1180, 20, 80, 60) + R"(, {"type": "Image", "color": [0.2, 0.4, 0.7, 1]}, {"type": "Button"}]},
        {"name": "PauseScreen", "active": false,
         "components": [{"type": "UiLayer", "layer": "Modal"}, {"type": "Image", "color": [0, 0, 0, 0.6]}],
         "children": [
           {"name": "ResumeBtn", "components": [)" +
           At(490, 250, 300, 70) +
           R"(, {"type": "Image", "color": [0.95, 0.65, 0.25, 1]}, {"type": "Button"}],
            "children": [{"name": "Label", "components": [{"type": "Text", "text": "继续"}]}]},
           {"name": "RetryBtn", "components": [)" +
           At(490, 350, 300, 70) +
           R"(, {"type": "Image", "color": [0.2, 0.45, 0.75, 1]}, {"type": "Button"}]},
           {"name": "Cover", "active": false, "components": [)" +
           At(470, 240, 340, 90) + R"(, {"type": "Image", "color": [1, 1, 1, 1]}]}
         ]},
        {"name": "Notification", "active": false,
         "components": [{"type": "UiLayer", "layer": "Banner"}, )" +
           At(340, 340, 600, 90) + R"(, {"type": "Image", "color": [1, 1, 1, 1]}]},
        {"name": "LoadingScreen", "active": false,
         "components": [{"type": "UiLayer", "layer": "Modal"}, {"type": "Image", "color": [0.1, 0.1, 0.1, 1]}]},
        {"name": "FadePanel", "components": [{"type": "UiLayer", "layer": "Fade"}, {"type": "Image", "color": [0, 0, 0, 0]}]}
      ]},
      {"name": "Level", "children": [
        {"name": "Board", "components": [{"type": "UiLayer", "layer": "Screen"}, )" +
           At(190, 90, 900, 540) + R"(, {"type": "Image", "color": [0.98, 0.98, 0.97, 1]}],
         "children": [{"name": "Piece", "components": [)" +
           At(250, 150, 400, 200) +
           R"(, {"type": "Image", "color": [0.8, 0.25, 0.2, 1]}, {"type": "PointerTrigger"}]}]}
      ]}
    ]})";
}

void Load(Engine& engine, const std::string& json) {
    for (auto& root : SceneLoader::LoadString(engine, json, "scenes/bands.json"))
        engine.AddRoot(std::move(root));
}

void Centre(Engine& engine, const std::string& path, float& x, float& y) {
    const ScreenRect r = RectOf(*engine.Find(path), kCanvas);
    x = r.x + r.w / 2;
    y = r.y + r.h / 2;
}

// The path of the element a pointer at (x, y) reaches, "" for none.
std::string Hit(Engine& engine, float x, float y) {
    const SceneObject* o = UiElementAt(engine, kCanvas, x, y);
    return o ? o->Path() : std::string();
}

class UiStackTest : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        Load(engine(), HudAndBoard());
        Frame();
    }
    SceneObject& Object(const std::string& path) {
        SceneObject* o = engine().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // A person's tap at the centre of `path`.
    void TapCentre(const std::string& path) {
        float x = 0, y = 0;
        Centre(engine(), path, x, y);
        pointer.Down(engine(), kCanvas, x, y);
        pointer.Up(engine(), kCanvas, x, y);
    }
    UiPointer pointer;
};

TEST_F(UiStackTest, TheBandIsAnAuthoredFieldInheritedByEverythingUnderIt) {
    ASSERT_NE(Object("HUD").GetComponent<UiLayer>(), nullptr);
    EXPECT_EQ(Object("HUD").GetComponent<UiLayer>()->layer, UiLayer::Band::Hud);
    Object("HUD/PauseScreen").SetActive(true);
    UiStack stack;
    stack.Rebuild(engine());
    const auto band = [&](const std::string& path) {
        for (const UiStack::Entry& e : stack.Entries()) {
            if (e.object->Path() == path) return static_cast<int>(e.band);
        }
        return -1;
    };
    EXPECT_EQ(band("HUD/PauseBtn"), static_cast<int>(UiLayer::Band::Hud));
    EXPECT_EQ(band("HUD/PauseScreen/ResumeBtn/Label"), static_cast<int>(UiLayer::Band::Modal));
    EXPECT_EQ(band("HUD/FadePanel"), static_cast<int>(UiLayer::Band::Fade));
    EXPECT_EQ(band("Level/Board/Piece"), static_cast<int>(UiLayer::Band::Screen));
    // Bottom to top: the board, authored last, comes first.
    ASSERT_FALSE(stack.Entries().empty());
    EXPECT_EQ(stack.Entries().front().object->Path(), "Level/Board");
    EXPECT_EQ(stack.Entries().back().object->Path(), "HUD/FadePanel");
    EXPECT_TRUE(
        std::is_sorted(stack.Entries().begin(), stack.Entries().end(),
                       [](const UiStack::Entry& a, const UiStack::Entry& b) { return a.band < b.band; }));
}

TEST_F(UiStackTest, TheModalScreenTakesThePointerOverABoardAuthoredAfterIt) {
    int resumed = 0;
    Object("HUD/PauseScreen/ResumeBtn").GetComponent<Button>()->onClick.AddListener([&] { ++resumed; });
    const auto& piece = *Object("Level/Board/Piece").GetComponent<PointerTrigger>();
    float x = 0, y = 0;
    Centre(engine(), "HUD/PauseScreen/ResumeBtn", x, y);

    // Playing: the piece lies where Resume will be, and a press there picks it up.
    EXPECT_EQ(Hit(engine(), x, y), "Level/Board/Piece");
    pointer.Down(engine(), kCanvas, x, y);
    EXPECT_TRUE(piece.pressed());
    pointer.Up(engine(), kCanvas, x, y);

    // Paused: the same point is Resume's, and the tap resumes without touching the piece.
    Object("HUD/PauseScreen").SetActive(true);
    EXPECT_EQ(Hit(engine(), x, y), "HUD/PauseScreen/ResumeBtn");
    pointer.Down(engine(), kCanvas, x, y);
    EXPECT_FALSE(piece.pressed());
    pointer.Up(engine(), kCanvas, x, y);
    EXPECT_EQ(resumed, 1);
    // Around the pause screen's buttons its backdrop takes the pointer: the board is out of reach.
    EXPECT_EQ(Hit(engine(), 300, 600), "HUD/PauseScreen");
}

TEST_F(UiStackTest, AnInactiveModalScreenTakesNothing) {
    int clicks = 0;
    for (const char* b : {"HUD/PauseScreen/ResumeBtn", "HUD/PauseScreen/RetryBtn"})
        Object(b).GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    for (const char* b : {"HUD/PauseScreen/ResumeBtn", "HUD/PauseScreen/RetryBtn"}) {
        TapCentre(b);
        float x = 0, y = 0;
        Centre(engine(), b, x, y);
        EXPECT_EQ(Hit(engine(), x, y), "Level/Board/Piece") << b;
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(TopModalScreen(engine(), kCanvas).screen, nullptr);
    // Switched off again after a pause, it lets the board have the pointer back.
    Object("HUD/PauseScreen").SetActive(true);
    Object("HUD/PauseScreen").SetActive(false);
    EXPECT_EQ(Hit(engine(), 640, 285), "Level/Board/Piece");
}

TEST_F(UiStackTest, BannersAndTheFadeLetThePointerThroughToTheModalScreen) {
    int retried = 0;
    Object("HUD/PauseScreen/RetryBtn").GetComponent<Button>()->onClick.AddListener([&] { ++retried; });
    Object("HUD/PauseScreen").SetActive(true);
    Object("HUD/Notification").SetActive(true);  // over Retry, and the fade over everything
    TapCentre("HUD/PauseScreen/RetryBtn");
    EXPECT_EQ(retried, 1);
    // With no screen under it, a banner is no target either.
    Object("HUD/PauseScreen").SetActive(false);
    EXPECT_EQ(Hit(engine(), 350, 385), "Level/Board");
}

TEST_F(UiStackTest, TheTopModalScreenListsTheButtonsAPointerAtTheirCentresPresses) {
    struct Case {
        const char* what;
        std::vector<std::string> on, off, notInteractable;
        std::string screen;  // "" for none
        std::vector<std::string> buttons;
    };
    const std::string pause = "HUD/PauseScreen", resume = "HUD/PauseScreen/ResumeBtn",
                      retry = "HUD/PauseScreen/RetryBtn";
    const Case cases[] = {
        {"playing", {}, {}, {}, "", {}},
        {"paused", {pause}, {}, {}, pause, {resume, retry}},
        {"paused, Retry not interactable", {pause}, {}, {retry}, pause, {resume}},
        {"paused, Resume switched off", {pause}, {resume}, {}, pause, {retry}},
        {"paused, Resume covered by the screen's own panel",
         {pause, "HUD/PauseScreen/Cover"},
         {},
         {},
         pause,
         {retry}},
        {"paused, a banner over Retry", {pause, "HUD/Notification"}, {}, {}, pause, {resume, retry}},
        {"loading over the pause screen", {pause, "HUD/LoadingScreen"}, {}, {}, "HUD/LoadingScreen", {}},
    };
    for (const Case& c : cases) {
        engine().DestroyAllButSurvivors();
        Load(engine(), HudAndBoard());
        Frame();
        for (const std::string& path : c.on) Object(path).SetActive(true);
        for (const std::string& path : c.off) Object(path).SetActive(false);
        for (const std::string& path : c.notInteractable)
            Object(path).GetComponent<Button>()->interactable = false;
        const ModalScreen top = TopModalScreen(engine(), kCanvas);
        EXPECT_EQ(top.screen ? top.screen->Path() : std::string(), c.screen) << c.what;
        std::vector<std::string> buttons;
        for (const Button* b : top.buttons) buttons.push_back(b->Owner().Path());
        EXPECT_EQ(buttons, c.buttons) << c.what;
        // Each listed button is what a tap at its centre presses.
        for (Button* b : top.buttons) {
            int clicks = 0;
            b->onClick.AddListener([&] { ++clicks; });
            TapCentre(b->Owner().Path());
            EXPECT_EQ(clicks, 1) << c.what << ": " << b->Owner().Path();
            b->onClick.RemoveAllListeners();
        }
    }
}

// ---- drawn ----------------------------------------------------------------------------------

class UiStackDrawTest : public testing_support::RenderFixture {};

// An opaque element at a place of the reference canvas, in a band when `band` names one.
std::string Element(const std::string& name, const char* band, int x, int y, int w, int h,
                    const std::string& colour, const std::string& children = "") {
    std::string json = R"({"name": ")" + name + R"(", "components": [)";
    if (band) json += R"({"type": "UiLayer", "layer": ")" + std::string(band) + R"("}, )";
    json += At(x, y, w, h) + R"(, {"type": "Image", "color": )" + colour + "}]";
    if (!children.empty()) json += R"(, "children": [)" + children + "]";
    return json + "}";
}

TEST_F(UiStackDrawTest, WhatDrawsOnTopAtAPointIsWhatThePointerReachesThere) {
    // Authored against band order: a modal screen with a screen-band part, then the HUD with a
    // modal part, then an unbanded board over most of the canvas. Children are placed from their
    // parent's corner.
    const std::string json = R"({"objects": [)" +
                             Element("Pause", "Modal", 100, 100, 400, 300, "[1, 0, 0, 1]",
                                     Element("Aside", "Screen", 300, 0, 300, 300, "[0, 1, 0, 1]")) +
                             ", " +
                             Element("Hud", "Hud", 300, 300, 600, 300, "[0, 0, 1, 1]",
                                     Element("HudPopUp", "Modal", 500, 200, 200, 200, "[1, 1, 0, 1]")) +
                             ", " + Element("Board", nullptr, 50, 50, 1150, 630, "[1, 0, 1, 1]") + "]}";
    Load(engine(), json);
    Frame();
    const auto image = Draw(1280, 720);
    struct Probe {
        int x, y;
        std::string top;  // "" where nothing is
    };
    const Probe probes[] = {
        {450, 200, "Pause"},         // over its own screen-band part and the board
        {600, 200, "Board"},         // the board is later in the same band as Pause's part
        {450, 350, "Pause"},         // a modal screen over the HUD
        {600, 350, "Hud"},           // the HUD over the screens
        {850, 550, "Hud/HudPopUp"},  // a modal part of the HUD over it
        {950, 650, "Hud/HudPopUp"},  // ... and over the board
        {100, 600, "Board"},         // the board alone
        {20, 20, ""},                // nothing
    };
    const struct {
        const char* path;
        unsigned char rgb[3];
    } colours[] = {{"Pause", {255, 0, 0}},
                   {"Pause/Aside", {0, 255, 0}},
                   {"Hud", {0, 0, 255}},
                   {"Hud/HudPopUp", {255, 255, 0}},
                   {"Board", {255, 0, 255}}};
    for (const Probe& p : probes) {
        const std::uint8_t* px = image.At(p.x, p.y);
        std::string drawn;
        for (const auto& c : colours) {
            if (px[0] == c.rgb[0] && px[1] == c.rgb[1] && px[2] == c.rgb[2]) drawn = c.path;
        }
        EXPECT_EQ(drawn, p.top) << "drawn at " << p.x << "," << p.y;
        EXPECT_EQ(Hit(engine(), static_cast<float>(p.x), static_cast<float>(p.y)), p.top)
            << "pointed at " << p.x << "," << p.y;
    }
}

TEST_F(UiStackDrawTest, ABoardAuthoredAfterThePauseScreenDrawsUnderIt) {
    Load(engine(), HudAndBoard());
    Frame();
    float x = 0, y = 0;
    Centre(engine(), "HUD/PauseScreen/RetryBtn", x, y);  // Retry has no label to draw over it
    const auto playing = Draw(1280, 720);
    const std::uint8_t* piece = playing.At(static_cast<int>(x), static_cast<int>(y));
    EXPECT_GT(piece[0], 180);  // the red piece
    EXPECT_LT(piece[2], 90);

    engine().Find("HUD/PauseScreen")->SetActive(true);
    const auto paused = Draw(1280, 720);
    const std::uint8_t* retry = paused.At(static_cast<int>(x), static_cast<int>(y));
    EXPECT_LT(retry[0], 80);  // Retry's blue, undimmed: nothing lies over it
    EXPECT_GT(retry[2], 170);
    // The board's part outside the pause screen's buttons shows dimmed under its backdrop.
    const std::uint8_t* board = paused.At(250, 600);
    EXPECT_LT(board[0], 130);
    EXPECT_GT(board[0], 70);
}

TEST_F(UiStackDrawTest, ABandChangedWhilePlayingMovesTheElementInTheDrawingAndForThePointer) {
    Load(engine(), HudAndBoard());
    engine().Find("HUD/PauseScreen")->SetActive(true);
    Frame();
    float x = 0, y = 0;
    Centre(engine(), "HUD/PauseScreen/RetryBtn", x, y);
    const auto before = Draw(1280, 720);
    EXPECT_GT(before.At(static_cast<int>(x), static_cast<int>(y))[2], 170);  // Retry's blue
    // Nothing else changes, so only the band tells the renderer its list is out of date.
    engine().Find("Level/Board")->GetComponent<UiLayer>()->layer = UiLayer::Band::Modal;
    const auto after = Draw(1280, 720);
    const std::uint8_t* px = after.At(static_cast<int>(x), static_cast<int>(y));
    EXPECT_GT(px[0], 180);  // the red piece, now the last modal element
    EXPECT_LT(px[2], 90);
    EXPECT_EQ(Hit(engine(), x, y), "Level/Board/Piece");
}

}  // namespace
