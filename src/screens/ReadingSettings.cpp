/*
 * Steps the language, text speed and auto-advance settings, one button each, and rewrites the
 * labels after a step. Refresh builds all three labels from the stored options and the string
 * table's current language, so handlers don't edit labels themselves. The labels are also the
 * route to the string tables, so changing the language needs at least one label that has a table.
 */
#include "screens/ReadingSettings.h"

#include <string>

#include "core/Engine.h"
#include "progress/GameTexts.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "screens/MenusManager.h"
#include "ui/Strings.h"
#include "ui/Text.h"

namespace game {
namespace {

// The string tables the screen's labels show; the engine's, reached through a label.
platform::Strings* TablesOf(const ReadingSettings& s) {
    // The first label that is set and has a table is enough, so the language button works even
    // when languageText is missing.
    for (const platform::Text* t : {s.languageText, s.textSpeedText, s.autoAdvanceText})
        if (t && t->Table()) return t->Table();
    return nullptr;
}

}  // namespace

void ReadingSettings::OnEnable() {
    Refresh();
}

void ReadingSettings::LanguageBtnClicked() {
    MenusManager::ClickSound(engine());
    platform::Strings* strings = TablesOf(*this);
    if (!strings || strings->Languages().empty()) return;
    const auto& languages = strings->Languages();
    // Stays 0 when the current language is not in the list, which selects the first one. Otherwise
    // the step wraps: with three languages, index 2 leads to (2 + 1) % 3 = 0.
    std::size_t next = 0;
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (languages[i].code == strings->Language()) next = (i + 1) % languages.size();
    // The choice is stored only when the table reports success, so a failed switch is not
    // remembered.
    if (strings->SetLanguage(languages[next].code)) PrefsHandler::ChooseLanguage(languages[next].code);
    Refresh();
}

void ReadingSettings::TextSpeedBtnClicked() {
    MenusManager::ClickSound(engine());
    ReadingOptions reading = PrefsHandler::Reading();
    reading.textSpeed = ReadingOptions::NextTextSpeed(reading.textSpeed);
    PrefsHandler::Reading(reading);
    Refresh();
}

void ReadingSettings::AutoAdvanceBtnClicked() {
    MenusManager::ClickSound(engine());
    // The options are stored as one value, so they are read first and written back whole; this
    // keeps the text speed as it was.
    ReadingOptions reading = PrefsHandler::Reading();
    reading.autoAdvance = !reading.autoAdvance;
    PrefsHandler::Reading(reading);
    Refresh();
}

void ReadingSettings::Refresh() {
    const ReadingOptions reading = PrefsHandler::Reading();
    if (languageText) {
        const platform::Strings* strings = languageText->Table();
        std::string name;
        if (strings)
            for (const auto& l : strings->Languages())
                if (l.code == strings->Language()) name = l.name;
        languageText->Show(texts::kLanguage, {{"name", name}});
    }
    if (textSpeedText) {
        // kPerFrame and kInstant are special values of the same field and get their own wording.
        // They must be tested before the last branch, which prints the value as a number.
        if (reading.textSpeed == ReadingOptions::kPerFrame)
            textSpeedText->Show(texts::kTextSpeedNormal);
        else if (reading.textSpeed == ReadingOptions::kInstant)
            textSpeedText->Show(texts::kTextSpeedInstant);
        else
            textSpeedText->Show(texts::kTextSpeedCps, {{"cps", std::to_string(reading.textSpeed)}});
    }
    if (autoAdvanceText)
        autoAdvanceText->Show(texts::kAutoAdvance,
                              {{"state", std::string(reading.autoAdvance ? texts::kOn : texts::kOff)}});
}

void ReadingSettings::Describe(platform::TypeBuilder<ReadingSettings>& t) {
    t.Field("languageText", &ReadingSettings::languageText);
    t.Field("textSpeedText", &ReadingSettings::textSpeedText);
    t.Field("autoAdvanceText", &ReadingSettings::autoAdvanceText);
    t.Method<&ReadingSettings::LanguageBtnClicked>("LanguageBtnClicked");
    t.Method<&ReadingSettings::TextSpeedBtnClicked>("TextSpeedBtnClicked");
    t.Method<&ReadingSettings::AutoAdvanceBtnClicked>("AutoAdvanceBtnClicked");
}

}  // namespace game
