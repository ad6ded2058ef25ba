/*
 * Counts updates and turns the count into a rate whenever real time passes the end of a period.
 */
#include "mission/FPSCounter.h"

#include "core/Engine.h"

namespace game {
namespace {
double RealTime(const platform::Engine& engine) {
    return engine.clock().realTime;
}
}  // namespace

void FPSCounter::Start() {
    m_FpsNextPeriod = static_cast<float>(RealTime(engine())) + fpsMeasurePeriod;
}

void FPSCounter::Update() {
    if (fixedFps > 0) {
        m_CurrentFps = fixedFps;
        return;
    }
    ++m_FpsAccumulator;
    if (RealTime(engine()) > m_FpsNextPeriod) {
        // With a period of 0.5 s, 30 counted frames give 30 / 0.5 = 60.
        m_CurrentFps = static_cast<int>(static_cast<float>(m_FpsAccumulator) / fpsMeasurePeriod);
        m_FpsAccumulator = 0;
        m_FpsNextPeriod += fpsMeasurePeriod;
    }
}

}  // namespace game
