#include "Shots.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "core/Engine.h"
#include "render/gl/FrameBuffer.h"
#include "render/gl/OffscreenContext.h"
#include "render/gl/Renderer.h"

namespace campus {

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
    if (context_) context_->MakeCurrent();
    renderer_.reset();
    target_.reset();
}

void Shots::Take(platform::Engine& engine, int step, const std::string& caption) {
    context_->MakeCurrent();
    target_->Bind();
    renderer_->ApplyQuality(engine.quality().current());
    renderer_->Draw(engine, kWidth, kHeight);
    char name[32];
    std::snprintf(name, sizeof name, "shot_%03zu.png", entries_.size());
    platform::SavePng(dir_ / name, target_->Read());
    entries_.push_back({name, caption, step, engine.clock().time});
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
        html << "<figure><img src=\"" << e.file << "\" alt=\"" << HtmlEscaped(e.caption)
             << "\"><figcaption>step " << e.step << " at " << time << " s: " << HtmlEscaped(e.caption)
             << "</figcaption></figure>\n";
    }
    if (!html)
        throw std::runtime_error("shots index " + (dir_ / "index.html").string() + " cannot be written");
}

}  // namespace campus
