#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A font file and the face inside it (a .ttc holds several).
struct FontFace {
    std::string file;
    int index = 0;
};

// The UI's faces in order of preference: Noto Sans CJK SC, then WenQuanYi Micro Hei.
std::vector<FontFace> DefaultFontFaces();

// One glyph as the font draws it: coverage (0..255) of a cell the font's height tall, placed at the
// pen on the line's top.
struct GlyphBitmap {
    int width = 0, height = 0, advance = 0;
    std::vector<std::uint8_t> coverage;
};

// The UI's font at each pixel size it is asked for, through SDL2_ttf. The first face that opens is
// used; one that does not is logged and the next is tried. With none, text measures and draws empty.
class FontBook {
  public:
    explicit FontBook(std::vector<FontFace> faces = DefaultFontFaces());
    ~FontBook();
    FontBook(const FontBook&) = delete;
    FontBook& operator=(const FontBook&) = delete;

    bool HasFont() const { return !face_.file.empty(); }
    const FontFace& face() const { return face_; }
    int Advance(char32_t c, int pixelSize);
    int LineHeight(int pixelSize);
    GlyphBitmap Rasterise(char32_t c, int pixelSize);

  private:
    void* Font(int pixelSize);
    bool started_ = false;
    FontFace face_;
    std::map<int, void*> fonts_;
    std::map<std::pair<int, char32_t>, int> advances_;
};

// Text laid out in a box: lines and where each glyph's pen sits, relative to the box's top-left.
struct PlacedGlyph {
    char32_t c;
    float x, y;
};
struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    float width = 0;   // the widest line
    float height = 0;  // all lines
    int lines = 0;
    int lineHeight = 0;
};

std::u32string DecodeUtf8(std::string_view text);
// Wraps at the box width when `wrap` (between any two CJK characters, at spaces otherwise) and
// aligns: horizontal 0 left, 1 centre, 2 right; vertical 0 top, 1 middle, 2 bottom.
TextBlock LayOutText(FontBook& fonts, std::string_view text, int pixelSize, float boxWidth, float boxHeight,
                     bool wrap, int align, int verticalAlign);

}  // namespace platform
