#pragma once
#include "core/Component.h"

namespace game {

// Frames per second over half-second periods of real time, so it keeps counting while the game
// is paused. Reports 0 until the first period has passed.
class FPSCounter : public platform::Component {
  public:
    static constexpr float fpsMeasurePeriod = 0.5f;
    int m_FpsAccumulator = 0;
    float m_FpsNextPeriod = 0;
    int m_CurrentFps = 0;
    // When above 0, the rate reported from the first frame on instead of the one measured (the
    // runner's --fps: trying the game as a slower or faster device).
    int fixedFps = 0;

    void Start() override;
    void Update() override;
};

}  // namespace game
