#pragma once
#include "core/Component.h"

namespace platform {
template <class T>
class TypeBuilder;

// Ambient occlusion of a post-processing profile.
struct AmbientOcclusionSettings {
    bool enabled = false;
    int quality = 0;  // 0 the cheapest
    float intensity = 0.0f;
    static void Describe(TypeBuilder<AmbientOcclusionSettings>& t);
};

// Colour grading of a post-processing profile.
struct ColorGradingSettings {
    bool enabled = false;
    static void Describe(TypeBuilder<ColorGradingSettings>& t);
};

// A scene's post-processing volume: the effect settings the window applies where it can and the
// runner reports. The headless engine draws nothing, so the values are the whole effect.
class PostProcessVolume : public Component {
  public:
    AmbientOcclusionSettings ambientOcclusion;
    ColorGradingSettings colorGrading;

    static void Describe(TypeBuilder<PostProcessVolume>& t);
};

}  // namespace platform
