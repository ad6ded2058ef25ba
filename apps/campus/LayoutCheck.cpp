/*
 * Lays out the live UI stack on several window shapes and reports texts, controls and pictures
 * that break the layout rules. CheckNow rebuilds the stack once and runs CheckOn for each size;
 * CheckOn turns the entries into Elements, in stack order, then tests each one alone and against
 * the later ones, which lie over it. Observe is the way in for repeated calls: Signature hashes
 * what the UI shows, and a check follows only when that hash differs from the last. Signature also
 * refills moving_, which CheckOn reads, so a direct CheckNow uses the set left by the last
 * Signature call.
 */
#include "LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "render/gl/FontBook.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/PointerTrigger.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace campus {
namespace {

using platform::ScreenRect;

// Rounding slack, in window pixels: an edge half a pixel over is the same pixel.
constexpr float kSlack = 0.5f;
// ART's checkable rules, in reference pixels.
constexpr float kMinButtonWidth = 160, kMinButtonHeight = 64;
constexpr float kMinFontSize = 20;
// Titles (40) are large print; body text below that keeps 4.5 : 1.
constexpr float kBodyTextBelow = 40;
constexpr float kBodyContrast = 4.5f;
// Behind every screen, when nothing else is: the sky's middle blue.
constexpr platform::Color kSky{0.761f, 0.878f, 0.973f, 1.0f};

// What one visible element of the stack is, on one window shape.
struct Element {
    platform::SceneObject* object = nullptr;
    platform::UiLayer::Band band = platform::UiLayer::Band::Screen;
    // In window pixels of the size being checked, as are `ink` and `fontPixels`; the rules in
    // reference pixels divide by the canvas scale or read the unscaled font size.
    ScreenRect rect;
    ScreenRect ink;  // a text's printed part (its box when no text)
    const platform::Text* text = nullptr;
    const platform::Image* image = nullptr;  // a picture that shows (some colour, some fill)
    // Something is drawn over its box: a picture, or a button without one, which the UI paints
    // in the button colour.
    bool painted = false;
    // Takes the pointer now. A button that is not interactable is still a `button`, held to the
    // minimum size, but is no `control` on its own account.
    bool control = false;
    bool button = false;
    // A picture over the whole window (a dim, the fade): what lies under it is out of play.
    bool backdrop = false;
    // Dragged or sliding: checked where it comes to rest.
    bool moving = false;
    // The nearest element above it with a picture: the panel it sits on.
    const platform::SceneObject* panel = nullptr;
    int fontPixels = 0;
    platform::TextBlock block;
};

// An overlap of one pixel or less in either direction does not count, so neighbours that touch
// pass: spans 0 to 100 and 99 to 150 share 1 pixel and give false. `out` is written only when the
// result is true.
bool Intersects(const ScreenRect& a, const ScreenRect& b, ScreenRect& out) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 - x0 <= 1.0f || y1 - y0 <= 1.0f) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

bool Inside(const ScreenRect& r, const ScreenRect& area) {
    return r.x >= area.x - kSlack && r.y >= area.y - kSlack && r.x + r.w <= area.x + area.w + kSlack &&
           r.y + r.h <= area.y + area.h + kSlack;
}

// Strict: an object is not its own ancestor, which is why Related also tests for equality.
bool IsAncestor(const platform::SceneObject* a, const platform::SceneObject* b) {
    for (const platform::SceneObject* p = b->Parent(); p; p = p->Parent()) {
        if (p == a) return true;
    }
    return false;
}

// A caption lies on its own button and a button on its own panel by design, so pairs on one parent
// line are exempt from the overlap rules.
bool Related(const Element& a, const Element& b) {
    return a.object == b.object || IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object);
}

// Gives null both for a missing component and for one that is not live, so callers need a single
// test.
template <class T>
const T* Live(const platform::SceneObject& o) {
    const T* c = o.GetComponent<T>();
    return c && c->IsLive() ? c : nullptr;
}

// A control's caption follows the button colours (white on orange), not the body text rule.
bool OnControl(const platform::SceneObject& o) {
    for (const platform::SceneObject* p = &o; p; p = p->Parent()) {
        if (Live<platform::Button>(*p) || Live<platform::PointerTrigger>(*p) || Live<platform::Slider>(*p))
            return true;
    }
    return false;
}

// Undoes the sRGB curve: luminance has to be summed from linear light, not from the stored channel
// values.
float Channel(float c) {
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(const platform::Color& c) {
    return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b);
}
// The order of the arguments does not matter. The 0.05 keeps the division finite for black: white
// on black gives 1.05 / 0.05 = 21, and equal colours give 1.
float Contrast(const platform::Color& a, const platform::Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
// `under` is taken as opaque and the result is opaque too, so layers have to be blended from the
// bottom up.
platform::Color Over(const platform::Color& top, const platform::Color& under) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
}

std::string Rect(const ScreenRect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.w, r.h);
    return buf;
}

// The running hash is shifted into each step, so the order of the values counts as well: two
// elements that swap places in the stack change the signature.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

// The order matters to CheckNow: faults of button size and font size are kept from the first entry
// only.
std::vector<LayoutSize> StandardLayoutSizes() {
    std::vector<LayoutSize> sizes = {
        {"1280x720", {1280, 720}},
        {"1920x1080", {1920, 1080}},
        {"2560x1440", {2560, 1440}},
        {"2048x1536", {2048, 1536}},
    };
    // A tall phone held with its notch on the left: the notch and the rounded corners keep 132 px
    // of the left edge and 48 px of the right, the home bar 63 px of the bottom.
    platform::UiCanvas phone{2400, 1080};
    phone.insetLeft = 132;
    phone.insetRight = 48;
    phone.insetBottom = 63;
    sizes.push_back({"2400x1080 notch", phone});
    return sizes;
}

std::string ToString(LayoutFault::Kind kind) {
    switch (kind) {
        case LayoutFault::Kind::TextTooLong:
            return "text-too-long";
        case LayoutFault::Kind::Covered:
            return "covered";
        case LayoutFault::Kind::ControlsOverlap:
            return "controls-overlap";
        case LayoutFault::Kind::TextsOverlap:
            return "texts-overlap";
        case LayoutFault::Kind::OffCanvas:
            return "off-canvas";
        case LayoutFault::Kind::OutsidePanel:
            return "outside-panel";
        case LayoutFault::Kind::OutsideSafeArea:
            return "outside-safe-area";
        case LayoutFault::Kind::ButtonTooSmall:
            return "button-too-small";
        case LayoutFault::Kind::TextTooSmall:
            return "text-too-small";
        case LayoutFault::Kind::LowContrast:
            return "low-contrast";
    }
    return "?";
}

// Reads like "covered 1280x720 B over A (10,20 300x40)", with ": " and the detail added only when
// there is one.
std::string LayoutFault::Line() const {
    return ToString(kind) + " " + size + " " + elements + " " + Rect(rect) +
           (detail.empty() ? "" : ": " + detail);
}

LayoutCheck::LayoutCheck(platform::FontBook& fonts, std::vector<LayoutSize> sizes)
    : fonts_(fonts), sizes_(std::move(sizes)) {}

std::vector<LayoutFault> LayoutCheck::CheckNow(platform::Engine& engine) {
    // One rebuild serves all sizes, because the stack holds objects and CheckOn works out their
    // boxes anew for each canvas.
    stack_.Rebuild(engine);
    std::vector<LayoutFault> faults;
    for (std::size_t s = 0; s < sizes_.size(); ++s) {
        std::vector<LayoutFault> some = CheckOn(sizes_[s]);
        // The rules in reference pixels read the same on every shape: said once, on the first.
        if (s > 0) {
            std::erase_if(some, [](const LayoutFault& f) {
                return f.kind == LayoutFault::Kind::ButtonTooSmall ||
                       f.kind == LayoutFault::Kind::TextTooSmall;
            });
        }
        faults.insert(faults.end(), some.begin(), some.end());
    }
    return faults;
}

std::vector<LayoutFault> LayoutCheck::CheckOn(const LayoutSize& size) {
    const platform::UiCanvas& canvas = size.canvas;
    const float scale = canvas.Scale();
    const ScreenRect whole = canvas.Root();
    const ScreenRect safe = canvas.Safe();
    std::vector<Element> elements;
    for (const platform::UiStack::Entry& entry : stack_.Entries()) {
        Element e;
        e.object = entry.object;
        e.band = entry.band;
        e.rect = platform::RectOf(*entry.object, canvas);
        e.ink = e.rect;
        const platform::SceneObject& o = *entry.object;
        // An alpha of 0.05 or less counts as not there. Signature uses the same threshold for
        // texts and pictures, so the two must change together, or an element could appear to the
        // rules without causing a check.
        if (const auto* text = Live<platform::Text>(o); text && !text->text.empty() && text->color.a > 0.05f)
            e.text = text;
        if (const auto* image = Live<platform::Image>(o);
            image && image->color.a > 0.05f && image->fillAmount() > 0)
            e.image = image;
        const auto* button = Live<platform::Button>(o);
        e.button = button != nullptr;
        // GetComponent instead of Live on purpose: a button that has an Image, even one switched
        // off or transparent, does not get the plain button colour, so it counts as painted only
        // when that image shows.
        e.painted = e.image || (button && !o.GetComponent<platform::Image>());
        e.control = platform::UiLayer::TakesPointer(entry.band) &&
                    ((button && button->interactable) || Live<platform::Slider>(o) ||
                     Live<platform::InputField>(o) || Live<platform::PointerTrigger>(o));
        // Entries with an empty box, or with nothing to read, see or press, take no part in any
        // rule.
        if (e.rect.w <= 0 || e.rect.h <= 0 || (!e.text && !e.painted && !e.control)) continue;
        e.backdrop = e.image && e.rect.w >= whole.w - 1 && e.rect.h >= whole.h - 1;
        if (e.text) {
            // Rounded to whole pixels and never below 1: size 20 at scale 1.5 is laid out at 30
            // px.
            e.fontPixels = std::max(1, static_cast<int>(std::lround(e.text->fontSize * scale)));
            e.block = platform::LayOutText(fonts_, e.text->text, e.fontPixels, e.rect.w, e.rect.h,
                                           e.text->wrap, static_cast<int>(e.text->alignment),
                                           static_cast<int>(e.text->verticalAlignment));
            // The width is cut to the box but the height is not. A block 60 high, centred in a box
            // 40 high, starts at y = -10 and so sticks out at both ends, which the position rules
            // then see.
            const float w = std::min(e.block.width, e.rect.w), h = e.block.height;
            const int align = static_cast<int>(e.text->alignment);
            const int valign = static_cast<int>(e.text->verticalAlignment);
            const float x = align == 1 ? (e.rect.w - w) / 2 : align == 2 ? e.rect.w - w : 0.0f;
            const float y = valign == 1 ? (e.rect.h - h) / 2 : valign == 2 ? e.rect.h - h : 0.0f;
            e.ink = {e.rect.x + x, e.rect.y + y, w, h};
        }
        e.moving = moving_.contains(entry.object);
        elements.push_back(std::move(e));
    }
    // The panel a control or text sits on: its nearest ancestor with a picture of its own, wider and
    // taller than it (a portrait beside a text, or the bar a caption labels, is not its panel).
    for (Element& e : elements) {
        // The climb passes over ancestors that have no visible picture or are too small, and stops
        // at the first that fits; `panel` stays null when none does.
        for (const platform::SceneObject* p = e.object->Parent(); p && !e.panel; p = p->Parent()) {
            const auto* image = Live<platform::Image>(*p);
            if (!image || image->color.a <= 0.05f) continue;
            const ScreenRect r = platform::RectOf(*p, canvas);
            if (r.w > e.rect.w && r.h > e.rect.h) e.panel = p;
        }
    }
    // A running total over all checks and sizes: an element checked on five shapes adds five.
    elements_ += static_cast<long>(elements.size());
    // Everything under the topmost backdrop is out of play while it shows.
    std::size_t first = 0;
    // The last backdrop wins and is itself still checked: with backdrops at 2 and 7 the rules
    // start at 7. Without one they start at 0.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].backdrop) first = i;
    }

    std::vector<LayoutFault> faults;
    const auto add = [&](LayoutFault::Kind kind, std::string names, const ScreenRect& r, std::string detail) {
        faults.push_back({kind, size.name, std::move(names), r, std::move(detail)});
    };
    for (std::size_t i = first; i < elements.size(); ++i) {
        const Element& e = elements[i];
        const std::string path = e.object->Path();
        if (e.text) {
            if (e.block.width > e.rect.w + kSlack || e.block.height > e.rect.h + kSlack) {
                char buf[160];
                std::snprintf(buf, sizeof buf, "at %d px needs %.0fx%.0f", e.fontPixels, e.block.width,
                              e.block.height);
                add(LayoutFault::Kind::TextTooLong, path, e.rect,
                    std::string(buf) + " for \"" + e.text->text + "\"");
            }
            if (e.text->fontSize < kMinFontSize)
                add(LayoutFault::Kind::TextTooSmall, path, e.rect,
                    "size " + std::to_string(e.text->fontSize));
            // The contrast rule judges one point, the middle of the printed part, and not the
            // whole text.
            if (e.text->fontSize < kBodyTextBelow && !OnControl(*e.object)) {
                // What shows behind the text's middle: its own picture, then the pictures under it.
                const float cx = e.ink.x + e.ink.w / 2, cy = e.ink.y + e.ink.h / 2;
                // Top down, to the first opaque one.
                std::vector<const platform::Image*> behind;
                if (e.image) behind.push_back(e.image);
                // Runs down past `first` as well: a half-transparent backdrop takes what is under
                // it out of play, but its colour still shows through.
                for (std::size_t j = i; j-- > 0;) {
                    if (!behind.empty() && behind.back()->color.a >= 0.99f) break;
                    const Element& b = elements[j];
                    if (b.image && b.rect.Contains(cx, cy)) behind.push_back(b.image);
                }
                // A picture's colours are its own, and the world's are the camera's: only text
                // straight on a plain panel is known.
                const bool unknown = behind.empty() || !behind.front()->sprite.path.empty();
                platform::Color under = kSky;
                // `behind` is listed top down, so it is blended in reverse, starting from the sky.
                // Black at alpha 0.5 over white gives grey 0.5; white text on that has a contrast
                // of about 4.0 and falls short of 4.5.
                for (auto it = behind.rbegin(); it != behind.rend(); ++it) under = Over((*it)->color, under);
                // Text that is partly transparent takes on some of the colour behind it, so the
                // blended colour is what gets compared.
                const platform::Color ink = Over(e.text->color, under);
                const float ratio = Contrast(ink, under);
                if (!unknown && ratio < kBodyContrast) {
                    char buf[64];
                    std::snprintf(buf, sizeof buf, "contrast %.1f : 1", ratio);
                    add(LayoutFault::Kind::LowContrast, path, e.ink, buf);
                }
            }
        }
        if (e.button) {
            // Back to reference pixels, so that one limit holds for every window: 240 px at scale
            // 1.5 is 160 and passes. The half pixel of slack below absorbs rounding.
            const float w = e.rect.w / scale, h = e.rect.h / scale;
            if (w < kMinButtonWidth - 0.5f || h < kMinButtonHeight - 0.5f) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.0fx%.0f reference px", w, h);
                add(LayoutFault::Kind::ButtonTooSmall, path, e.rect, buf);
            }
        }
        // A text without a picture is judged by its printed part, so the empty margin of a wide
        // text box may hang over the window's edge.
        const ScreenRect& shown = e.text && !e.image ? e.ink : e.rect;
        // From here on the rules are about position, which an element in motion is spared; the
        // text, contrast and button size rules above have already been applied to it.
        if (e.moving) continue;
        if (e.panel && (e.control || e.text) && !e.backdrop) {
            const ScreenRect panel = platform::RectOf(*e.panel, canvas);
            if (!Inside(e.control ? e.rect : e.ink, panel))
                add(LayoutFault::Kind::OutsidePanel, path, e.control ? e.rect : e.ink,
                    e.panel->Path() + " is " + Rect(panel));
        }
        // At most one of the two faults is given, the worse one first. A plain picture has to stay
        // in the window but may run into the unsafe margin; only controls and texts must keep
        // clear of it.
        if (!e.backdrop && !Inside(shown, whole)) {
            add(LayoutFault::Kind::OffCanvas, path, shown, "the window is " + Rect(whole));
        } else if (!e.backdrop && (e.control || e.text) && !Inside(e.control ? e.rect : e.ink, safe)) {
            add(LayoutFault::Kind::OutsideSafeArea, path, e.control ? e.rect : e.ink,
                "the safe area is " + Rect(safe));
        }
        // Looking only at later elements visits each pair once, with `a` the upper one, hence the
        // names "upper over lower".
        for (std::size_t j = i + 1; j < elements.size(); ++j) {
            const Element& a = elements[j];
            if (a.moving || Related(e, a)) continue;
            ScreenRect shared;
            // A pair gives at most one fault, the first that applies: two controls, then two
            // texts, then anything painted over a control or text. A control is compared by its
            // whole box and a plain text by its printed part.
            if (e.control && a.control && Intersects(e.rect, a.rect, shared))
                add(LayoutFault::Kind::ControlsOverlap, a.object->Path() + " over " + path, shared, "");
            else if (e.text && a.text && Intersects(e.ink, a.ink, shared))
                add(LayoutFault::Kind::TextsOverlap, a.object->Path() + " over " + path, shared, "");
            else if ((e.control || e.text) && a.painted && !a.backdrop &&
                     Intersects(e.text && !e.control ? e.ink : e.rect, a.rect, shared))
                add(LayoutFault::Kind::Covered, a.object->Path() + " over " + path, shared, "");
        }
    }
    return faults;
}

std::uint64_t LayoutCheck::Signature(platform::Engine& engine) {
    stack_.Rebuild(engine);
    // A default canvas, not the real window, so resizing the window alone does not change these
    // boxes.
    const platform::UiCanvas reference;
    std::uint64_t h = 1469598103934665603ULL;
    std::map<const platform::SceneObject*, ScreenRect> rects;
    moving_.clear();
    for (const platform::UiStack::Entry& entry : stack_.Entries()) {
        const platform::SceneObject& o = *entry.object;
        h = Mix(h, reinterpret_cast<std::uintptr_t>(&o));
        const ScreenRect r = platform::RectOf(o, reference);
        rects[&o] = r;
        // Compared with the box from the previous call, and exactly, not rounded. An object that
        // was not in the stack then has no earlier box and does not count as moving.
        if (auto it = rects_.find(&o); it != rects_.end() && !(it->second == r)) moving_.insert(&o);
        // Rounded to quarter pixels, so tiny drift need not change the hash: 10.1 becomes 40, and
        // so does 10.0, while 10.2 becomes 41.
        for (float v : {r.x, r.y, r.w, r.h}) h = Mix(h, static_cast<std::uint64_t>(std::lround(v * 4)));
        if (const auto* text = Live<platform::Text>(o)) {
            h = Mix(h, std::hash<std::string>{}(text->text));
            // Only crossing the threshold counts, so a fade changes the hash when the text appears
            // or vanishes and not at each step.
            h = Mix(h, static_cast<std::uint64_t>(text->color.a > 0.05f));
        }
        // Packs two flags into 0 to 3: a visible picture with no fill gives 2, one with some fill
        // gives 3.
        if (const auto* image = Live<platform::Image>(o))
            h = Mix(h, static_cast<std::uint64_t>(image->color.a > 0.05f) * 2 + (image->fillAmount() > 0));
        if (const auto* button = Live<platform::Button>(o)) h = Mix(h, button->interactable ? 3 : 5);
    }
    // Replaced as a whole, so objects that left the stack are forgotten and no pointer to them
    // stays behind as a key.
    rects_ = std::move(rects);
    return h;
}

std::vector<LayoutFault> LayoutCheck::Observe(platform::Engine& engine) {
    const std::uint64_t now = Signature(engine);
    // checkedOnce_ makes the first call check whatever its hash is, since last_ holds no real
    // signature until then.
    if (checkedOnce_ && now == last_) return {};
    checkedOnce_ = true;
    last_ = now;
    ++screens_;
    std::vector<LayoutFault> fresh;
    for (LayoutFault& f : CheckNow(engine)) {
        // The key leaves out the box and the detail, so the same fault on the same elements and
        // size is returned once, even if it turns up later at another place or with another text.
        if (seen_.insert(ToString(f.kind) + " " + f.size + " " + f.elements).second)
            fresh.push_back(std::move(f));
    }
    return fresh;
}

}  // namespace campus
