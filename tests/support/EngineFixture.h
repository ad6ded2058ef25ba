#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "core/Engine.h"
#include "core/Log.h"

namespace platform {
class SceneObject;
}

namespace testing_support {

// "Root/Child/Grandchild": where an object stands in its scene, for a failure message.
std::string PathOf(const platform::SceneObject& o);

// Owns an engine with an in-memory settings store and a fixed frame time, and runs frames.
class EngineFixture : public ::testing::Test {
  protected:
    EngineFixture();
    ~EngineFixture() override;

    platform::Engine& engine() { return *engine_; }
    platform::Clock& clock() { return engine_->clock(); }

    // One frame of the fixture's frame time (or `dt`).
    void Frame(double dt = -1);
    void Frames(int n);
    // Frames until `seconds` of real time have passed.
    void RunSeconds(double seconds);
    // Frames until `pred` holds or `maxSeconds` of real time pass; returns whether it held.
    template <class Pred>
    bool RunUntil(Pred pred, double maxSeconds = 60) {
        const double end = clock().realTime + maxSeconds;
        while (!pred()) {
            if (clock().realTime >= end) return false;
            Frame();
        }
        return true;
    }
    bool LogHas(std::string_view line) const { return platform::Log::Contains(line); }

    double frameTime = 0.02;

  private:
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace testing_support
