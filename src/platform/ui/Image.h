#pragma once
#include <algorithm>

#include "core/Component.h"
#include "core/Math.h"
#include "reflect/Authored.h"

namespace platform {

// A picture of the UI. Its fill amount (how much of it shows, for bars) stays within 0..1.
class Image : public Component {
  public:
    // How a partial fill shows: left to right, bottom to top, or clockwise from twelve o'clock.
    enum class FillMethod { Horizontal, Vertical, Radial };

    Color color;
    AssetPath sprite;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Whether a pointer landing on the picture stops there; off for overlays such as a fade panel,
    // which cover the screen without taking the taps meant for what lies under them.
    bool blocksPointer = true;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float value) { fillAmount_ = std::clamp(value, 0.0f, 1.0f); }

    // Authored data is written straight into the field, so the bound is applied again here.
    void Awake() override { SetFillAmount(fillAmount_); }
    static void Describe(TypeBuilder<Image>& t);

  private:
    float fillAmount_ = 1.0f;
};

template <>
inline const EnumNames EnumNamesOf<Image::FillMethod> = {{"Horizontal", 0}, {"Vertical", 1}, {"Radial", 2}};

}  // namespace platform
