/*
 * Text starting with "@" is looked up as a key in per-language tables, has its named slots filled,
 * and is shown anew when the language changes. The tests run on a temporary content folder whose
 * languages.json gives the order of the languages; the first is in force until SetLanguage picks
 * another. Some tests ask Strings directly, while others go through Text components, which keep
 * their key and slots so that a later change of language can resolve them again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "core/SceneObject.h"
#include "ui/Strings.h"
#include "ui/Text.h"

namespace {

using platform::Strings;
using platform::Text;

// A content folder of its own with two small tables: "zh" first (the fallback), "en" lacking one key.
class StringsTest : public testing_support::EngineFixture {
  protected:
    StringsTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id keep tests running side by side out of each other's
        // folders.
        root = std::filesystem::temp_directory_path() /
               (std::string("campus_strings_") + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "strings");
        Write("strings/languages.json",
              R"({"languages": [{"code": "zh", "name": "中文"}, {"code": "en", "name": "English"}]})");
        Write(
            "strings/zh.json",
            R"({"menu.play": "开始", "game.paid": "你已经完成了你的付款 {coins} Coins!", "only.zh": "只有中文",
                  "game.switch": "{name}：开", "game.music": "音乐"})");
        Write("strings/en.json",
              R"({"menu.play": "Play", "game.paid": "You paid {coins} coins!", "game.switch": "{name}: on",
                  "game.music": "Music"})");
        // Handed over only once all the tables are written, so they are complete whenever they are
        // read.
        engine().strings().SetContentRoot(root);
    }
    ~StringsTest() override { std::filesystem::remove_all(root); }
    // The stream is a temporary, closed at the end of the statement, so the file is complete when
    // Write returns. The folder has to exist already.
    void Write(const std::string& file, const std::string& text) const { std::ofstream(root / file) << text; }
    Text& MakeText(const std::string& name, const std::string& text, bool active = true) {
        platform::SceneObject& o = engine().CreateObject(name);
        // Off while the text is set, so that waking finds the key in place. With `active` false
        // the object never wakes here.
        o.SetActive(false);
        Text& t = o.AddComponent<Text>();
        t.text = text;
        o.SetActive(active);
        return t;
    }
    std::filesystem::path root;
};

TEST_F(StringsTest, AKeyShowsTheTextOfTheLanguageShownAndFallsBackToTheFirstLanguage) {
    Strings& s = engine().strings();
    const struct {
        const char* language;
        const char* shown;
        const char* expected;
    } cases[] = {
        {"zh", "@menu.play", "开始"},           {"en", "@menu.play", "Play"},
        {"en", "@only.zh", "只有中文"},          // a key English lacks shows the fallback's words
        {"en", "@no.such.key", "@no.such.key"},  // a key no table has shows itself
        {"en", "Play now", "Play now"},          // words that are no key show as written
        {"en", "@ spaced", "@ spaced"},         {"en", "@", "@"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.shown);
        ASSERT_TRUE(s.SetLanguage(c.language));
        EXPECT_EQ(s.Resolve(c.shown), c.expected);
    }
    // A code missing from languages.json is refused, and the language of the last case stays in
    // force.
    EXPECT_FALSE(s.SetLanguage("fr"));
    EXPECT_EQ(s.Language(), "en");
}

TEST_F(StringsTest, SlotsAreFilledAndASlotGivenAKeyTakesItsText) {
    Strings& s = engine().strings();
    EXPECT_EQ(s.Format("@game.paid", {{"coins", "200"}}), "你已经完成了你的付款 200 Coins!");
    // A slot value that is itself a key is looked up in the same language: "@game.music" becomes
    // "音乐" and then fills {name}.
    EXPECT_EQ(s.Format("@game.switch", {{"name", "@game.music"}}), "音乐：开");
    ASSERT_TRUE(s.SetLanguage("en"));
    EXPECT_EQ(s.Format("@game.switch", {{"name", "@game.music"}}), "Music: on");
    // Names come in order of first appearance, the second {a} is not repeated, and braces around
    // words with spaces are no slot.
    EXPECT_EQ(Strings::SlotsOf("{a} and {b}, {a} {not a slot}"), (std::vector<std::string>{"a", "b"}));
}

TEST_F(StringsTest, ChangingTheLanguageShowsEveryKeyedTextAnewButLeavesTheGamesOwnWords) {
    Text& title = MakeText("Title", "@menu.play");
    Text& hidden = MakeText("Hidden", "@menu.play", false);
    Text& paid = MakeText("Paid", "");
    paid.Show("@game.paid", {{"coins", "50"}});
    Text& clock = MakeText("Clock", "@menu.play");
    // This text has not woken, so it is localized by hand. The change of language below then
    // reaches it although its object is still off.
    engine().strings().Localize(hidden.Owner());
    EXPECT_EQ(title.text, "开始");
    EXPECT_EQ(paid.text, "你已经完成了你的付款 50 Coins!");
    clock.text = "01:30";  // written over by the game since its key was shown

    ASSERT_TRUE(engine().strings().SetLanguage("en"));
    EXPECT_EQ(title.text, "Play");
    EXPECT_EQ(hidden.text, "Play");
    EXPECT_EQ(paid.text, "You paid 50 coins!");
    EXPECT_EQ(clock.text, "01:30");
    // A text that has been written over reports no key, so it has nothing left to look up.
    EXPECT_EQ(clock.Key(), "");
}

TEST_F(StringsTest, AKeyShownOnAHiddenTextKeepsItsSlotsWhenTheTextIsShown) {
    Text& box = MakeText("Box", "", false);
    box.Show("@game.paid", {{"coins", "300"}});
    // Waking must not look the key up again without its slots, or "{coins}" would appear in place
    // of 300.
    box.Owner().SetActive(true);
    EXPECT_EQ(box.text, "你已经完成了你的付款 300 Coins!");
}

}  // namespace
