// The language and reading options as a player sets them: chosen on the settings screen, applied at
// once, kept across a restart; a first launch speaks the system's language when the game has it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "device/TempFolder.h"
#include "game/Game.h"
#include "game/LanguageChoice.h"
#include "progress/PrefsHandler.h"
#include "progress/ReadingOptions.h"
#include "scene/Scenes.h"
#include "store/SettingsStore.h"
#include "ui/Button.h"
#include "ui/Strings.h"
#include "ui/Text.h"

namespace {

// Every call builds a new Game over the given data folder, so a second call with the same folder
// stands for a restart. The locale goes in through the options instead of being read from the
// environment, which keeps the result independent of the machine running the test.
std::unique_ptr<game::Game> Launch(const std::filesystem::path& data, const std::string& locale) {
    game::GameOptions options{CAMPUS_CONTENT_DIR, data, 1};
    options.systemLocale = locale;
    auto g = std::make_unique<game::Game>(options);
    g->LoadScene("menu");
    return g;
}

std::string TextAt(game::Game& g, const std::string& path) {
    const platform::SceneObject* o = g.engine().Find(path);
    const auto* t = o ? o->GetComponent<platform::Text>() : nullptr;
    return t ? t->text : "<none>";
}

// Invokes the binding directly, with no pointer or hit test, so it works on hidden or covered
// buttons as well. The path must name an object that carries a Button. A failed ASSERT_NE leaves
// only this helper, and the calling test goes on.
void Click(game::Game& g, const std::string& path) {
    platform::SceneObject* o = g.engine().Find(path);
    ASSERT_NE(o, nullptr) << path;
    o->GetComponent<platform::Button>()->onClick.Invoke();
}

TEST(LanguageSetting, AFirstLaunchSpeaksTheSystemsLanguageWhenTheGameHasIt) {
    // Both English locales give "en", with or without an encoding suffix. A language outside the
    // two, the bare "C" locale and an empty string all end at "zh".
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {
        {"en_US.UTF-8", "en"}, {"en_GB", "en"}, {"zh_CN.UTF-8", "zh"},
        {"fr_FR.UTF-8", "zh"}, {"C", "zh"},     {"", "zh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // A fresh folder for each locale, so that no case can read a setting left by the one
        // before.
        platform::TempFolder data;
        auto g = Launch(data.path(), c.locale);
        EXPECT_EQ(g->engine().strings().Language(), c.language);
        EXPECT_EQ(TextAt(*g, "Settings/Frame/Header/Title"),
                  std::string(c.language) == "en" ? "Settings" : "设置");
        // Nothing is stored until the player chooses.
        EXPECT_EQ(g->engine().Settings().GetString(game::ReadingOptions::kLanguageKey), "");
    }
}

// The window passes the system's locale as the C library reads it: LC_ALL, LC_MESSAGES, then LANG.
TEST(LanguageSetting, LangEnUsPicksEnglishOnAFirstLaunch) {
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANG", "en_US.UTF-8", 1);
    // With the two variables that outrank it unset, LANG decides.
    EXPECT_EQ(game::LanguageChoice::SystemLocale(), "en_US.UTF-8");
    platform::TempFolder data;
    auto g = Launch(data.path(), game::LanguageChoice::SystemLocale());
    EXPECT_EQ(g->engine().strings().Language(), "en");
    EXPECT_EQ(TextAt(*g, "MainMenu/SettingsBtn/Label"), "Settings");
    ::setenv("LC_ALL", "zh_CN.UTF-8", 1);
    // LANG still says English here, so this answer shows that LC_ALL wins over it.
    EXPECT_EQ(game::LanguageChoice::SystemLocale(), "zh_CN.UTF-8");
}

// Each option is stored as it is set, shows at once, and holds after a restart, whatever the system says.
TEST(LanguageSetting, TheSettingsScreensChoicesAreAppliedAtOnceAndAfterARestart) {
    // Declared outside the inner block because both launches must share this folder.
    platform::TempFolder data;
    {
        // Starting from a Chinese system means that English can later come only from the player's
        // choice.
        auto g = Launch(data.path(), "zh_CN.UTF-8");
        g->engine().Find("Settings")->SetActive(true);
        g->engine().Find("Settings/Reading")->SetActive(true);
        EXPECT_EQ(TextAt(*g, "Settings/Reading/TextSpeedBtn/Label"), "文字速度：标准");
        Click(*g, "Settings/Reading/LanguageBtn");
        // Every text shows the new language at once, hidden ones too.
        EXPECT_EQ(g->engine().strings().Language(), "en");
        EXPECT_EQ(TextAt(*g, "Settings/Frame/Header/Title"), "Settings");
        EXPECT_EQ(TextAt(*g, "Settings/Reading/LanguageBtn/Label"), "Language: English");
        EXPECT_EQ(TextAt(*g, "Settings/Reading/TextSpeedBtn/Label"), "Text speed: normal");
        // Two clicks move the speed two places along its round: from normal to 20, then to 40.
        Click(*g, "Settings/Reading/TextSpeedBtn");
        Click(*g, "Settings/Reading/TextSpeedBtn");
        EXPECT_EQ(TextAt(*g, "Settings/Reading/TextSpeedBtn/Label"), "Text speed: 40 chars/s");
        Click(*g, "Settings/Reading/AutoAdvanceBtn");
        EXPECT_EQ(TextAt(*g, "Settings/Reading/AutoAdvanceBtn/Label"), "Auto-advance: on");
    }
    // The first game was destroyed at the end of the block above, so this one has only the folder
    // to learn the choices from. The system locale is still Chinese.
    auto g = Launch(data.path(), "zh_CN.UTF-8");
    EXPECT_EQ(g->engine().strings().Language(), "en");
    EXPECT_EQ(TextAt(*g, "Settings/Frame/Header/Title"), "Settings");
    // Reads the values themselves, so a label that merely looks right is not enough.
    const game::ReadingOptions reading = game::PrefsHandler::Reading();
    EXPECT_EQ(reading.textSpeed, 40);
    EXPECT_TRUE(reading.autoAdvance);
    g->engine().Find("Settings")->SetActive(true);
    g->engine().Find("Settings/Reading")->SetActive(true);
    EXPECT_EQ(TextAt(*g, "Settings/Reading/TextSpeedBtn/Label"), "Text speed: 40 chars/s");
}

// The round starts at kPerFrame, goes on to 20, leaves 80 for kInstant and then returns to
// kPerFrame. A value outside the round, such as 33, has no successor and goes to kPerFrame.
TEST(LanguageSetting, TheTextSpeedRoundAndAStoredValueOffIt) {
    EXPECT_EQ(game::ReadingOptions::NextTextSpeed(game::ReadingOptions::kPerFrame), 20);
    EXPECT_EQ(game::ReadingOptions::NextTextSpeed(80), game::ReadingOptions::kInstant);
    EXPECT_EQ(game::ReadingOptions::NextTextSpeed(game::ReadingOptions::kInstant),
              game::ReadingOptions::kPerFrame);
    EXPECT_EQ(game::ReadingOptions::NextTextSpeed(33), game::ReadingOptions::kPerFrame);
    auto store = platform::SettingsStore::InMemory();
    // 7 is not a speed of the round, so reading it back gives kPerFrame instead of the stored
    // number.
    store->SetInt(game::ReadingOptions::kTextSpeedKey, 7);
    EXPECT_EQ(game::ReadingOptions::Read(*store).textSpeed, game::ReadingOptions::kPerFrame);
    EXPECT_EQ(game::LanguageChoice::FromLocale("en_US.UTF-8"), "en");
    // An empty answer means that the locale names no language the game has, and the choice of a
    // default is left to others.
    EXPECT_EQ(game::LanguageChoice::FromLocale("POSIX"), "");
}

}  // namespace
