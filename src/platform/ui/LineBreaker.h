#pragma once
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace platform {

// Where a text's lines break in a box of a given width, by the rules of Chinese typesetting: a
// line may break between any two Chinese characters, but never before a closing mark (。，、；：？！
// 」』）》 and their kin) nor after an opening one (「『（《 …); Latin words and numbers stay whole
// (they break at spaces); a newline always breaks. A balanced text (a centred title) keeps its
// number of lines but evens them out, so no short last line such as "策。" is left alone.
class LineBreaker {
  public:
    struct Line {
        std::size_t begin, end;  // characters [begin, end) of the text, without the spaces at the break
        float width;
    };
    using Advance = std::function<float(char32_t)>;

    static std::vector<Line> Break(std::u32string_view text, const Advance& advance, float width, bool wrap,
                                   bool balance);

    static bool IsCjk(char32_t c);
    // No line starts with one of these.
    static bool IsClosing(char32_t c);
    // No line ends with one of these.
    static bool IsOpening(char32_t c);
    // Whether a line may end after text[i - 1] and the next begin at text[i].
    static bool MayBreakBefore(std::u32string_view text, std::size_t i);

  private:
    static std::vector<Line> Greedy(std::u32string_view text, const Advance& advance, float width, bool wrap);
};

}  // namespace platform
