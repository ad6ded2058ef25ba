/*
 * Draws frames of a run offscreen, saves them as PNG files and writes the HTML pages that show
 * them. Take numbers each picture and remembers its caption, step and game time, and WriteIndex
 * turns those entries into the run's own page. WriteShotsReport works without a Shots object: it
 * finds each run's pictures on disk by their file names and links to the page WriteIndex left in
 * that folder. The name pattern is therefore shared by Take and PicturesIn and must change in
 * both.
 */
#include "Shots.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "core/Engine.h"
#include "render/gl/FrameBuffer.h"
#include "render/gl/OffscreenContext.h"
#include "render/gl/Renderer.h"

namespace campus {

// Escapes in one pass, so the ampersands it adds are not escaped again: a<b becomes a&lt;b. Single
// quotes pass unchanged, so attributes built from this text must use double quotes. Bytes of UTF-8
// characters also pass unchanged, which fits the charset the pages declare.
std::string HtmlEscaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A folder that already exists is not an error. The context must come before the frame buffer and
// the renderer, which need it for their GL objects.
Shots::Shots(std::filesystem::path dir, const std::filesystem::path& contentDir) : dir_(std::move(dir)) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) throw std::runtime_error("shots folder " + dir_.string() + ": " + ec.message());
    std::string why;
    context_ = platform::OffscreenContext::Create(why);
    if (!context_) throw std::runtime_error("cannot draw offscreen: " + why);
    target_ = std::make_unique<platform::FrameBuffer>(kWidth, kHeight);
    renderer_ = std::make_unique<platform::Renderer>(contentDir);
}

Shots::~Shots() {
    // GL objects are released in the context that is current, and another Shots may have made its
    // own current since, so this one is restored first.
    if (context_) context_->MakeCurrent();
    renderer_.reset();
    target_.reset();
}

std::filesystem::path Shots::Take(platform::Engine& engine, int step, const std::string& caption) {
    // Several runs can take turns on one thread, each with its own context, so each picture
    // selects its context and target again.
    context_->MakeCurrent();
    target_->Bind();
    renderer_->ApplyQuality(engine.quality().current());
    renderer_->Draw(engine, kWidth, kHeight);
    char name[32];
    // The number is the entry's index, so the first picture is shot_000.png and the thirteenth
    // shot_012.png. The zero padding makes text order match the order taken, up to shot_999.png.
    std::snprintf(name, sizeof name, "shot_%03zu.png", entries_.size());
    platform::SavePng(dir_ / name, target_->Read());
    entries_.push_back({name, caption, step, engine.clock().time});
    return dir_ / name;
}

void Shots::WriteIndex(const std::string& title) const {
    std::ofstream html(dir_ / "index.html");
    html << "<!doctype html>\n<meta charset=\"utf-8\">\n<title>" << HtmlEscaped(title) << "</title>\n"
         << "<style>body{font-family:sans-serif}figure{display:inline-block;margin:8px}"
            "img{width:640px;border:1px solid #ccc}</style>\n<h1>"
         << HtmlEscaped(title) << "</h1>\n";
    for (const Entry& e : entries_) {
        char time[32];
        std::snprintf(time, sizeof time, "%.2f", e.gameTime);
        // The file name goes in unescaped because Take builds it from fixed letters and digits;
        // the caption can hold any text and is escaped in both places.
        html << "<figure><img src=\"" << e.file << "\" alt=\"" << HtmlEscaped(e.caption)
             << "\"><figcaption>step " << e.step << " at " << time << " s: " << HtmlEscaped(e.caption)
             << "</figcaption></figure>\n";
    }
    // A stream that could not be opened stays failed through the writes above, so this check
    // catches that case too.
    if (!html)
        throw std::runtime_error("shots index " + (dir_ / "index.html").string() + " cannot be written");
}

namespace {
// A folder name as part of a link: path names such as "buy a shirt" carry spaces and commas.
std::string LinkTo(const std::string& name) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : name) {
        // Without the cast, a byte above 127 could be negative, which isalnum does not accept and
        // which would index outside kHex.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
            out += c;
        } else {
            // Writes the byte as two hex digits, high half first: a space, 0x20, becomes %20 and a
            // comma, 0x2C, becomes %2C.
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

// The run's pictures in the order they were taken (their names count up).
std::vector<std::string> PicturesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code form, a missing or unreadable folder gives an empty list instead of an
    // exception, and the report then says "no pictures".
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("shot_") && name.ends_with(".png")) names.push_back(name);
    }
    // Directory iteration has no set order, and the report relies on the first and last names
    // being the first and last pictures.
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

// The folder must already exist, since opening the stream does not create it.
void WriteShotsReport(const std::filesystem::path& dir, const std::vector<ShotsRun>& runs) {
    std::ofstream html(dir / "index.html");
    html << "<!doctype html>\n<meta charset=\"utf-8\">\n<title>Walkthroughs</title>\n"
         << "<style>body{font-family:sans-serif}section{margin:16px 0}figure{display:inline-block;margin:4px}"
            "img{width:480px;border:1px solid #ccc}.bad{color:#b00}</style>\n<h1>Walkthroughs</h1>\n";
    for (const ShotsRun& run : runs) {
        const std::string folder = LinkTo(run.folder);
        html << "<section><h2>" << HtmlEscaped(run.title) << "</h2>\n<p" << (run.ok ? "" : " class=\"bad\"")
             << ">" << HtmlEscaped(run.result) << " &middot; <a href=\"" << folder
             << "/index.html\">every picture</a></p>\n";
        // The disk path uses the plain folder name; only the links use the encoded one.
        const std::vector<std::string> pictures = PicturesIn(dir / run.folder);
        if (pictures.empty()) html << "<p>no pictures</p>\n";
        const char* const captions[] = {"start", "end"};
        // A run with a single picture shows it once, as "start"; with five, the first and the
        // fifth are shown.
        for (std::size_t i = 0; i < std::min<std::size_t>(pictures.size(), 2); ++i) {
            const std::string& name = i == 0 ? pictures.front() : pictures.back();
            html << "<figure><img src=\"" << folder << "/" << LinkTo(name) << "\" alt=\"" << captions[i]
                 << "\"><figcaption>" << captions[i] << "</figcaption></figure>\n";
        }
        html << "</section>\n";
    }
    if (!html)
        throw std::runtime_error("shots report " + (dir / "index.html").string() + " cannot be written");
}

}  // namespace campus
