#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace platform {
class Engine;
}

namespace campus {

class Bot;
struct WalkStep;

// The monkey's own doings between the walkthrough's steps, at random moments: pausing and
// resuming (with a second press of pause now and then), Escape as the window maps it, Skip, a tap
// on any button a finger reaches, walking off in some direction, standing idle, and letting the
// clock or the hunger run out. While it does one, the bot waits; afterwards the bot's step starts
// over.
class MonkeyActions {
  public:
    using Print = std::function<void(const std::string&)>;
    // The same seed makes the same choices at the same moments.
    MonkeyActions(std::uint64_t seed, Print print);

    // Before each frame; true when the bot may play its step this frame. `step` is the bot's
    // current step (null when its walk is over).
    bool BeforeFrame(platform::Engine& engine, Bot& bot, const WalkStep* step);
    int done() const { return done_; }

    // What runs out: the level's clock or its hunger, as if the player had waited them out. Each
    // acts only while that bar runs; true when it did.
    enum class RunOut { Clock, Hunger };
    static bool Exhaust(const platform::Engine& engine, RunOut what);
    static bool Running(const platform::Engine& engine, RunOut what);

  private:
    enum class Doing { Nothing, Paused, Walking, Idle };
    void Start(platform::Engine& engine, double now);
    void Pause(platform::Engine& engine, double now);
    void Finish(platform::Engine& engine, Bot& bot, double now);
    double Uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(rng_);
    }

    Print print_;
    std::mt19937_64 rng_;
    double nextAt_ = -1;  // real time of the next doing
    Doing doing_ = Doing::Nothing;
    double until_ = 0;        // when the current doing ends
    double pressAgain_ = -1;  // paused: when pause is pressed a second time (-1: not this time)
    int done_ = 0;
    // The bot's step restarts after a doing only so often: a step that cannot end (the doing did
    // what it waited for) still runs out of time.
    static constexpr int kRestartsPerStep = 2;
    std::size_t restartedStep_ = ~std::size_t{0};
    int restarts_ = 0;
};

}  // namespace campus
