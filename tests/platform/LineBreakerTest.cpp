// Chinese line breaking: lines and the breaks they must get, each character one unit wide so the
// table reads as the box's width in characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/gl/FontBook.h"
#include "ui/LineBreaker.h"

namespace {

using platform::LineBreaker;

struct Case {
    const char* text;
    float width;
    bool balance;
    const char* lines;  // the lines joined by '|'
};

std::string Utf8(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string Broken(const Case& c) {
    const std::u32string text = platform::DecodeUtf8(c.text);
    const auto lines = LineBreaker::Break(
        text, [](char32_t) { return 1.0f; }, c.width, true, c.balance);
    std::string out;
    for (const auto& line : lines) {
        if (!out.empty()) out += "|";
        out += Utf8(std::u32string_view(text).substr(line.begin, line.end - line.begin));
    }
    return out;
}

TEST(LineBreakerTest, LinesBreakByTheRulesOfChineseTypesetting) {
    const Case cases[] = {
        // Between any two Chinese characters.
        {"一二三四五六七八", 4, false, "一二三四|五六七八"},
        // No line starts with a closing mark: the character before it goes down with it.
        {"一二三四五，六七", 5, false, "一二三四|五，六七"},
        {"一二三四五。", 5, false, "一二三四|五。"},
        {"一二三四、五", 4, false, "一二三|四、五"},
        {"一二三？！", 3, false, "一二|三？！"},
        {"一二三）》", 3, false, "一二|三）》"},
        {"一二三」』", 3, false, "一二|三」』"},
        {"一二三；四", 3, false, "一二|三；四"},
        {"一二三：四", 3, false, "一二|三：四"},
        // No line ends with an opening mark: it goes down with what it opens.
        {"一二三「四五」六", 4, false, "一二三|「四五」|六"},
        {"一二三《四五》", 4, false, "一二三|《四五》"},
        {"他说：「好。」", 4, false, "他说：|「好。」"},
        // Numbers and Latin words stay whole; they break at spaces or where Chinese meets them.
        {"获得1000金币", 5, false, "获得|1000金|币"},
        {"使用Android系统", 8, false, "使用|Android系|统"},
        {"hello big world", 9, false, "hello big|world"},
        {"看 2 个视频 +3000", 8, false, "看 2 个视频|+3000"},
        // A newline always breaks.
        {"一二\n三", 10, false, "一二|三"},
        // A centred title keeps its lines but evens them out: no "策。" alone on the last line.
        {"学习方法与考试对策。", 8, true, "学习方法与|考试对策。"},
        {"学习方法与考试对策。", 8, false, "学习方法与考试对|策。"},
        {"一二三四五六七", 10, true, "一二三四五六七"},
        {"一二三四五六七八九", 7, true, "一二三四五|六七八九"},
    };
    for (const Case& c : cases) EXPECT_EQ(Broken(c), c.lines) << c.text << " in " << c.width;
}

TEST(LineBreakerTest, AnUnwrappedTextKeepsOneLineAndAWordLongerThanTheBoxIsCut) {
    const std::u32string text = platform::DecodeUtf8("一二三四五六");
    EXPECT_EQ(LineBreaker::Break(
                  text, [](char32_t) { return 1.0f; }, 3, false, false)
                  .size(),
              1u);
    EXPECT_EQ(Broken({"abcdefgh", 3, false, ""}), "abc|def|gh");
}

}  // namespace
