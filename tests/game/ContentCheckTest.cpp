// `campus check` finds content that is not finished: texts a player would read empty or holding a
// placeholder, levels without a walkthrough or a file, and level files with nothing to play.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Content.h"
#include "ContentCopies.h"
#include "ContentText.h"
#include "device/TempFolder.h"
#include "game/Game.h"
#include "mission/LevelManifest.h"
#include "scene/AssetCache.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = CAMPUS_CONTENT_DIR;

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// The places of one document where a player reads a text; only texts are judged, never names.
TEST(ShownTexts, EmptyAndPlaceholderTextsAreFaultsWithTheirPlace) {
    const struct {
        const char* doc;
        const char* fault;  // the one fault expected, or "" for none
    } cases[] = {
        {R"({"objects": [{"components": [{"type": "Text", "text": ""}]}]})",
         "f.json: /objects/0/components/0/text: the text is empty"},
        {R"({"objects": [{"components": [{"type": "Text", "text": " \n"}]}]})", "/text: the text is empty"},
        // Left out, the text is the game's to write (a clock, a counter).
        {R"({"objects": [{"components": [{"type": "Text", "fontSize": 20}]}]})", ""},
        // A text the player reads is named by its key; the words live in the string tables.
        {R"({"objects": [{"components": [{"type": "Text", "text": "@menu.title"}]}]})", ""},
        {R"({"objects": [{"components": [{"type": "Text", "text": "欢迎来到学校"}]}]})",
         "/objects/0/components/0/text: the text \"欢迎来到学校\" is written out"},
        {R"({"objects": [{"components": [{"type": "Text", "text": "Back"}]}]})", "reads as Latin"},
        // A number, a sign or a prefab's parameter is no written-out text.
        {R"({"objects": [{"components": [{"type": "Text", "text": "〈 0 〉"}]}]})", ""},
        {R"({"objects": [{"components": [{"type": "Text", "text": "$label"}]}]})", ""},
        {R"({"objects": [{"components": [{"type": "Text", "text": "TODO: 标题"}]}]})",
         "/text: the text holds the placeholder \"TODO\""},
        {R"({"objects": [{"components": [{"type": "Text", "text": "Lorem ipsum dolor"}]}]})",
         "the placeholder \"Lorem ipsum\""},
        {R"({"objects": [{"components": [{"type": "Text", "text": "名字：xxx"}]}]})",
         "the placeholder \"xxx\""},
        {R"({"objects": [{"components": [{"type": "LevelBasedParams", "tasks": ["@a.task.1", "待定"]}]}]})",
         "/components/0/tasks/1: the text holds the placeholder \"待定\""},
        {R"({"objects": [{"components": [{"type": "Speaker", "dialogue": {"dialogueString": ""}}]}]})",
         "/components/0/dialogue/dialogueString: the text is empty"},
        {R"({"objects": [{"components": [{"type": "DialoguesSystem", "dialogues": [{"dialogueString": "占位"}]}]}]})",
         "/dialogues/0/dialogueString: the text holds the placeholder \"占位\""},
        // A notification bound in a step, also through a prefab's parameters.
        {R"({"objects": [{"prefab": "p.json", "params": {"actions": [
            {"target": "HUD", "method": "ShowNotificationMsg", "arg": ""}]}}]})",
         "/objects/0/params/actions/0/arg: the text is empty"},
        {R"({"objects": [{"components": [{"type": "GenericActions", "CustomEvent": [
            {"target": "HUD", "method": "SetCurrentTaskText", "arg": "TBD"}]}]}]})",
         "/CustomEvent/0/arg: the text holds the placeholder \"TBD\""},
        // A prefab override names its component by type.
        {R"({"objects": [{"prefab": "p.json", "overrides": {"Label": {"components": {"Text": {"text": "FIXME"}}}}}]})",
         "/overrides/Label/components/Text/text: the text holds the placeholder \"FIXME\""},
        // Names, animator parameters and a picture question's missing words are no texts read.
        {R"({"objects": [{"name": "Placeholder", "components": [{"type": "GenericActions", "CustomEvent": [
            {"target": "A", "method": "SetBoolOn", "arg": "TODO"}]}]}]})",
         ""},
        {R"({"objects": [{"components": [{"type": "Quiz", "questions": [{"questionRender": "q.png"}]}]}]})",
         ""},
        {R"({"objects": [{"components": [{"type": "Text", "text": "上课\u0000了"}]}]})",
         "/objects/0/components/0/text: the text holds the control character U+0000"},
        {R"({"objects": [{"components": [{"type": "Text", "text": "第一行\n第二行\t"}]}]})",
         "is written out"},
        // Every text the game writes reads as Chinese; numbers and signs belong to it.
        {R"({"objects": [{"components": [{"type": "Text", "text": "Start"}]}]})",
         "/components/0/text: the text reads as Latin, not Chinese: \"Start\""},
        {R"({"objects": [{"components": [{"type": "Text", "text": "看视频领取 1000 金币"}]}]})",
         "is written out"},
        {R"({"objects": [{"components": [{"type": "Text", "text": "×"}]}]})", ""},
        {R"({"objects": [{"components": [{"type": "Text", "text": "1"}]}]})", ""},
        {R"({"objects": [{"components": [{"type": "Text", "text": "进球: 3 goals"}]}]})",
         "reads as Latin, not Chinese: \"goals\""},
        {R"({"objects": [{"components": [{"type": "InputField", "placeholder": "name"}]}]})",
         "/components/0/placeholder: the text reads as Latin"},
        {R"({"objects": [{"components": [{"type": "GraduationSequence", "captions": ["@a.caption", "The end"]}]}]})",
         "/components/0/captions/1: the text reads as Latin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doc);
        std::vector<std::string> faults;
        campus::CheckShownTexts("f.json", nlohmann::json::parse(c.doc), faults);
        if (*c.fault == '\0') {
            EXPECT_TRUE(faults.empty()) << Joined(faults);
        } else {
            ASSERT_EQ(faults.size(), 1u) << Joined(faults);
            EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
        }
    }
}

// A prefab's parameters that it shows are texts read where an instance gives them, through prefabs
// inside prefabs too; its other parameters, and the uses inside the prefab, are not texts.
TEST(ShownTexts, APrefabsShownParametersAreJudgedWhereTheInstanceGivesThem) {
    const std::map<std::string, nlohmann::json> prefabs = {
        {"button.json", nlohmann::json::parse(R"({"objects": [{"name": "B", "components": [
            {"type": "Button", "onClick": "$onClick"}],
            "children": [{"name": "Label", "components": [{"type": "Text", "text": "$label"}]}]}]})")},
        {"row.json", nlohmann::json::parse(R"({"objects": [{"name": "Row", "children": [
            {"prefab": "button.json", "params": {"label": "$caption", "onClick": "$tap"}},
            {"name": "Note", "components": [{"type": "Text", "text": "$note"}]}]}]})")},
    };
    const campus::PrefabReader read = [&](const std::string& path) -> const nlohmann::json* {
        const auto it = prefabs.find(path);
        return it == prefabs.end() ? nullptr : &it->second;
    };
    for (const auto& [name, doc] : prefabs) {
        std::vector<std::string> faults;
        campus::CheckShownTexts(name, doc, faults, read);
        EXPECT_TRUE(faults.empty()) << name << " is judged by its instances: " << Joined(faults);
    }
    const struct {
        const char* doc;
        const char* fault;
    } cases[] = {
        {R"({"objects": [{"prefab": "button.json", "params": {"label": "@menu.play", "onClick": []}}]})", ""},
        {R"({"objects": [{"prefab": "button.json", "params": {"label": "开始"}}]})",
         "f.json: /objects/0/params/label: the text \"开始\" is written out"},
        {R"({"objects": [{"prefab": "button.json", "params": {"label": "Play"}}]})",
         "f.json: /objects/0/params/label: the text reads as Latin, not Chinese: \"Play\""},
        {R"({"objects": [{"prefab": "button.json", "params": {"label": ""}}]})",
         "/objects/0/params/label: the text is empty"},
        {R"({"objects": [{"prefab": "row.json", "params": {"caption": "TODO", "tap": [], "note": "@a.note"}}]})",
         "/objects/0/params/caption: the text holds the placeholder \"TODO\""},
        {R"({"objects": [{"prefab": "row.json", "params": {"caption": "@a.caption", "note": "Hello"}}]})",
         "/objects/0/params/note: the text reads as Latin"},
        // A parameter that is no text, and a prefab that cannot be read, add nothing.
        {R"({"objects": [{"prefab": "button.json", "params": {"onClick": [{"target": "A", "method": "SetBool", "arg": "Open"}]}}]})",
         ""},
        {R"({"objects": [{"prefab": "missing.json", "params": {"label": "Play"}}]})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doc);
        std::vector<std::string> faults;
        campus::CheckShownTexts("f.json", nlohmann::json::parse(c.doc), faults, read);
        if (*c.fault == '\0') {
            EXPECT_TRUE(faults.empty()) << Joined(faults);
        } else {
            ASSERT_EQ(faults.size(), 1u) << Joined(faults);
            EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
        }
    }
}

// UI written twice is a fault naming both places; instances of one prefab, single elements and
// the 3D world are not copies.
TEST(UiCopies, ASecondCopyOfAPieceOfUiIsAFaultNamingTheFirst) {
    const std::string button = R"({"name": "%", "components": [{"type": "UiLayout", "position": [0, 0]},
        {"type": "Button"}], "children": [{"name": "Label", "components": [{"type": "Text", "text": "%"}]}]})";
    const auto named = [&](const std::string& name, const std::string& text) {
        std::string out = button;
        out.replace(out.find('%'), 1, name);
        out.replace(out.find('%'), 1, text);
        return out;
    };
    const struct {
        std::string doc;
        const char* fault;  // "" for none
    } cases[] = {
        {R"({"objects": [{"name": "Menu", "children": [)" + named("Play", "开始") + "," +
             named("Exit", "退出") + "]}]}",
         "f.json: /objects/0/children/1: a copy of /objects/0/children/0: make both instances of one prefab"},
        // Worded and placed alike is no excuse either; nor is it being far apart in the tree.
        {R"({"objects": [)" + named("Play", "开始") + R"(, {"name": "Deep", "children": [)" +
             named("Play", "开始") + "]}]}",
         "f.json: /objects/1/children/0: a copy of /objects/0"},
        {R"({"objects": [{"prefab": "b.json", "params": {"label": "开始"}}, {"prefab": "b.json", "params": {"label": "退出"}}]})",
         ""},
        {R"({"objects": [{"name": "A", "components": [{"type": "UiLayout"}, {"type": "Text", "text": "一"}]},
                         {"name": "B", "components": [{"type": "UiLayout"}, {"type": "Text", "text": "二"}]}]})",
         ""},
        {R"({"objects": [{"name": "Tree1", "children": [{"name": "Trunk"}]}, {"name": "Tree2", "children": [{"name": "Trunk"}]}]})",
         ""},
        {R"({"objects": [)" + named("Play", "开始") +
             R"(, {"name": "Other", "components": [{"type": "UiLayout"},
            {"type": "Image"}], "children": [{"name": "Label", "components": [{"type": "Text", "text": "x"}]}]}]})",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doc);
        std::vector<std::string> faults;
        campus::CheckUiCopies("f.json", nlohmann::json::parse(c.doc), faults);
        if (*c.fault == '\0') {
            EXPECT_TRUE(faults.empty()) << Joined(faults);
        } else {
            ASSERT_EQ(faults.size(), 1u) << Joined(faults);
            EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
        }
    }
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each case changes one file of a copy of the shipped content and must add the fault named, with
// its file and place, to what the shipped content reports.
TEST(ContentCheck, UnfinishedLevelsAreFaultsWithTheirFileAndPlace) {
    const std::vector<std::string> shipped = campus::CheckContent(kContent).faults;
    // A text that is no text but an array nested 100,000 deep: the loaders refuse it, and so must
    // every walk of the check, without running out of stack.
    const std::string deepText = R"("text": )" + std::string(100000, '[') + std::string(100000, ']');
    const struct {
        std::string file;
        std::string pattern;      // its first match is replaced
        std::string replacement;  // "" with an empty pattern: the whole file
        std::string fault;
    } cases[] = {
        {"levels/freshman.json", R"("walkthrough": "[^"]*",)", "",
         "levels/freshman.json: /levels/0: the level has no walkthrough"},
        {"levels/freshman.json", R"("file": "[^"]*",)", "",
         "levels/freshman.json: /levels/0: the level has no file"},
        {"levels/freshman_1.json", "",
         R"({ "objects": [ { "name": "Level1", "active": false, "components": [
              { "type": "LevelBasedParams", "playArea": "Levels", "tasks": ["走进校门"] } ],
              "children": [ { "name": "PlayerStart" } ] } ] })",
         "levels/freshman_1.json: /objects/0: the level holds no scripted step"},
        {"levels/freshman.json", R"("statement": "[^"]*")", R"("statement": "")",
         "levels/freshman.json: /levels/0/statement: the text is empty"},
        {"levels/freshman.json", R"("statement": "[^"]*")", R"("statement": "First day at school")",
         "levels/freshman.json: /levels/0/statement: the text reads as Latin, not Chinese: \"First\""},
        {"scenes/menu.json", R"("label": "@menu.text.2")", R"("label": "Play")",
         "/params/label: the text reads as Latin, not Chinese: \"Play\""},
        // A strip written out by hand where its prefab serves, twice over.
        {"scenes/menu.json", R"(\{ "name": "Balances", "prefab": "prefabs/ui/balances.json" \},)",
         R"({"name": "Strip", "components": [{"type": "UiLayout"}], "children": [{"name": "Icon"}]},
            {"name": "Strip2", "components": [{"type": "UiLayout"}], "children": [{"name": "Icon"}]},)",
         ": a copy of /objects/"},
        {"levels/fight_club.json", R"("instruction": "[^"]*")", R"("instruction": "TODO")",
         "levels/fight_club.json: /levels/0/instruction: the text holds the placeholder \"TODO\""},
        {"levels/freshman_2.json", R"("dialogueString": "[^"]*")", R"("dialogueString": "待补充")",
         "/dialogueString: the text holds the placeholder \"待补充\""},
        {"levels/sophomore.json", R"("timeFactor": [0-9.]+)", R"("timeFactor": 0)",
         "levels/sophomore.json: /difficulty/timeFactor"},
        {"levels/freshman.json", R"("name": "[^"]*")", R"("name": "开学\u0000第一天")",
         "levels/freshman.json: /levels/0/name: the text holds the control character U+0000"},
        {"levels/freshman_2.json", R"("dialogueString": "[^"]*")", R"("dialogueString": "你好\u0007")",
         "/dialogueString: the text holds the control character U+0007"},
        {"walkthroughs/freshman_1.json", R"("paths": \[)",
         R"("paths": [{"name": "idle", "expect": "complete", "steps": []}, )",
         "walkthroughs/freshman_1.json:/paths/0/steps: a path plays one step or more"},
        {"scenes/menu.json", R"("text": "[^"]*")", deepText,
         "/components/1/text/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/"
         "0/0/"
         "0/0/0/0/0/0/0/0/0/0/0/0/0: nesting deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " " + c.pattern);
        platform::TempFolder folder;
        const fs::path content = folder.path() / "content";
        fs::copy(kContent, content, fs::copy_options::recursive);
        const std::string before = ReadText(content / c.file);
        const std::string after = !c.pattern.empty()
                                      ? std::regex_replace(before, std::regex(c.pattern), c.replacement,
                                                           std::regex_constants::format_first_only)
                                      : std::string(c.replacement);
        ASSERT_NE(after, before) << "the case changes nothing";
        std::ofstream(content / c.file, std::ios::binary | std::ios::trunc) << after;

        std::vector<std::string> added = campus::CheckContent(content).faults;
        std::erase_if(added, [&](const std::string& f) {
            return std::find(shipped.begin(), shipped.end(), f) != shipped.end();
        });
        EXPECT_TRUE(std::any_of(added.begin(), added.end(), [&](const std::string& f) {
            return f.find(c.fault) != std::string::npos;
        })) << Joined(added);
    }
}

// Each school year is at least as hard as the year before in every factor and harder in one, read
// from the years' own manifests as the gameplay scene lists them.
TEST(ContentCheck, TheShippedYearsGetHarderYearByYear) {
    const campus::LevelTable table = campus::ReadLevelTable(kContent);
    game::Game game(game::GameOptions{kContent, {}, 1});
    std::vector<game::Difficulty> years;
    for (const std::string& manifest : table.manifests)
        years.push_back(game.engine().assets().Load<game::LevelManifest>(manifest)->difficulty);
    ASSERT_GE(years.size(), 2u);
    for (std::size_t y = 1; y < years.size(); ++y) {
        SCOPED_TRACE(table.manifests[y]);
        const game::Difficulty& last = years[y - 1];
        const game::Difficulty& now = years[y];
        EXPECT_LE(now.timeFactor, last.timeFactor);
        EXPECT_GE(now.hungerDrainFactor, last.hungerDrainFactor);
        EXPECT_GE(now.waterDrainFactor, last.waterDrainFactor);
        EXPECT_TRUE(now.timeFactor < last.timeFactor || now.hungerDrainFactor > last.hungerDrainFactor ||
                    now.waterDrainFactor > last.waterDrainFactor)
            << "no harder than the year before";
    }
}

}  // namespace
