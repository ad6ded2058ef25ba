#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ContentStrings.h"

namespace {

namespace fs = std::filesystem;

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// The tables against the content: each case is a small content folder and the one fault it has.
TEST(StringTablesCheck, AMissingUnusedOrMismatchedKeyIsAFault) {
    const struct {
        const char* zh;
        const char* en;
        const char* scene;
        const char* fault;  // "" for none
    } cases[] = {
        {R"({"menu.play": "开始"})", R"({"menu.play": "Play"})", R"({"objects": [{"text": "@menu.play"}]})",
         ""},
        // A key a table lacks.
        {R"({"menu.play": "开始"})", R"({})", R"({"objects": [{"text": "@menu.play"}]})",
         "scenes/s.json: the text \"@menu.play\" is in no table of English (strings/en.json)"},
        {R"({})", R"({"menu.quit": "Quit"})", R"({"objects": [{"text": "@menu.quit"}]})",
         "is in no table of 中文 (strings/zh.json)"},
        // A key nobody uses.
        {R"({"menu.play": "开始", "menu.old": "旧"})", R"({"menu.play": "Play"})",
         R"({"objects": [{"text": "@menu.play"}]})", "\"menu.old\" is a text no content or code shows"},
        // A slot in one language and not in the other.
        {R"({"game.paid.x": "付款 {coins} 金币"})", R"({"game.paid.x": "Paid!"})",
         R"({"objects": [{"text": "@game.paid.x"}]})",
         "strings/en.json: \"game.paid.x\" has the slots none where strings/zh.json has {coins}"},
        {R"({"game.paid.x": "付款 {coins} 金币"})", R"({"game.paid.x": "Paid {coin}"})",
         R"({"objects": [{"text": "@game.paid.x"}]})", "has the slots {coin} where"},
        // An unfinished translation.
        {R"({"menu.play": "开始"})", R"({"menu.play": "TODO"})", R"({"objects": [{"text": "@menu.play"}]})",
         "strings/en.json: \"menu.play\": the text holds the placeholder"},
        // A walkthrough's key and slot value count as used.
        {R"({"menu.play": "开始", "menu.day": "第1天"})", R"({"menu.play": "Play", "menu.day": "Day 1"})",
         R"({"objects": [{"text": "@menu.play"}], "args": {"day": "@menu.day"}})", ""},
    };
    const fs::path root = fs::temp_directory_path() / ("campus_string_tables_" + std::to_string(::getpid()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        fs::remove_all(root);
        fs::create_directories(root / "strings");
        fs::create_directories(root / "scenes");
        std::ofstream(root / "strings/languages.json")
            << R"({"languages": [{"code": "zh", "name": "中文"}, {"code": "en", "name": "English"}]})";
        std::ofstream(root / "strings/zh.json") << c.zh;
        std::ofstream(root / "strings/en.json") << c.en;
        std::ofstream(root / "scenes/s.json") << c.scene;
        std::vector<std::string> faults;
        campus::CheckStringTables(root, faults);
        // The game's own keys are in no table here: leave their faults out.
        std::erase_if(faults, [](const std::string& f) { return f.rfind("the game's code", 0) == 0; });
        if (*c.fault == '\0') {
            EXPECT_TRUE(faults.empty()) << Joined(faults);
        } else {
            ASSERT_EQ(faults.size(), 1u) << Joined(faults);
            EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
        }
    }
    fs::remove_all(root);
}

}  // namespace
