#pragma once

#include "core/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
class Text;
class Strings;
class Engine;
}  // namespace platform

namespace game {

// The settings screen's language and reading options: each button steps to the next choice, which
// is stored and applied at once (a new language shows every text anew). The labels say the choice
// in force.
class ReadingSettings : public platform::Component {
  public:
    platform::Text* languageText = nullptr;
    platform::Text* textSpeedText = nullptr;
    platform::Text* autoAdvanceText = nullptr;

    void LanguageBtnClicked();
    void TextSpeedBtnClicked();
    void AutoAdvanceBtnClicked();
    void Refresh();

    void OnEnable() override;
    static void Describe(platform::TypeBuilder<ReadingSettings>& t);
};

}  // namespace game
