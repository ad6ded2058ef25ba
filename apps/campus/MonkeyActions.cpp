#include "MonkeyActions.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Bot.h"
#include "MonkeyScreens.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "input/Input.h"
#include "mission/GamePlayManager.h"
#include "mission/TimeController.h"
#include "ui/Button.h"

namespace campus {
namespace {

// The button the window's Escape (and a gamepad's Start) presses.
constexpr const char* kEscapeButton = "HUD/HumanControls/PauseBtn";

game::TimeController* Clock(const platform::Engine& engine) {
    const auto* gm = game::GamePlayManager::instance(engine);
    return gm ? gm->_TimeController : nullptr;
}

// Escape as the window maps it: the pause button clicked, wherever it is on screen.
void Escape(platform::Engine& engine) {
    if (platform::SceneObject* o = engine.Find(kEscapeButton)) {
        if (auto* b = o->GetComponent<platform::Button>()) b->Click();
    }
}

bool Under(const platform::SceneObject* o, const platform::SceneObject* root) {
    for (; root && o; o = o->Parent()) {
        if (o == root) return true;
    }
    return false;
}

}  // namespace

MonkeyActions::MonkeyActions(std::uint64_t seed, Print print)
    : print_(std::move(print)), rng_(seed * 0x9e3779b97f4a7c15ULL + 0x6d6f6e6b6579ULL) {}

bool MonkeyActions::Running(const platform::Engine& engine, RunOut what) {
    const game::TimeController* t = Clock(engine);
    return t && (what == RunOut::Clock ? t->startTimer : t->hungerStart);
}

bool MonkeyActions::Exhaust(const platform::Engine& engine, RunOut what) {
    game::TimeController* t = Clock(engine);
    if (!Running(engine, what)) return false;
    // One step from the end: the next physics step runs it out as waiting would.
    if (what == RunOut::Clock)
        t->time = 0.1f;
    else
        t->currentHunger = 0.1f;
    return true;
}

bool MonkeyActions::BeforeFrame(platform::Engine& engine, Bot& bot, const WalkStep* step) {
    const double now = engine.clock().realTime;
    if (nextAt_ < 0) nextAt_ = now + Uniform(0.5, 6);
    if (doing_ == Doing::Paused && pressAgain_ >= 0 && now >= pressAgain_) {
        pressAgain_ = -1;
        print_("Monkey: pause pressed again while paused");
        Escape(engine);
    }
    if (doing_ != Doing::Nothing) {
        if (now < until_) return false;
        Finish(engine, bot, now);
        return true;
    }
    if (now < nextAt_) return true;
    // A drag or an aim in the middle of its move is left to finish.
    if (step && (step->kind == WalkStep::Kind::Drag || step->kind == WalkStep::Kind::Aim)) return true;
    Start(engine, now);
    nextAt_ = now + 0.5 + std::exponential_distribution<double>(1.0 / 4.5)(rng_);
    return doing_ == Doing::Nothing;
}

void MonkeyActions::Start(platform::Engine& engine, double now) {
    ++done_;
    // A hint the player opened is read and closed, most times at the next doing.
    if (platform::SceneObject* hint = MonkeyScreens::HintShown(engine);
        hint && std::bernoulli_distribution(0.8)(rng_)) {
        const std::vector<platform::SceneObject*> buttons = MonkeyScreens::ReachableControls(engine, hint);
        if (!buttons.empty()) {
            print_("Monkey: tap " + buttons.front()->Path());
            MonkeyScreens::Tap(engine, *buttons.front());
        }
        return;
    }
    enum Choice { kPause, kEscape, kSkip, kTap, kWalk, kIdle, kClock, kHunger };
    // Walking off and standing idle cost the level's clock, so they come less often than the rest.
    static constexpr double kWeights[] = {26, 12, 10, 24, 10, 6, 1, 1};
    const auto choice =
        static_cast<Choice>(std::discrete_distribution<int>(std::begin(kWeights), std::end(kWeights))(rng_));
    switch (choice) {
        case kPause:
        case kEscape: {
            if (choice == kEscape) {
                print_("Monkey: Escape");
                Escape(engine);
            } else if (platform::SceneObject* pause = MonkeyScreens::FindNamed(engine, "PauseBtn");
                       pause && MonkeyScreens::Reachable(engine, *pause)) {
                print_("Monkey: tap " + pause->Path());
                MonkeyScreens::Tap(engine, *pause);
            }
            if (!MonkeyScreens::FindNamed(engine, "ResumeBtn")) return;  // nothing paused
            Pause(engine, now);
            return;
        }
        case kSkip:
            if (platform::SceneObject* skip = MonkeyScreens::FindNamed(engine, "SkipBtn");
                skip && MonkeyScreens::Reachable(engine, *skip)) {
                print_("Monkey: tap " + skip->Path());
                MonkeyScreens::Tap(engine, *skip);
            }
            return;
        case kTap: {
            // Any button a finger reaches, but not the modal screens' (leaving the level, or the
            // paused level's own buttons, are the pause's doing).
            std::vector<platform::SceneObject*> buttons = MonkeyScreens::ReachableControls(engine);
            const platform::SceneObject* modal = MonkeyScreens::TopModal(engine).screen;
            std::erase_if(buttons, [&](const platform::SceneObject* b) {
                return b->name == "PauseBtn" || Under(b, modal);
            });
            if (buttons.empty()) return;
            // The HUD's helpers (the hint, food for a video) are tapped less than what the play offers.
            std::vector<double> weights;
            weights.reserve(buttons.size());
            for (const platform::SceneObject* b : buttons)
                weights.push_back(MonkeyScreens::Helper(*b) ? 1 : 4);
            const platform::SceneObject* b = buttons[static_cast<std::size_t>(
                std::discrete_distribution<int>(weights.begin(), weights.end())(rng_))];
            print_("Monkey: tap " + b->Path());
            MonkeyScreens::Tap(engine, *b);
            return;
        }
        case kWalk: {
            const double angle = Uniform(0, 2 * 3.14159265358979);
            print_("Monkey: walk away");
            engine.input().SetAxis("Horizontal", static_cast<float>(std::cos(angle)));
            engine.input().SetAxis("Vertical", static_cast<float>(std::sin(angle)));
            doing_ = Doing::Walking;
            until_ = now + Uniform(0.3, 2.0);
            return;
        }
        case kIdle:
            print_("Monkey: stand idle");
            doing_ = Doing::Idle;
            until_ = now + Uniform(0.5, 3.0);
            return;
        case kClock:
        case kHunger: {
            const RunOut what = choice == kClock ? RunOut::Clock : RunOut::Hunger;
            if (Exhaust(engine, what))
                print_(what == RunOut::Clock ? "Monkey: wait out the clock" : "Monkey: wait out the hunger");
            return;
        }
    }
}

void MonkeyActions::Pause(platform::Engine& /*engine*/, double now) {
    doing_ = Doing::Paused;
    until_ = now + Uniform(0.1, 1.5);
    // Now and then pause is pressed again while paused, as an impatient player does.
    pressAgain_ = std::bernoulli_distribution(0.5)(rng_) ? now + Uniform(0.05, until_ - now) : -1;
}

void MonkeyActions::Finish(platform::Engine& engine, Bot& bot, double /*now*/) {
    if (doing_ == Doing::Paused) {
        if (platform::SceneObject* resume = MonkeyScreens::FindNamed(engine, "ResumeBtn");
            resume && MonkeyScreens::Reachable(engine, *resume)) {
            print_("Monkey: tap " + resume->Path());
            MonkeyScreens::Tap(engine, *resume);
        }
    } else if (doing_ == Doing::Walking) {
        engine.input().SetAxis("Horizontal", 0);
        engine.input().SetAxis("Vertical", 0);
    }
    doing_ = Doing::Nothing;
    pressAgain_ = -1;
    if (bot.stepIndex() != restartedStep_) {
        restartedStep_ = bot.stepIndex();
        restarts_ = 0;
    }
    if (restarts_++ < kRestartsPerStep) bot.RestartStep();
}

}  // namespace campus
