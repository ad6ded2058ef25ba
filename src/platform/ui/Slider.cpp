/*
 * Holds a number between two ends and mirrors it to an optional fill picture. Drag turns a 0..1
 * place into a value and hands it to SetValue; each way of storing a value here goes through Clamp
 * and then ShowFill.
 */
#include "ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "reflect/Reflection.h"
#include "ui/Image.h"

namespace platform {

float Slider::Clamp(float v) const {
    // Reversed ends are authoring slips; the slider still holds a value between them.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    if (!wholeNumbers) return std::clamp(v, lo, hi);
    // The nearest whole number between the ends (ends that are not whole numbers bound it inwards).
    return std::clamp(std::round(v), std::ceil(lo), std::max(std::ceil(lo), std::floor(hi)));
}

void Slider::SetValue(float newValue) {
    const float v = Clamp(newValue);
    if (v == value) return;
    value = v;
    // The picture is updated first, so listeners find it matching the new value.
    ShowFill();
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float newValue) {
    value = Clamp(newValue);
    ShowFill();
}

void Slider::ShowFill() {
    if (fillImage) fillImage->SetFillAmount(normalizedValue());
}

float Slider::normalizedValue() const {
    // Reversed ends work too: from 10 to 0, a value of 7 gives -3 / -10 = 0.3.
    const float span = maxValue - minValue;
    return span == 0.0f ? 0.0f : (value - minValue) / span;
}

bool Slider::Drag(float normalized) {
    if (!IsLive() || !interactable) return false;
    SetValue(minValue + std::clamp(normalized, 0.0f, 1.0f) * (maxValue - minValue));
    return true;
}

void Slider::Awake() {
    value = Clamp(value);
    ShowFill();
}

void Slider::Describe(TypeBuilder<Slider>& t) {
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("value", &Slider::value);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    t.Field("interactable", &Slider::interactable);
    t.Field("onValueChanged", &Slider::onValueChanged);
    t.Field("fillImage", &Slider::fillImage);
    t.Method<&Slider::SetValue>("SetValue");
}

}  // namespace platform
