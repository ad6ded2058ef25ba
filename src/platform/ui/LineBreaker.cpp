#include "ui/LineBreaker.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The characters [begin, end) without the spaces at their end.
std::size_t TrimmedEnd(std::u32string_view text, std::size_t begin, std::size_t end) {
    while (end > begin && text[end - 1] == U' ') --end;
    return end;
}

float WidthOf(std::u32string_view text, std::size_t begin, std::size_t end,
              const LineBreaker::Advance& advance) {
    float w = 0;
    for (std::size_t k = begin; k < end; ++k) w += advance(text[k]);
    return w;
}

}  // namespace

bool LineBreaker::IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool LineBreaker::IsClosing(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"。，、；：？！」』）》〉】〕〗〙〛｝］〞”’…‥·・‧～％‰℃．,.;:?!)]}%";
    return kClosing.find(c) != std::u32string_view::npos;
}

bool LineBreaker::IsOpening(char32_t c) {
    static constexpr std::u32string_view kOpening = U"「『（《〈【〔〖〘〚｛［〝“‘＄￥([{$£¥";
    return kOpening.find(c) != std::u32string_view::npos;
}

bool LineBreaker::MayBreakBefore(std::u32string_view text, std::size_t i) {
    if (i == 0 || i >= text.size()) return false;
    const char32_t prev = text[i - 1], cur = text[i];
    if (cur == U' ' || cur == U'\n') return false;
    if (prev == U' ') return true;
    if (IsClosing(cur) || IsOpening(prev)) return false;
    // Between two Chinese characters, or where Chinese meets a Latin word or a number.
    return IsCjk(prev) || IsCjk(cur);
}

std::vector<LineBreaker::Line> LineBreaker::Greedy(std::u32string_view text, const Advance& advance,
                                                   float width, bool wrap) {
    std::vector<Line> lines;
    const auto push = [&](std::size_t begin, std::size_t end) {
        end = TrimmedEnd(text, begin, end);
        lines.push_back({begin, end, WidthOf(text, begin, end, advance)});
    };
    std::size_t begin = 0;
    std::size_t lastBreak = kNone;  // where the next line would start, at the last place one may
    float pen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\n') {
            push(begin, i);
            begin = i + 1;
            pen = 0;
            lastBreak = kNone;
            continue;
        }
        if (i > begin && MayBreakBefore(text, i)) lastBreak = i;
        const float a = advance(c);
        if (wrap && c != U' ' && pen + a > width && i > begin) {
            // Back to the last place a line may break; with none (one long word), break here.
            const std::size_t at = lastBreak != kNone && lastBreak > begin ? lastBreak : i;
            push(begin, at);
            begin = at;
            lastBreak = kNone;
            for (std::size_t k = begin + 1; k <= i; ++k) {
                if (MayBreakBefore(text, k)) lastBreak = k;
            }
            pen = WidthOf(text, begin, i, advance);
        }
        pen += a;
    }
    if (begin < text.size() || lines.empty() || text.back() == U'\n') push(begin, text.size());
    return lines;
}

std::vector<LineBreaker::Line> LineBreaker::Break(std::u32string_view text, const Advance& advance,
                                                  float width, bool wrap, bool balance) {
    std::vector<Line> lines = Greedy(text, advance, width, wrap);
    if (!balance || !wrap || lines.size() < 2 || text.find(U'\n') != std::u32string_view::npos) return lines;
    // The narrowest box that still takes the text in as many lines: a greedy wrap needs no more
    // lines in a wider box, so the narrowest is found by halving.
    float lo = 0, hi = width;
    for (int step = 0; step < 16; ++step) {
        const float mid = (lo + hi) / 2;
        if (Greedy(text, advance, mid, true).size() <= lines.size())
            hi = mid;
        else
            lo = mid;
    }
    return Greedy(text, advance, hi, true);
}

}  // namespace platform
