#pragma once
#include "core/Component.h"
#include "reflect/Authored.h"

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

// Colour grading of a post-processing profile: every drawn colour looked up in `lookupTable`, a
// PNG of 16 squares of 16 x 16 side by side (square b for blue b/15, red to the right, green
// downwards; content/art/make_color_grading.py writes the game's).
struct ColorGradingSettings {
    bool enabled = false;
    AssetPath lookupTable;
    static void Describe(TypeBuilder<ColorGradingSettings>& t);
};

// A scene's post-processing volume: the effects the renderer applies to the world it draws (the
// first live volume counts): ambient occlusion darkening creases and corners, and colour grading.
// The headless engine draws nothing, so there the values are the whole effect.
class PostProcessVolume : public Component {
  public:
    AmbientOcclusionSettings ambientOcclusion;
    ColorGradingSettings colorGrading;

    static void Describe(TypeBuilder<PostProcessVolume>& t);
};

}  // namespace platform
