#pragma once
#include "core/Component.h"
#include "core/Event.h"

namespace platform {
class Image;
template <class T>
class TypeBuilder;

// A slider of the UI (volume, progress). Its value stays within minValue..maxValue (rounded to a
// whole number when wholeNumbers); a change of value raises onValueChanged with the new value.
class Slider : public Component {
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;  // the value steps by whole numbers (a count, a level)
    bool interactable = true;
    Event<float> onValueChanged;
    // The picture that shows the value (a bar's fill): its fill amount follows normalizedValue().
    Image* fillImage = nullptr;

    // The handle is as tall as the slider and this share of its height wide, centred on the value.
    static constexpr float kHandleWidth = 0.6f;

    // Clamps, stores and raises onValueChanged when the stored value changed.
    void SetValue(float newValue);
    // Clamps and stores without raising the event (restoring a saved setting).
    void SetValueWithoutNotify(float newValue);
    // Where the value sits between the ends, 0..1.
    float normalizedValue() const;
    // What a person's drag to a place on the slider does; ignored unless live and interactable.
    bool Drag(float normalized);

    void Awake() override;
    static void Describe(TypeBuilder<Slider>& t);

  private:
    float Clamp(float v) const;
    void ShowFill();
};

}  // namespace platform
