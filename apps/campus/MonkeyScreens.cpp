/*
 * Reads the live UI tree the way a finger would: it works out which elements are shown, which of
 * them a press at their centre would land on, and which screens opened or closed between calls.
 * Geometry and picking use one reference canvas, so a control judged reachable here is pressed by
 * Tap at that same point. The queries are static and keep nothing; Changed alone updates state,
 * comparing the live screens with the list it kept from an earlier call. The pause, fail and
 * loading queries ask the gameplay HUD first and the karate match second, since either can hold
 * such a screen.
 */
#include "MonkeyScreens.h"

#include <algorithm>

#include "activities/fightclub/FightClubUIManager.h"
#include "activities/fightclub/KarateManager.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "mission/GamePlayManager.h"
#include "screens/GamePlayUIManager.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/PointerTrigger.h"
#include "ui/Slider.h"
#include "ui/UiLayout.h"
#include "ui/UiPointer.h"

namespace campus {
namespace {

constexpr platform::UiCanvas kCanvas{};  // the reference canvas, as the bot taps it

// Null counts as not shown, so callers can pass a manager's screen pointer without testing it
// first.
bool Shown(const platform::SceneObject* o) {
    return o && o->ActiveInHierarchy();
}

// The element, or the nearest parent, that answers a pointer (as the pointer picks it).
const platform::SceneObject* Responder(const platform::SceneObject* o) {
    // The element hit may be a child of the control, such as a label, so the climb starts at the
    // element itself and stops at the nearest one with any of these four components. A null start
    // gives null.
    for (; o; o = o->Parent()) {
        if (o->GetComponent<platform::Button>() || o->GetComponent<platform::Slider>() ||
            o->GetComponent<platform::PointerTrigger>() || o->GetComponent<platform::InputField>())
            return o;
    }
    return nullptr;
}

// False for an empty rectangle or a centre off the canvas. The right and bottom edges lie outside,
// so an x equal to the canvas width is refused. x and y are written either way, which Tap relies
// on.
bool Centre(const platform::SceneObject& o, float& x, float& y) {
    const platform::ScreenRect r = platform::RectOf(o, kCanvas);
    x = r.x + r.w / 2;
    y = r.y + r.h / 2;
    return r.w > 0 && r.h > 0 && x >= 0 && y >= 0 && x < kCanvas.width && y < kCanvas.height;
}

// Calls `visit` on every live object under `o`, `o` included, in tree order.
template <class Visit>
void EachShown(const platform::SceneObject& o, Visit& visit) {
    // An inactive object hides its whole subtree, so the walk does not go on to the children.
    if (!o.ActiveInHierarchy()) return;
    visit(o);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) EachShown(o.Child(i), visit);
}

// `visit` comes in by value but is passed down by reference, so a single copy sees the whole walk
// and can carry state from one object to the next.
template <class Visit>
void EachShown(platform::Engine& engine, const platform::SceneObject* root, Visit visit) {
    if (root) {
        EachShown(*root, visit);
        return;
    }
    for (const auto& r : engine.Roots()) EachShown(*r, visit);
}

// A live control a finger can work: an interactable button, a hold-to-act control, a text field
// or a slider.
bool Control(const platform::SceneObject& o) {
    // A button decides alone: one that is not interactable is no control, even when the same
    // object also has a pointer trigger.
    if (const auto* b = o.GetComponent<platform::Button>()) return b->IsLive() && b->interactable;
    const platform::Component* c = o.GetComponent<platform::PointerTrigger>();
    if (!c) c = o.GetComponent<platform::InputField>();
    if (!c) c = o.GetComponent<platform::Slider>();
    return c && c->IsLive();
}

// A layout element at the top of its UI tree is a screen even when it is empty. One nested under
// another layout element needs both children and a picture, so a lone icon inside a panel does not
// count.
bool IsScreen(const platform::SceneObject& o) {
    if (!o.GetComponent<platform::UiLayout>()) return false;
    const platform::SceneObject* parent = o.Parent();
    if (!parent || !parent->GetComponent<platform::UiLayout>()) return true;
    return o.ChildCount() > 0 && o.GetComponent<platform::Image>();
}

}  // namespace

platform::ModalScreen MonkeyScreens::TopModal(platform::Engine& engine) {
    return platform::TopModalScreen(engine, kCanvas);
}

namespace {

// The gameplay scene's HUD, where a level runs.
const game::GamePlayUIManager* GameplayHud(const platform::Engine& engine) {
    const auto* gm = game::GamePlayManager::instance(engine);
    // The cast gives null when the scene's UI manager is of another type, and callers treat that
    // like having no manager.
    return gm ? dynamic_cast<const game::GamePlayUIManager*>(gm->_UIManager) : nullptr;
}

}  // namespace

bool MonkeyScreens::Helper(const platform::SceneObject& button) {
    return button.name == "PauseBtn" || button.name == "HintBtn" || button.name == "HungerVideoBtn";
}

platform::SceneObject* MonkeyScreens::HintShown(const platform::Engine& engine) {
    const game::GamePlayUIManager* hud = GameplayHud(engine);
    platform::SceneObject* hint = hud ? hud->_HintsScreen : nullptr;
    return Shown(hint) ? hint : nullptr;
}

bool MonkeyScreens::PauseShown(const platform::Engine& engine) {
    if (const game::GamePlayUIManager* hud = GameplayHud(engine); hud && Shown(hud->_PauseScreen))
        return true;
    const auto* match = game::KarateManager::Instance(engine);
    return match && match->uiManager && Shown(match->uiManager->pauseScreen);
}

bool MonkeyScreens::OfLevel(const platform::Engine& engine, const platform::SceneObject& object) {
    const auto* gm = game::GamePlayManager::instance(engine);
    const platform::SceneObject* hud = gm && gm->_UIManager ? &gm->_UIManager->Owner() : nullptr;
    const auto* match = game::KarateManager::Instance(engine);
    const platform::SceneObject* fight = match && match->uiManager ? &match->uiManager->Owner() : nullptr;
    // The climb starts at the object itself, so the HUD's own root counts as HUD. An absent
    // manager leaves a null above, which no `o` in the loop can equal.
    for (const platform::SceneObject* o = &object; o; o = o->Parent()) {
        if (o == hud || o == fight) return false;
    }
    return true;
}

bool MonkeyScreens::FailScreenShown(const platform::Engine& engine) {
    if (const game::GamePlayUIManager* hud = GameplayHud(engine); hud && Shown(hud->_GameOverScreen))
        return true;
    const auto* match = game::KarateManager::Instance(engine);
    return match && match->uiManager && Shown(match->uiManager->gameOverScreen);
}

bool MonkeyScreens::Leaving(const platform::Engine& engine) {
    if (const game::GamePlayUIManager* hud = GameplayHud(engine); hud && Shown(hud->_LoadingScreen))
        return true;
    const auto* match = game::KarateManager::Instance(engine);
    return match && match->uiManager && Shown(match->uiManager->loadingScreen);
}

bool MonkeyScreens::Answers(platform::Engine& engine, const platform::SceneObject& object) {
    float x = 0, y = 0;
    if (!Centre(object, x, y)) return false;
    // The responder of whatever lies on top must be this very object. A label inside a button
    // leads up to the button and passes; a covering panel leads elsewhere, or to null, and fails.
    return Responder(platform::UiElementAt(engine, kCanvas, x, y)) == &object;
}

bool MonkeyScreens::Reachable(platform::Engine& engine, const platform::SceneObject& control) {
    return Control(control) && Answers(engine, control);
}

std::vector<platform::SceneObject*> MonkeyScreens::ShownControls(platform::Engine& engine,
                                                                 const platform::SceneObject* root) {
    std::vector<platform::SceneObject*> buttons;
    EachShown(engine, root, [&](const platform::SceneObject& o) {
        if (Control(o)) buttons.push_back(const_cast<platform::SceneObject*>(&o));
    });
    return buttons;
}

std::vector<platform::SceneObject*> MonkeyScreens::ReachableControls(platform::Engine& engine,
                                                                     const platform::SceneObject* root) {
    std::vector<platform::SceneObject*> buttons = ShownControls(engine, root);
    std::erase_if(buttons, [&](const platform::SceneObject* o) { return !Reachable(engine, *o); });
    return buttons;
}

std::string MonkeyScreens::CoveredBy(platform::Engine& engine, const platform::SceneObject& object) {
    float x = 0, y = 0;
    if (!Centre(object, x, y)) return "off the screen";
    const platform::SceneObject* top = platform::UiElementAt(engine, kCanvas, x, y);
    return top ? top->Path() : "nothing";
}

platform::SceneObject* MonkeyScreens::FindNamed(platform::Engine& engine, std::string_view name,
                                                const platform::SceneObject* root) {
    const platform::SceneObject* found = nullptr;
    EachShown(engine, root, [&](const platform::SceneObject& o) {
        // The walk has no early stop, so the test on `found` is what keeps the first match when a
        // later object has the same name.
        if (!found && o.name == name) found = &o;
    });
    return const_cast<platform::SceneObject*>(found);
}

void MonkeyScreens::Tap(platform::Engine& engine, const platform::SceneObject& object) {
    float x = 0, y = 0;
    // The result of Centre is not looked at, so a caller that needs the tap to land asks Reachable
    // or Answers first.
    Centre(object, x, y);
    platform::UiPointer finger;
    finger.Down(engine, kCanvas, x, y);
    finger.Up(engine, kCanvas, x, y);
}

bool MonkeyScreens::Changed(platform::Engine& engine) {
    // An unchanged live count is taken to mean the same screens, which spares the walk on quiet
    // frames. collectedAt_ starts at the largest value, so the first call goes on to collect.
    if (engine.liveChanges() == collectedAt_) return false;
    collectedAt_ = engine.liveChanges();
    std::vector<const platform::SceneObject*> now;
    EachShown(engine, nullptr, [&](const platform::SceneObject& o) {
        if (IsScreen(o)) now.push_back(&o);
    });
    // The pointers kept from the earlier call are compared but not followed, since their objects
    // may be gone by now.
    if (now == screens_) return false;
    // Named by the first screen that is new, else by the count that closed.
    lastChange_.clear();
    for (const platform::SceneObject* o : now) {
        if (std::find(screens_.begin(), screens_.end(), o) == screens_.end()) {
            lastChange_ = "opened " + o->Path();
            break;
        }
    }
    if (lastChange_.empty()) lastChange_ = "closed a screen";
    screens_ = std::move(now);
    return true;
}

}  // namespace campus
