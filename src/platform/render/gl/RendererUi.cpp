// The renderer's UI half: panels, images, fills, buttons and text, on the canvas in the UI stack's
// order (band by band, tree order within a band), the order the pointer tries from the top.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string_view>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Utf8.h"
#include "render/gl/RendererImpl.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace platform {
namespace {

// Primary buttons without a picture of their own: accent orange.
constexpr float kButtonColour[4] = {0.949f, 0.647f, 0.255f, 1.0f};
// Sliders: a light track, filled in the UI's blue up to the value, a white handle with a dark rim.
constexpr float kTrackColour[4] = {0.800f, 0.831f, 0.871f, 1.0f};
// The same blue rims an input field being edited, and DrawMessage repeats its numbers for the
// header, so a new shade has to be put in both places.
constexpr float kFillColour[4] = {0.180f, 0.435f, 0.729f, 1.0f};
constexpr float kHandleColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kRimColour[4] = {0.122f, 0.165f, 0.216f, 1.0f};
// Input fields without a picture of their own: white with a grey rim, blue while being edited.
constexpr float kFieldColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kFieldRimColour[4] = {0.600f, 0.635f, 0.675f, 1.0f};
// A password shows one of these per character.
constexpr std::string_view kPasswordDot = "\u2022";

void Rgba(const Color& c, float out[4]) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// A button's look: pressed 15 % darker, not interactable grey at half strength.
void ButtonLook(const Button& button, bool pressed, float rgba[4]) {
    if (!button.interactable) {
        // The mean of the three channels is squeezed into 0.25 to 0.85, so neither black nor white
        // keeps its extreme: the orange above has a mean of 0.617 and becomes 0.617 * 0.6 + 0.25 =
        // 0.62.
        const float grey = (rgba[0] + rgba[1] + rgba[2]) / 3.0f * 0.6f + 0.25f;
        rgba[0] = rgba[1] = rgba[2] = grey;
        rgba[3] *= 0.5f;
    } else if (pressed) {
        for (int i = 0; i < 3; ++i) rgba[i] *= 0.85f;
    }
}

}  // namespace

// FlushUi draws the queued lists without emptying them, so a pass that does not begin here would
// draw the former one's shapes again.
void Renderer::Impl::BeginUi() {
    uiVertices.clear();
    uiBatches.clear();
}

// Neighbouring triangles with the same texture share a draw call. Batches are not merged across a
// change of texture, because later shapes must cover earlier ones: white, white, atlas, white
// gives three batches, not two.
void Renderer::Impl::Triangle(GLuint texture, const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    if (uiBatches.empty() || uiBatches.back().texture != texture)
        uiBatches.push_back({texture, uiVertices.size(), 0});
    uiVertices.insert(uiVertices.end(), {a, b, c});
    uiBatches.back().count += 3;
}

// The box runs from its top left corner (x0, y0) to its bottom right (x1, y1), y growing
// downwards. Both triangles share the diagonal from a to d, so they cover it without a gap.
void Renderer::Impl::Quad(GLuint texture, float x0, float y0, float x1, float y1, float u0, float v0,
                          float u1, float v1, const float c[4]) {
    const UiVertex a{x0, y0, u0, v0, c[0], c[1], c[2], c[3]};
    const UiVertex b{x1, y0, u1, v0, c[0], c[1], c[2], c[3]};
    const UiVertex d{x1, y1, u1, v1, c[0], c[1], c[2], c[3]};
    const UiVertex e{x0, y1, u0, v1, c[0], c[1], c[2], c[3]};
    Triangle(texture, a, b, d);
    Triangle(texture, a, d, e);
}

// Only the corner colours differ; blending them across the triangles makes the gradient. FlushUi
// draws without a depth test, so the sky must be queued before whatever stands in front of it.
void Renderer::Impl::Sky(float width, float height) {
    // From the horizon's blue at the bottom to the pale blue overhead.
    const UiVertex top0{0, 0, 0, 0, 0.910f, 0.957f, 1.0f, 1}, top1{width, 0, 1, 0, 0.910f, 0.957f, 1.0f, 1};
    const UiVertex low0{0, height, 0, 1, 0.612f, 0.796f, 0.941f, 1},
        low1{width, height, 1, 1, 0.612f, 0.796f, 0.941f, 1};
    Triangle(white, top0, top1, low1);
    Triangle(white, top0, low1, low0);
}

// Finds or makes the atlas slot of one character at one pixel size; null means there is nothing to
// draw. The same letter at 20 and 28 pixels takes two slots. Slots are packed left to right on
// shelves, each as high as its tallest glyph.
const GlyphSlot* Renderer::Impl::Glyph(char32_t c, int pixelSize, FrameStats& stats) {
    const auto key = std::make_pair(pixelSize, c);
    if (auto it = glyphs.find(key); it != glyphs.end()) return it->second.width > 0 ? &it->second : nullptr;
    const GlyphBitmap bitmap = fonts.Rasterise(c, pixelSize);
    ++stats.glyphsRasterised;
    GlyphSlot slot;
    if (bitmap.width > 0 && bitmap.height > 0) {
        // The extra 1 leaves an empty column between neighbours, so a filtered lookup at a glyph's
        // edge does not pick up the next one: after a glyph 12 wide at 100, the next starts at
        // 113.
        if (shelfX + bitmap.width + 1 > kAtlasSize) {
            shelfX = 0;
            shelfY += shelfHeight + 1;
            shelfHeight = 0;
        }
        // A new shelf may still lack height, and a glyph wider than the atlas fits on no shelf.
        // The test is made per glyph, so a smaller one may still find room after the error was
        // logged.
        if (shelfY + bitmap.height > kAtlasSize || bitmap.width > kAtlasSize) {
            if (!atlasFullSaid) Log::Error("glyph atlas is full; further new glyphs are not drawn");
            atlasFullSaid = true;
        } else {
            slot = {shelfX, shelfY, bitmap.width, bitmap.height};
            glBindTexture(GL_TEXTURE_2D, atlas);
            // The coverage rows are one byte per pixel without padding, while OpenGL by default
            // expects rows to start at multiples of four bytes; a glyph 13 wide would come out
            // slanted.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, slot.x, slot.y, slot.width, slot.height, GL_RED,
                            GL_UNSIGNED_BYTE, bitmap.coverage.data());
            shelfX += bitmap.width + 1;
            shelfHeight = std::max(shelfHeight, bitmap.height);
        }
    }
    // Stored even when empty: the lookup at the top then answers null at once, and a blank
    // character or one without room is not rasterised again at every use.
    auto& stored = glyphs[key] = slot;
    return stored.width > 0 ? &stored : nullptr;
}

// Quads for laid-out glyphs; a glyph whose line starts at or below `bottom` (box-relative) is left out.
void Renderer::Impl::PlaceGlyphs(const TextBlock& block, const ScreenRect& box, int pixelSize,
                                 const float rgba[4], float bottom, FrameStats& stats) {
    const float inv = 1.0f / static_cast<float>(kAtlasSize);
    for (const PlacedGlyph& g : block.glyphs) {
        // What counts is y plus the line height, with half a pixel of slack: with bottom 100 and
        // lines of 24, y 76 reaches 100 and stays, y 77 reaches 101 and goes. A glyph at y 0 or
        // above is kept even if the box is lower than one line.
        if (g.y + static_cast<float>(block.lineHeight) > bottom + 0.5f && g.y > 0) continue;
        const GlyphSlot* slot = Glyph(g.c, pixelSize, stats);
        if (!slot) continue;
        // Whole pixels, so each texel of the glyph lands on one pixel and letters stay sharp.
        const float x = std::round(box.x + g.x), y = std::round(box.y + g.y);
        Quad(atlas, x, y, x + static_cast<float>(slot->width), y + static_cast<float>(slot->height),
             static_cast<float>(slot->x) * inv, static_cast<float>(slot->y) * inv,
             static_cast<float>(slot->x + slot->width) * inv,
             static_cast<float>(slot->y + slot->height) * inv, rgba);
    }
}

// Any one live component of these kinds is enough. A new kind of UI component has to be added here
// as well as to DrawElement.
bool Renderer::Impl::Draws(const SceneObject& object) {
    for (const auto& c : object.Components()) {
        const Component* p = c.get();
        if (p->IsLive() && (dynamic_cast<const Image*>(p) || dynamic_cast<const Text*>(p) ||
                            dynamic_cast<const Button*>(p) || dynamic_cast<const Slider*>(p) ||
                            dynamic_cast<const InputField*>(p)))
            return true;
    }
    return false;
}

// Paints one element from back to front: the plain box of a button without an image, then images
// and texts in component order, then the slider and the input field. `pressed` is only compared by
// address, never read.
void Renderer::Impl::DrawElement(SceneObject& object, const UiCanvas& canvas, const Button* pressed,
                                 FrameStats& stats) {
    const ScreenRect rect = RectOf(object, canvas);
    const Button* button = object.GetComponent<Button>();
    const bool hasImage = object.GetComponent<Image>() != nullptr;
    ++stats.uiElementsDrawn;
    if (button && button->IsLive() && !hasImage) {
        float rgba[4] = {kButtonColour[0], kButtonColour[1], kButtonColour[2], kButtonColour[3]};
        ButtonLook(*button, button == pressed, rgba);
        Quad(white, rect.x, rect.y, rect.x + rect.w, rect.y + rect.h, 0, 0, 1, 1, rgba);
    }
    for (const auto& c : object.Components()) {
        if (!c->IsLive()) continue;
        if (const auto* image = dynamic_cast<const Image*>(c.get())) {
            float rgba[4];
            Rgba(image->color, rgba);
            if (button && button->IsLive()) ButtonLook(*button, button == pressed, rgba);
            if (rgba[3] <= 0.0f) continue;
            const GLuint texture = Texture(image->sprite.path);
            const float fill = image->fillAmount();
            if (fill <= 0.0f) continue;
            const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.w, y1 = rect.y + rect.h;
            switch (image->fillMethod) {
                case Image::FillMethod::Horizontal:
                    // The texture is cut along with the box rather than squeezed: at fill 0.25 a
                    // box 200 wide gets 50 pixels showing the picture's left quarter.
                    Quad(texture, x0, y0, x0 + rect.w * fill, y1, 0, 0, fill, 1, rgba);
                    break;
                case Image::FillMethod::Vertical:
                    // Fills from the bottom up: at 0.25 a box 80 high gets its lowest 20 pixels,
                    // with v from 0.75 to 1.
                    Quad(texture, x0, y1 - rect.h * fill, x1, y1, 0, 1 - fill, 1, 1, rgba);
                    break;
                case Image::FillMethod::Radial: {
                    // Clockwise from twelve o'clock, out to the box's edge.
                    const float cx = x0 + rect.w / 2, cy = y0 + rect.h / 2;
                    // Finds where a ray from the centre leaves the box. t is the shorter way to an
                    // upright or a level side; 1e9 rules out a side the ray runs parallel to,
                    // which would mean dividing by almost 0. In a box of 100 by 40, angle 0 gives
                    // t = 20 and a quarter turn gives t = 50.
                    const auto at = [&](float angle) {
                        const float dx = std::sin(angle), dy = -std::cos(angle);
                        const float t = std::min(std::abs(dx) > 1e-6f ? rect.w / 2 / std::abs(dx) : 1e9f,
                                                 std::abs(dy) > 1e-6f ? rect.h / 2 / std::abs(dy) : 1e9f);
                        const float x = cx + dx * t, y = cy + dy * t;
                        return UiVertex{x,       y,       (x - x0) / rect.w, (y - y0) / rect.h,
                                        rgba[0], rgba[1], rgba[2],           rgba[3]};
                    };
                    const UiVertex centre{cx, cy, 0.5f, 0.5f, rgba[0], rgba[1], rgba[2], rgba[3]};
                    // A full turn takes 64 slices and a quarter takes 16, so a slice spans about
                    // the same angle whatever the fill.
                    const int steps = std::max(1, static_cast<int>(std::ceil(fill * 64)));
                    const float total = fill * 2.0f * std::numbers::pi_v<float>;
                    for (int s = 0; s < steps; ++s) {
                        Triangle(texture, centre,
                                 at(total * static_cast<float>(s) / static_cast<float>(steps)),
                                 at(total * static_cast<float>(s + 1) / static_cast<float>(steps)));
                    }
                    break;
                }
            }
        } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
            if (text->text.empty() || text->color.a <= 0.0f) continue;
            // Glyphs are cached per whole pixel size, hence the rounding: a font size of 20 at
            // scale 1.33 gives 26.6, so 27. The lower limit of 1 serves very small canvases.
            const int pixelSize = std::max(1, static_cast<int>(std::lround(text->fontSize * canvas.Scale())));
            float rgba[4];
            Rgba(text->color, rgba);
            const TextBlock& block =
                Layout(text, text->text, pixelSize, rect.w, rect.h, text->wrap,
                       static_cast<int>(text->alignment), static_cast<int>(text->verticalAlignment));
            PlaceGlyphs(block, rect, pixelSize, rgba, std::numeric_limits<float>::infinity(), stats);
        }
    }
    // Over the element's own picture, whatever order the components come in.
    if (const auto* slider = object.GetComponent<Slider>(); slider && slider->IsLive())
        DrawSlider(*slider, rect, canvas.Scale());
    if (const auto* field = object.GetComponent<InputField>(); field && field->IsLive())
        DrawInputField(*field, rect, hasImage, canvas.Scale(), stats);
}

const TextBlock& Renderer::Impl::Layout(const void* owner, std::string_view text, int pixelSize, float width,
                                        float height, bool wrap, int align, int verticalAlign) {
    // Layouts are found by the owner's address, but each input is compared too, text included. A
    // component that takes over an old address therefore gets the old block only if all its inputs
    // are equal.
    CachedLayout& c = layouts[owner];
    // usedInFrame 0 marks an entry that was never laid out; without this test, a new entry whose
    // defaults happen to match the inputs would pass as ready.
    if (c.usedInFrame == 0 || c.text != text || c.pixelSize != pixelSize || c.width != width ||
        c.height != height || c.wrap != wrap || c.align != align || c.verticalAlign != verticalAlign) {
        c.text.assign(text);
        c.pixelSize = pixelSize;
        c.width = width;
        c.height = height;
        c.wrap = wrap;
        c.align = align;
        c.verticalAlign = verticalAlign;
        c.block = LayOutText(fonts, text, pixelSize, width, height, wrap, align, verticalAlign);
    }
    c.usedInFrame = frame;
    return c.block;
}

void Renderer::Impl::DrawSlider(const Slider& slider, const ScreenRect& rect, float scale) {
    // The same grey as in ButtonLook, but alpha is kept, so the track does not show through the
    // handle of a slider that is not interactable.
    const auto look = [&](const float in[4], float out[4]) {
        std::copy(in, in + 4, out);
        if (!slider.interactable) {
            const float grey = (out[0] + out[1] + out[2]) / 3.0f * 0.6f + 0.25f;
            out[0] = out[1] = out[2] = grey;
        }
    };
    float track[4], fill[4], handle[4], rim[4];
    look(kTrackColour, track);
    look(kFillColour, fill);
    look(kHandleColour, handle);
    look(kRimColour, rim);
    // The track runs the element's width, a third of its height; the handle is as tall as the
    // element and centred on the value.
    const float t = std::max(2.0f, rect.h / 3), cy = rect.y + rect.h / 2;
    // The clamp keeps the handle's centre on the track: from x 100 and 200 wide, a value of 0.25
    // puts it at 150. At 0 and 1 half the handle hangs over the element's end.
    const float at = rect.x + rect.w * std::clamp(slider.normalizedValue(), 0.0f, 1.0f);
    Quad(white, rect.x, cy - t / 2, rect.x + rect.w, cy + t / 2, 0, 0, 1, 1, track);
    Quad(white, rect.x, cy - t / 2, at, cy + t / 2, 0, 0, 1, 1, fill);
    const float half = rect.h * Slider::kHandleWidth / 2, edge = std::max(1.0f, std::round(2 * scale));
    Quad(white, at - half, rect.y, at + half, rect.y + rect.h, 0, 0, 1, 1, rim);
    Quad(white, at - half + edge, rect.y + edge, at + half - edge, rect.y + rect.h - edge, 0, 0, 1, 1,
         handle);
}

void Renderer::Impl::DrawInputField(const InputField& field, const ScreenRect& rect, bool hasImage,
                                    float scale, FrameStats& stats) {
    const bool editing = field.focused() && field.interactable;
    const float edge = std::max(1.0f, std::round(2 * scale));
    // A field shows as one: its rim is drawn over its picture too (grey, blue while being edited).
    if (!hasImage) Quad(white, rect.x, rect.y, rect.x + rect.w, rect.y + rect.h, 0, 0, 1, 1, kFieldColour);
    const float* rim = editing ? kFillColour : kFieldRimColour;
    const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.w, y1 = rect.y + rect.h;
    Quad(white, x0, y0, x1, y0 + edge, 0, 0, 1, 1, rim);
    Quad(white, x0, y1 - edge, x1, y1, 0, 0, 1, 1, rim);
    Quad(white, x0, y0 + edge, x0 + edge, y1 - edge, 0, 0, 1, 1, rim);
    Quad(white, x1 - edge, y0 + edge, x1, y1 - edge, 0, 0, 1, 1, rim);
    const bool password = field.contentType == InputField::ContentType::Password;
    const std::string& composing = field.composition();
    const bool placeholder = field.text.empty() && composing.empty();
    // What shows: the text (or its dots), then what is being composed.
    std::size_t committed = 0;  // characters of the text
    shownText.clear();
    const auto append = [&](const std::string& s) {
        // Counts characters, not bytes: a password of "é1" is three bytes in UTF-8 but shows two
        // dots. `committed` is this count for the field's text.
        std::size_t n = 0;
        for (std::size_t i = 0; i < s.size(); i = Utf8CharEnd(s, i)) ++n;
        if (password) {
            for (std::size_t i = 0; i < n; ++i) shownText += kPasswordDot;
        } else {
            shownText += s;
        }
        return n;
    };
    if (placeholder) {
        shownText = field.placeholder;
    } else {
        committed = append(field.text);
        append(composing);
    }
    const float pad = 10 * scale;
    const ScreenRect box{rect.x + pad, rect.y, std::max(0.0f, rect.w - 2 * pad), rect.h};
    const int pixelSize = std::max(1, static_cast<int>(std::lround(field.fontSize * scale)));
    const TextBlock& block = Layout(&field, shownText, pixelSize, box.w, box.h, false, 0, 1);
    const float top = std::round(box.y + (box.h - static_cast<float>(block.lineHeight)) / 2);
    const float caretWidth = std::max(1.0f, std::round(2 * scale));
    const float end = block.width;
    // Relies on one placed glyph per character, so glyphs[committed] is the first composed one.
    // With no glyph there, the split falls at the line's end.
    const float split = committed < block.glyphs.size() ? block.glyphs[committed].x : end;
    // A text wider than the box scrolls so its end (where typing goes on) stays in view.
    const float scroll = std::max(0.0f, end + caretWidth - box.w);
    float ink[4], soft[4];
    Rgba(field.textColor, ink);
    Rgba(field.textColor, soft);
    soft[3] *= 0.5f;
    const float inv = 1.0f / static_cast<float>(kAtlasSize);
    for (std::size_t i = 0; i < block.glyphs.size(); ++i) {
        const PlacedGlyph& g = block.glyphs[i];
        // With a text 300 wide, a caret of 2 and a box of 280, scroll is 22: the text starts 22
        // pixels left of the box and the caret ends at its right edge.
        const float x = std::round(box.x + g.x - scroll);
        // Nothing clips the glyphs, so each is drawn whole or not at all: those starting left of
        // the box are passed over, and the first to reach too far right ends the loop.
        if (x < box.x) continue;
        const GlyphSlot* slot = Glyph(g.c, pixelSize, stats);
        if (!slot) continue;
        if (x + static_cast<float>(slot->width) > box.x + box.w + caretWidth) break;
        Quad(atlas, x, top, x + static_cast<float>(slot->width), top + static_cast<float>(slot->height),
             static_cast<float>(slot->x) * inv, static_cast<float>(slot->y) * inv,
             static_cast<float>(slot->x + slot->width) * inv,
             static_cast<float>(slot->y + slot->height) * inv, placeholder || i >= committed ? soft : ink);
    }
    const float lineBottom = top + static_cast<float>(block.lineHeight);
    if (!composing.empty()) {
        // The composition is underlined, from where the text ends to where it ends.
        const float x0 = std::max(box.x, box.x + split - scroll), x1 = box.x + end - scroll;
        Quad(white, x0, lineBottom - edge, x1, lineBottom, 0, 0, 1, 1, ink);
    }
    if (editing) {
        // With only a placeholder showing, `end` measures the placeholder, so the caret goes to
        // the box's left edge instead.
        const float x = box.x + (placeholder ? 0.0f : end - scroll);
        Quad(white, x, top, x + caretWidth, lineBottom, 0, 0, 1, 1, ink);
    }
}

// Lays the text out at each call, as there is no component to keep a layout for, and passes the
// box's height as the limit beyond which lines are dropped.
void Renderer::Impl::DrawText(const std::string& text, int pixelSize, const ScreenRect& box,
                              const float rgba[4], int align, int verticalAlign, FrameStats& stats) {
    const TextBlock block = LayOutText(fonts, text, pixelSize, box.w, box.h, true, align, verticalAlign);
    PlaceGlyphs(block, box, pixelSize, rgba, box.h, stats);
}

void Renderer::Impl::FlushUi(int width, int height, FrameStats& stats) {
    if (uiBatches.empty()) return;
    glUseProgram(uiProgram);
    glUniform2f(glGetUniformLocation(uiProgram, "uScreen"), static_cast<float>(width),
                static_cast<float>(height));
    glUniform1i(glGetUniformLocation(uiProgram, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    // With depth testing off, the order of the batches alone decides what lies on top. It stays
    // off on return, unlike blending, so a later pass that needs depth has to enable it.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Colour blends over; the target's alpha stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices.size() * sizeof(UiVertex)),
                 uiVertices.data(), GL_STREAM_DRAW);
    for (const UiBatch& batch : uiBatches) {
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
        ++stats.drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// Replaces whatever UI was queued and draws at once, into the framebuffer and viewport that are
// current. The counts gathered in `stats` are dropped.
void Renderer::DrawMessage(int width, int height, const std::string& title, const std::string& message) {
    Impl& r = *impl_;
    FrameStats stats;
    const UiCanvas canvas{static_cast<float>(width), static_cast<float>(height)};
    const float k = canvas.Scale();
    r.BeginUi();
    const float dim[4] = {0, 0, 0, 0.6f}, panel[4] = {1, 1, 1, 0.92f}, blue[4] = {0.180f, 0.435f, 0.729f, 1};
    const float white[4] = {1, 1, 1, 1}, dark[4] = {0.122f, 0.165f, 0.216f, 1};
    r.Quad(r.white, 0, 0, canvas.width, canvas.height, 0, 0, 1, 1, dim);
    // 1040 x 480 on the reference canvas, centred: a 64 high header, the message below with a margin.
    const ScreenRect box{(canvas.width - 1040 * k) / 2, (canvas.height - 480 * k) / 2, 1040 * k, 480 * k};
    r.Quad(r.white, box.x, box.y, box.x + box.w, box.y + box.h, 0, 0, 1, 1, panel);
    r.Quad(r.white, box.x, box.y, box.x + box.w, box.y + 64 * k, 0, 0, 1, 1, blue);
    const int titleSize = std::max(1, static_cast<int>(std::lround(28 * k)));
    const int bodySize = std::max(1, static_cast<int>(std::lround(20 * k)));
    r.DrawText(title, titleSize, {box.x + 24 * k, box.y, box.w - 48 * k, 64 * k}, white, 0, 1, stats);
    // At k = 1 the message starts 88 down, 24 below the header, and is 480 - 112 = 368 high, so it
    // ends 24 above the panel's lower edge.
    r.DrawText(message, bodySize, {box.x + 24 * k, box.y + 88 * k, box.w - 48 * k, box.h - 112 * k}, dark, 0,
               0, stats);
    r.FlushUi(width, height, stats);
}

}  // namespace platform
