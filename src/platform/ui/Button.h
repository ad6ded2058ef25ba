#pragma once
#include "core/Component.h"
#include "core/Event.h"

namespace platform {
template <class T>
class TypeBuilder;

// A clickable button. A click reaches onClick only while the button is live and interactable.
class Button : public Component {
  public:
    bool interactable = true;
    Event<> onClick;

    // What a person's tap does. Returns whether the click was taken.
    bool Click();
    void SetInteractable(bool value) { interactable = value; }

    static void Describe(TypeBuilder<Button>& t);

  private:
    // Bindable methods return nothing; an authored "Click" discards the result.
    void ClickFromEvent() { Click(); }
};

}  // namespace platform
