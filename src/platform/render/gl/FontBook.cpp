/*
 * Turns UTF-8 text into placed glyphs and coverage bitmaps through SDL2_ttf. The constructor
 * settles on one face; each pixel size of it is opened on first use and kept until the destructor
 * runs. LayOutText decodes the text, breaks it into lines by glyph advance and gives each glyph a
 * pen position, while Rasterise makes the pixels of a single glyph. Both measure through the same
 * advance cache, so layout and bitmaps agree on how far the pen moves.
 */
#include "render/gl/FontBook.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "core/Log.h"
#include "ui/LineBreaker.h"

namespace platform {
namespace {

TTF_Font* AsFont(void* f) {
    return static_cast<TTF_Font*>(f);
}

}  // namespace

std::vector<FontFace> DefaultFontFaces() {
    return {{"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2},
            {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0}};
}

// When the library does not start or no face opens, face_ stays empty. HasFont tests exactly that,
// so the other methods then take their fontless path.
FontBook::FontBook(std::vector<FontFace> faces) {
    // SDL2_ttf counts its starts and stops, so each book holds one start of its own.
    if (TTF_Init() != 0) {
        Log::Error(std::string("font: SDL2_ttf did not start: ") + TTF_GetError());
        return;
    }
    started_ = true;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        // Opening at size 16 only proves that the face works; the sizes really drawn are opened
        // later by Font.
        TTF_Font* probe = TTF_OpenFontIndex(faces[i].file.c_str(), 16, faces[i].index);
        if (probe) {
            TTF_CloseFont(probe);
            face_ = faces[i];
            return;
        }
        const std::string next =
            i + 1 < faces.size() ? "falling back to " + faces[i + 1].file : "no font left";
        Log::Error("font " + faces[i].file + " cannot be opened (" + TTF_GetError() + "); " + next);
    }
}

FontBook::~FontBook() {
    // The fonts have to be closed while the library is still running, so this comes before
    // TTF_Quit.
    for (auto& [size, font] : fonts_) TTF_CloseFont(AsFont(font));
    if (started_) TTF_Quit();
}

void* FontBook::Font(int pixelSize) {
    if (!HasFont()) return nullptr;
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(face_.file.c_str(), pixelSize, face_.index);
    // A failed open is stored as null too, so a size that cannot be opened is not tried again for
    // every glyph.
    fonts_[pixelSize] = font;
    return font;
}

int FontBook::Advance(char32_t c, int pixelSize) {
    const auto key = std::make_pair(pixelSize, c);
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    int advance = 0;
    if (TTF_Font* font = AsFont(Font(pixelSize))) {
        int minx, maxx, miny, maxy;
        if (TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) != 0)
            advance = 0;
    }
    advances_[key] = advance;
    return advance;
}

int FontBook::LineHeight(int pixelSize) {
    TTF_Font* font = AsFont(Font(pixelSize));
    // Without a font the pixel size stands in, so lines keep a usable spacing.
    return font ? TTF_FontLineSkip(font) : pixelSize;
}

GlyphBitmap FontBook::Rasterise(char32_t c, int pixelSize) {
    GlyphBitmap out;
    // Set ahead of the early returns, so a glyph that yields no bitmap still carries its advance.
    out.advance = Advance(c, pixelSize);
    TTF_Font* font = AsFont(Font(pixelSize));
    if (!font) return out;
    // Drawn in white, the glyph's shape lies in alpha alone, and RGBA32 puts alpha in byte 3 of a
    // pixel on either byte order.
    SDL_Surface* surface =
        TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
    if (!surface) return out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return out;
    out.width = rgba->w;
    out.height = rgba->h;
    out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
    SDL_LockSurface(rgba);
    for (int y = 0; y < out.height; ++y) {
        // Rows are stepped by pitch, which may be more than width * 4; coverage is packed without
        // gaps.
        const auto* row =
            static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < out.width; ++x) out.coverage[y * out.width + x] = row[x * 4 + 3];
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
        // A stray continuation byte or a sequence cut off by the end of the text becomes one
        // U+FFFD, and decoding resumes at the next byte.
        if (extra < 0 || i + extra >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The lead byte gives the top bits and each continuation byte adds six: E4 BD A0 starts as
        // 4, becomes 0x13D, then 0x4F60.
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + k]);
            if ((cont & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (cont & 0x3F);
        }
        out.push_back(ok ? c : 0xFFFD);
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

TextBlock LayOutText(FontBook& fonts, std::string_view text, int pixelSize, float boxWidth, float boxHeight,
                     bool wrap, int align, int verticalAlign) {
    TextBlock block;
    block.lineHeight = fonts.LineHeight(pixelSize);
    const std::u32string chars = DecodeUtf8(text);
    const auto advanceOf = [&](char32_t ch) { return static_cast<float>(fonts.Advance(ch, pixelSize)); };
    // A centred text (a title, a message) has its lines evened out.
    const std::vector<LineBreaker::Line> lines =
        LineBreaker::Break(chars, advanceOf, boxWidth, wrap, align == 1);
    block.lines = static_cast<int>(lines.size());
    block.height = static_cast<float>(block.lines * block.lineHeight);
    // Text taller than its box gets a negative top when centred: 60 high in a box of 40 starts at
    // -10 and overhangs equally at both ends.
    const float top = verticalAlign == 1   ? (boxHeight - block.height) / 2
                      : verticalAlign == 2 ? boxHeight - block.height
                                           : 0.0f;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const LineBreaker::Line& line = lines[l];
        block.width = std::max(block.width, line.width);
        float x = align == 1 ? (boxWidth - line.width) / 2 : align == 2 ? boxWidth - line.width : 0.0f;
        const float y = top + static_cast<float>(l * block.lineHeight);
        for (std::size_t k = line.begin; k < line.end; ++k) {
            block.glyphs.push_back({chars[k], x, y});
            x += advanceOf(chars[k]);
        }
    }
    return block;
}

}  // namespace platform
