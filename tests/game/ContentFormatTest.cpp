// The content layout `campus fmt` writes: what goes on one line, what opens up, and that nothing a
// person wrote (comments, number spellings, key order) is lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "ContentFormat.h"
#include "scene/SceneError.h"

namespace {

namespace fs = std::filesystem;
using campus::FormatContent;

struct Layout {
    // Becomes part of the gtest name through the generator below, so it must be unique and hold
    // only letters, digits and underscores.
    const char* name;
    std::string input;
    std::string expected;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Layout;
// without it a failure would print the struct's raw bytes.
void PrintTo(const Layout& l, std::ostream* os) {
    *os << l.name;
}

class LayoutTest : public ::testing::TestWithParam<Layout> {};

TEST_P(LayoutTest, IsWrittenInTheOneLayoutAndStaysThere) {
    const Layout& l = GetParam();
    const std::string once = FormatContent(l.input, "scenes/test.json");
    EXPECT_EQ(once, l.expected);
    // Once the first check holds, this feeds the expected text back in, so each row also tests
    // input whose comments and line breaks are already in place.
    EXPECT_EQ(FormatContent(once, "scenes/test.json"), once) << "formatting a formatted file changes nothing";
}

// The width rows sit close to the limit of 120 columns. The four tasks take 123 columns as a
// one-line object, so it opens up; the member alone takes 119 and stays whole, though its indent
// brings it to 121. The "z" member takes 118 and stays whole at an indent of 6, while its braces
// would make 122. The wide-character row comes to 121 counted double but only 71 counted singly.
// In the comment row the comma moves ahead of "// one", since after it the comma would be part of
// the comment.
const Layout kLayouts[] = {
    {"VectorsAndShallowObjectsOnOneLine", "{\"name\":\"Gate\",\n\"transform\":{\"position\":[\n0,\n0,\n12]}}",
     "{\n  \"name\": \"Gate\",\n  \"transform\": { \"position\": [0, 0, 12] }\n}\n"},
    {"DeeperNestingOpensUpWithTwoSpaces",
     R"({"objects": [{"name": "A", "transform": {"position": [1, 2, 3]}}], "more": []})",
     "{\n"
     "  \"objects\": [\n"
     "    {\n"
     "      \"name\": \"A\",\n"
     "      \"transform\": { \"position\": [1, 2, 3] }\n"
     "    }\n"
     "  ],\n"
     "  \"more\": []\n"
     "}\n"},
    {"KeyOrderNumbersAndStringsKeptAsWritten", R"({"z": 1.50, "a": 1e3, "m": "caf\u00e9 \"x\"", "k": -0.0})",
     "{ \"z\": 1.50, \"a\": 1e3, \"m\": \"caf\\u00e9 \\\"x\\\"\", \"k\": -0.0 }\n"},
    {"ALineTooWideOpensUp",
     R"({"tasks": ["Walk to the school gate", "Buy the books at the shop", "Find your classroom", "Sit down, wait for the bell"]})",
     "{\n"
     "  \"tasks\": [\"Walk to the school gate\", \"Buy the books at the shop\", \"Find your classroom\", "
     "\"Sit down, wait for the bell\"]\n"
     "}\n"},
    {"TheIndentIsNotCounted",
     R"({"x": {"y": {"z": [)"
     "\"" +
         std::string(50, 'a') + "\", \"" + std::string(55, 'b') +
         "\""
         R"(]}}})",
     "{\n  \"x\": {\n    \"y\": {\n      \"z\": [\"" + std::string(50, 'a') + "\", \"" +
         std::string(55, 'b') + "\"]\n    }\n  }\n}\n"},
    {"WideCharactersCountTwice",
     // 50 wide characters are 100 columns: with the key and brackets the object passes 120.
     "{\"tasks\": [\"走到学校大门走到学校大门走到学校大门走到学校大门走\", "
     "\"去书店买课本去书店买课本去书店买课本去书店买课本去\"]}",
     "{\n"
     "  \"tasks\": [\"走到学校大门走到学校大门走到学校大门走到学校大门走\", "
     "\"去书店买课本去书店买课本去书店买课本去书店买课本去\"]\n"
     "}\n"},
    {"CommentsKeptOnTheirLinesAndTheirContainerOpensUp",
     "// A door.\n"
     "{ \"name\": \"Door\", // the root\n"
     "  /* where */ \"at\": [1, 2, 3],\n"
     "  \"parts\": [1 // one\n"
     "  , 2\n"
     "  // the end of the list\n"
     "  ]\n"
     "}\n"
     "// bye\n",
     "// A door.\n"
     "{\n"
     "  \"name\": \"Door\",  // the root\n"
     "  /* where */\n"
     "  \"at\": [1, 2, 3],\n"
     "  \"parts\": [\n"
     "    1,  // one\n"
     "    2\n"
     "    // the end of the list\n"
     "  ]\n"
     "}\n"
     "// bye\n"},
};

INSTANTIATE_TEST_SUITE_P(Table, LayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             return std::string(info.param.name);
                         });

TEST(ContentFormatTest, InvalidContentIsRefusedWithTheLoadersMessage) {
    // nlohmann's own parser keeps the last of two equal keys without a word, which would lose data
    // here. An exception of another type passes the catch and fails the test too.
    try {
        (void)FormatContent(R"({"a": 1, "a": 2})", "prefabs/twice.json");
        FAIL() << "a key written twice must be refused";
    } catch (const platform::SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("prefabs/twice.json: /a: the key \"a\" is written twice"),
                  std::string::npos)
            << e.what();
    }
}

// Every shipped content file keeps its data through the formatter, and a second pass changes nothing.
TEST(ContentFormatTest, ShippedContentKeepsItsDataAndSettles) {
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(CAMPUS_CONTENT_DIR)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        SCOPED_TRACE(e.path().string());
        std::ifstream in(e.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string once = FormatContent(text, e.path().string());
        // Both sides are parsed with comments ignored, and nlohmann::json sorts keys and compares
        // numbers by value. A lost comment, a changed key order or 1.50 turned into 1.5 therefore
        // passes here; the layout table is what covers those.
        EXPECT_EQ(nlohmann::json::parse(once, nullptr, true, true),
                  nlohmann::json::parse(text, nullptr, true, true));
        EXPECT_EQ(FormatContent(once, e.path().string()), once);
        ++files;
    }
    // Without this, a folder holding no .json file would pass with nothing checked.
    EXPECT_GT(files, 0) << "the content folder was found";
}

}  // namespace
