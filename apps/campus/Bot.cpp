/*
 * Plays a walkthrough path against the running game, one frame at a time. BeforeFrame takes the
 * current step and has Step try it once; a false answer means "not yet", so the same step is tried
 * again next frame until its time runs out. Pointer and aim steps go on to MiniGameStep and
 * repeated tapping to Mash, while driving goes through CurrentRide and DriveTowards. The steps act
 * on the engine's axes and buttons, on UI components and through the bot's own pointer. What a
 * step remembers between frames is kept in the Bot, and Finish clears it before the next step
 * begins.
 */
#include "Bot.h"

#include <algorithm>
#include <cmath>

#include "characters/MyCarController.h"
#include "characters/PlayerController.h"
#include "core/Engine.h"
#include "input/Input.h"
#include "kit/Bicycle.h"
#include "kit/CarDriverInput.h"
#include "kit/CharacterMotor.h"
#include "kit/PhysicsCar.h"
#include "mission/GamePlayManager.h"
#include "screens/GamePlayUIManager.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/PointerTrigger.h"
#include "ui/Text.h"
#include "ui/UiLayout.h"

namespace campus {
namespace {

// Hold and Release send these two names to SetAxis with a number; any other name goes to SetButton
// as plain on or off.
bool IsAxis(const std::string& name) {
    return name == "Horizontal" || name == "Vertical";
}

// The object's own Text wins, and only without one is a child's used, so a step may name a button
// and still read the label under it. A null object gives null.
const platform::Text* TextAt(platform::SceneObject* o) {
    if (!o) return nullptr;
    if (const auto* t = o->GetComponent<platform::Text>()) return t;
    return game::GamePlayUIManager::FirstChildText(o);
}

// The wording is used twice: in the line printed when a step begins and at the end of the failure
// message, so it has to make sense in both.
std::string Describe(const WalkStep& s) {
    switch (s.kind) {
        case WalkStep::Kind::WalkTo:
            return "walk to " + s.target;
        case WalkStep::Kind::Click:
            return "tap " + s.target;
        case WalkStep::Kind::Hold:
            return "hold " + s.target;
        case WalkStep::Kind::Release:
            return "release " + s.target;
        case WalkStep::Kind::Wait:
            return "wait " + std::to_string(s.seconds) + " s";
        case WalkStep::Kind::ExpectLog:
            return "expect log \"" + s.target + "\"";
        case WalkStep::Kind::ExpectText:
            return "expect " + s.target + " to read \"" + s.text + "\"";
        case WalkStep::Kind::ExpectActive:
            return "expect " + s.target + " on screen";
        case WalkStep::Kind::Press:
            return "press " + s.target;
        case WalkStep::Kind::Lift:
            return "lift off " + s.target;
        case WalkStep::Kind::Type:
            return "type \"" + s.text + "\" into " + s.target;
        case WalkStep::Kind::Tap:
            return "tap on " + s.target;
        case WalkStep::Kind::Drag:
            return "drag " + s.target + " to " + s.to;
        case WalkStep::Kind::Aim:
            return "aim at " + std::to_string(s.value) + " for " + std::to_string(s.seconds) + " s";
        case WalkStep::Kind::DriveTo:
            return "drive to " + s.target;
        case WalkStep::Kind::ExpectFill:
            return "expect " + s.target + " filled " + std::to_string(s.value) + " to " +
                   std::to_string(s.max);
        case WalkStep::Kind::Mash:
            return "tap " + s.target + (s.targets.size() > 1 ? " and others" : "") + " until \"" + s.text +
                   "\"";
    }
    return "?";
}

// ---- vehicles ----
// The vehicle the player is in control of: the car while its driving is allowed, else the
// bicycle while it is out; its speed along its forward.
struct Ride {
    // Null means there is no ride, and then the speed says nothing; DriveTo tests this before it
    // steers.
    const platform::Transform* transform = nullptr;
    // Signed: below zero the vehicle rolls backwards. DriveTowards needs the sign to brake the
    // right way.
    float speed = 0;
};

// The car is looked at first, so it wins if the bicycle is out as well. A vehicle without its
// PhysicsCar or Bicycle component still counts as a ride, with speed 0.
Ride CurrentRide(const platform::Engine& engine) {
    const auto* gm = game::GamePlayManager::instance(engine);
    if (!gm) return {};
    if (const auto* car = dynamic_cast<const game::MyCarController*>(gm->_Vehicle);
        car && car->Owner().ActiveInHierarchy() && car->carUserControl && car->carUserControl->allowDrive) {
        const auto* kit = car->Owner().GetComponent<platform::PhysicsCar>();
        return {&car->transform(), kit ? kit->ForwardSpeed() : 0.0f};
    }
    if (gm->_Bicycle && gm->_Bicycle->ActiveInHierarchy()) {
        const auto* bike = gm->_Bicycle->GetComponent<platform::Bicycle>();
        return {&gm->_Bicycle->transform(), bike ? bike->speed() : 0.0f};
    }
    return {};
}

// Steers towards the target as a driver would: the stick turns towards it, the throttle eases off
// near it and on sharp turns, and inside the radius the brakes bring the vehicle to a stand.
bool DriveTowards(platform::Input& input, const Ride& ride, const platform::Vec3& target, float radius) {
    // Only the distance along the ground counts; a target placed higher or lower than the vehicle
    // can still be reached.
    const platform::Vec3 d = target - ride.transform->position();
    const float dist = std::sqrt(d.x * d.x + d.z * d.z);
    if (dist <= radius) {
        input.SetAxis("Horizontal", 0);
        // Below 0.3 the vehicle counts as standing. Until then the step stays open, so the next
        // step does not begin with the vehicle still rolling. The brake is throttle against the
        // motion: at speed 5 the axis is -1, at speed -5 it is 1.
        const bool rolling = std::abs(ride.speed) > 0.3f;
        input.SetAxis("Vertical", rolling ? (ride.speed > 0 ? -1.0f : 1.0f) : 0.0f);
        return !rolling;
    }
    const platform::Vec3 f = ride.transform->forward(), r = ride.transform->right();
    // The angle from the vehicle's forward to the target, positive to the right: 0 is straight
    // ahead, and directly behind is pi either way.
    const float angle = std::atan2(d.x * r.x + d.z * r.z, d.x * f.x + d.z * f.z);
    // Half a radian off (about 29 degrees) already gives full lock; a quarter of a radian gives
    // half.
    input.SetAxis("Horizontal", std::clamp(angle * 2.0f, -1.0f, 1.0f));
    // Slow enough near the target to stop inside the radius, slower still while turning hard.
    const float wanted = std::clamp(dist * 0.6f, 1.5f, 9.0f) * (std::abs(angle) > 1.0f ? 0.4f : 1.0f);
    // Full throttle below the wanted speed, half brake once more than 1.5 above it, and coasting
    // between, so the axis does not flip every frame. At distance 10 the wanted speed is 6, so it
    // coasts from 6 to 7.5; with the target more than one radian off to the side the wanted speed
    // drops to 2.4.
    input.SetAxis("Vertical", ride.speed < wanted ? 1.0f : (ride.speed > wanted + 1.5f ? -0.5f : 0.0f));
    return false;
}

}  // namespace

void Bot::BeforeFrame(platform::Engine& engine) {
    // Several instant steps may finish in one frame; a step that waits ends the loop.
    while (!Done() && !Failed()) {
        const WalkStep& step = path_.steps[index_];
        const double now = engine.clock().realTime;
        // Also true again after RestartStep: the start time is taken anew and the step is printed
        // a second time.
        if (!begun_) {
            begun_ = true;
            stepStart_ = now;
            print_("Bot: " + Describe(step));
        }
        const double elapsed = now - stepStart_;
        // The step is tried before its time is judged, so one that succeeds on a late frame still
        // passes.
        if (!Step(engine, step, elapsed)) {
            // For Wait and Aim the seconds are the length of the step, not a limit, so reaching
            // them is success and never a timeout.
            const bool timed = step.kind == WalkStep::Kind::Wait || step.kind == WalkStep::Kind::Aim;
            if (!timed && elapsed > step.seconds) {
                // A walk or drive leaves the axes pushed between frames; without this the
                // character would go on moving after the bot has given up.
                engine.input().SetAxis("Horizontal", 0);
                engine.input().SetAxis("Vertical", 0);
                // The limit is cut to whole seconds in the message: 7.5 reads as 7.
                failure_ = step.where + ": gave up after " + std::to_string(static_cast<int>(step.seconds)) +
                           " s: " + Describe(step);
            }
            return;
        }
        Finish();
    }
}

// Everything a step remembers is reset here, and a new field of that sort belongs here too. If
// dragFrame_ kept its last value, for example, the next drag would skip its press and go straight
// to lifting. logCursor_ is left alone on purpose of order: later expectations must match later
// lines.
void Bot::Finish() {
    ++index_;
    begun_ = false;
    dragFrame_ = 0;
    rode_ = false;
    nextTap_ = -1;
}

// A failure does not advance index_, so the step looked at here is the one that failed. Only the
// four expectation kinds can be let go; a failed action keeps its failure and the walk stays
// stopped.
bool Bot::OverlookFailedLook() {
    using Kind = WalkStep::Kind;
    if (!Failed() || Done()) return false;
    const Kind kind = path_.steps[index_].kind;
    if (kind != Kind::ExpectLog && kind != Kind::ExpectText && kind != Kind::ExpectActive &&
        kind != Kind::ExpectFill)
        return false;
    failure_.clear();
    Finish();
    return true;
}

// The whole line must be equal, not just a part of it. With lines A, B, C logged, finding B moves
// the cursor to 2, so C can still be found but A no longer. A miss leaves the cursor where it is,
// and the next try searches the same lines and the new ones.
bool Bot::Logged(const std::string& line) {
    for (std::size_t i = logCursor_; i < log_.size(); ++i) {
        if (log_[i] == line) {
            logCursor_ = i + 1;
            return true;
        }
    }
    return false;
}

// The log is read before tapping, so no further tap is made once the awaited line has come.
bool Bot::Mash(platform::Engine& engine, const WalkStep& step) {
    if (Logged(step.text)) return true;
    const double now = engine.clock().realTime;
    // A negative time means no tap has been made yet, so the first one need not wait.
    if (nextTap_ >= 0 && now < nextTap_) return false;
    // One tap at most per call, on the first target in the list that is on screen and
    // interactable. When there is none, nextTap_ stays as it was and the next frame looks again.
    for (const std::string& path : step.targets) {
        platform::SceneObject* o = engine.Find(path);
        auto* button = o ? o->GetComponent<platform::Button>() : nullptr;
        if (!button || !o->ActiveInHierarchy() || !button->interactable) continue;
        button->Click();
        // A person's taps come unevenly: each gap is 60% to 140% of the mean.
        const double gap = 1.0 / step.value * std::uniform_real_distribution<double>(0.6, 1.4)(jitter_);
        // The step's value is the mean number of taps per second and must be above zero, as it
        // divides. A value of 5 gives a mean gap of 0.2 s, so the next tap falls 0.12 to 0.28 s
        // after this one. Since this runs once a frame, the frame rate also caps the pace.
        nextTap_ = now + gap;
        break;
    }
    return false;
}

// Objects are looked up afresh on every try, so one that appears later is picked up then, and a
// missing one just means waiting.
bool Bot::Step(platform::Engine& engine, const WalkStep& step, double elapsed) {
    using Kind = WalkStep::Kind;
    switch (step.kind) {
        case Kind::WalkTo: {
            platform::SceneObject* target = engine.Find(step.target);
            const auto* gm = game::GamePlayManager::instance(engine);
            if (!target || !gm || !gm->_CurrentPlayer || !gm->_CurrentPlayer->Owner().ActiveInHierarchy())
                return false;
            const platform::Vec3 d =
                target->transform().position() - gm->_CurrentPlayer->transform().position();
            const float dist = std::sqrt(d.x * d.x + d.z * d.z);
            // Tested before the direction is worked out: a distance of zero ends here and never
            // reaches the divisions below.
            if (dist <= step.radius) {
                engine.input().SetAxis("Horizontal", 0);
                engine.input().SetAxis("Vertical", 0);
                return true;
            }
            // The axes are read in the frame the character's motor reads them in (its camera's).
            const auto* motor = gm->_CurrentPlayer->Owner().GetComponent<platform::CharacterMotor>();
            const float h = motor ? glm::radians(motor->AxesHeading()) : 0.0f;
            const float x = d.x / dist, z = d.z / dist;
            // Turns the world direction into the motor's frame. With a heading of 90 degrees and
            // the target along +x, the result is horizontal 0 and vertical 1: straight ahead for
            // the camera.
            engine.input().SetAxis("Horizontal", x * std::cos(h) - z * std::sin(h));
            engine.input().SetAxis("Vertical", x * std::sin(h) + z * std::cos(h));
            return false;
        }
        case Kind::Click: {
            platform::SceneObject* o = engine.Find(step.target);
            auto* button = o ? o->GetComponent<platform::Button>() : nullptr;
            if (!button || !o->ActiveInHierarchy() || !button->interactable) return false;
            // The button's own answer decides; if it is false, the click is tried again next
            // frame.
            return button->Click();
        }
        case Kind::Hold:
            if (IsAxis(step.target))
                engine.input().SetAxis(step.target, step.value);
            else
                engine.input().SetButton(step.target, true);
            // The step ends at once but the input stays set, so it holds through the following
            // steps until a Release or another step writes the same name.
            return true;
        case Kind::Release:
            if (IsAxis(step.target))
                engine.input().SetAxis(step.target, 0);
            else
                engine.input().SetButton(step.target, false);
            return true;
        case Kind::Wait:
            // The tiny allowance keeps a rounding error from costing one more frame.
            return elapsed >= step.seconds - 1e-9;
        case Kind::ExpectLog:
            return Logged(step.target);
        case Kind::ExpectText: {
            const auto* t = TextAt(engine.Find(step.target));
            // A key is wanted in the language the game shows.
            return t && t->text == engine.strings().Format(step.text, step.args);
        }
        case Kind::ExpectActive: {
            const auto* o = engine.Find(step.target);
            return o && o->ActiveInHierarchy();
        }
        // Hold-to-act controls and text fields, reached the way a finger and a keyboard reach them.
        case Kind::Press:
        case Kind::Lift: {
            platform::SceneObject* o = engine.Find(step.target);
            auto* trigger = o ? o->GetComponent<platform::PointerTrigger>() : nullptr;
            if (!trigger) return false;
            return step.kind == Kind::Press ? trigger->PointerDown(platform::Vec3(0.0f))
                                            : trigger->PointerUp(platform::Vec3(0.0f));
        }
        case Kind::Type: {
            platform::SceneObject* o = engine.Find(step.target);
            auto* field = o ? o->GetComponent<platform::InputField>() : nullptr;
            // As a person does: into the field, type, Enter; the keyboard is the window's own.
            platform::UiKeyboard& keys = pointer_.keyboard();
            // Nothing is typed before the field has taken the focus, so a retry cannot enter the
            // text twice.
            if (!field || !keys.Focus(engine, *field)) return false;
            keys.Text(engine, step.text);
            keys.Enter(engine);
            return true;
        }
        case Kind::Tap:
        case Kind::Drag:
        case Kind::Aim:
            return MiniGameStep(engine, step, elapsed);
        // Vehicles
        case Kind::DriveTo: {
            const platform::SceneObject* target = engine.Find(step.target);
            const Ride ride = CurrentRide(engine);
            // A place that ends the ride (the game takes the player off) counts as reached.
            if (!ride.transform) return rode_;
            if (!target) return false;
            // Set only once there is both a vehicle and a target. Without a vehicle, a step that
            // has not steered yet goes on waiting, while one that has is finished.
            rode_ = true;
            return DriveTowards(engine.input(), ride, target->transform().position(), step.radius);
        }
        case Kind::ExpectFill: {
            platform::SceneObject* o = engine.Find(step.target);
            const auto* image = o ? o->GetComponent<platform::Image>() : nullptr;
            // Both ends belong to the range, widened by 0.0001 for float rounding.
            return image && image->fillAmount() >= step.value - 1e-4f &&
                   image->fillAmount() <= step.max + 1e-4f;
        }
        case Kind::Mash:
            return Mash(engine, step);
    }
    return false;
}

// ---- mini-game steps ----------------------------------------------------------------------------
namespace {

constexpr platform::UiCanvas kBotCanvas{};  // the reference canvas: a pixel is a reference pixel
constexpr int kDragMoves = 12;              // frames of moving between press and release

// On false, x and y are left as they were, so the caller must not use them. The centre of a hidden
// object is not given.
bool CentreOf(platform::Engine& engine, const std::string& path, float& x, float& y) {
    const platform::SceneObject* o = engine.Find(path);
    if (!o || !o->ActiveInHierarchy()) return false;
    const platform::ScreenRect r = platform::RectOf(*o, kBotCanvas);
    x = r.x + r.w / 2;
    y = r.y + r.h / 2;
    return true;
}

// The element a press at (x, y) lands on is `path` or lies under it.
bool LandsOn(platform::Engine& engine, const std::string& path, float x, float y) {
    // The walk goes up from the topmost element, so a press that hits a button's label counts as a
    // press on the button.
    for (const platform::SceneObject* o = platform::UiElementAt(engine, kBotCanvas, x, y); o;
         o = o->Parent()) {
        if (o->Path() == path) return true;
    }
    return false;
}

}  // namespace

bool Bot::MiniGameStep(platform::Engine& engine, const WalkStep& step, double elapsed) {
    using Kind = WalkStep::Kind;
    float x = 0, y = 0;
    switch (step.kind) {
        case Kind::Tap:
            // Only once nothing covers it, as a finger would find it.
            if (!CentreOf(engine, step.target, x, y)) return false;
            if (!LandsOn(engine, step.target, x, y)) {
                // The time is also judged after this call, so this can only be true on the frame
                // in which the step gives up, and the line is printed once, just before the
                // failure.
                if (const auto* top = platform::UiElementAt(engine, kBotCanvas, x, y);
                    top && elapsed > step.seconds)
                    print_("Bot: " + step.target + " is covered by " + top->Path());
                return false;
            }
            pointer_.Down(engine, kBotCanvas, x, y);
            pointer_.Up(engine, kBotCanvas, x, y);
            return true;
        case Kind::Drag: {
            if (dragFrame_ == 0) {
                if (!CentreOf(engine, step.target, x, y) || !LandsOn(engine, step.target, x, y)) return false;
                float tx = 0, ty = 0;
                // The end is looked up before the press, so a missing end leaves no finger held
                // down.
                if (!CentreOf(engine, step.to, tx, ty)) return false;
                pointer_.Down(engine, kBotCanvas, x, y);
                dragFrom_[0] = x;
                dragFrom_[1] = y;
                // The end point is fixed now, offset included; if that element moves during the
                // drag, the finger does not follow it.
                dragTo_[0] = tx + step.offsetX;
                dragTo_[1] = ty + step.offsetY;
                dragFrame_ = 1;
                return false;
            }
            // The finger rests one frame at the end before it lifts, so the game sees it there.
            const float t = static_cast<float>(std::min(dragFrame_, kDragMoves)) / kDragMoves;
            // From 100 to 220, for example, the third move has t = 0.25 and puts x at 130.
            x = dragFrom_[0] + (dragTo_[0] - dragFrom_[0]) * t;
            y = dragFrom_[1] + (dragTo_[1] - dragFrom_[1]) * t;
            // Counts 1 to 12 move, the twelfth reaching the end point; count 13 lifts. With the
            // press, a drag therefore takes fourteen frames.
            if (dragFrame_++ <= kDragMoves) {
                pointer_.Move(engine, kBotCanvas, x, y);
                return false;
            }
            pointer_.Up(engine, kBotCanvas, x, y);
            return true;
        }
        case Kind::Aim:
            // The axis is let go here, or the aim would go on turning into the next step.
            if (elapsed >= step.seconds - 1e-9) {
                engine.input().SetAxis("Horizontal", 0);
                return true;
            }
            engine.input().SetAxis("Horizontal", step.value);
            return false;
        default:
            return false;
    }
}
// ---- end of mini-game steps ----------------------------------------------------------------------

}  // namespace campus
