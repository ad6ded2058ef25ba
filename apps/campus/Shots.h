#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Engine;
class OffscreenContext;
class FrameBuffer;
class Renderer;
}  // namespace platform

namespace campus {

// Pictures of a run: the frame drawn offscreen (no display needed) and saved as a PNG, with an
// index.html listing each picture's step and game time.
class Shots {
  public:
    static constexpr int kWidth = 1280, kHeight = 720;
    // Throws std::runtime_error when there is no offscreen context or the folder cannot be made.
    Shots(std::filesystem::path dir, const std::filesystem::path& contentDir);
    ~Shots();
    Shots(const Shots&) = delete;
    Shots& operator=(const Shots&) = delete;

    // Draws the world as it is now and saves it; `step` is the walkthrough step (0: none yet).
    // Returns the picture's path.
    std::filesystem::path Take(platform::Engine& engine, int step, const std::string& caption);
    // Writes index.html over the pictures taken so far.
    void WriteIndex(const std::string& title) const;
    const std::filesystem::path& dir() const { return dir_; }

  private:
    struct Entry {
        std::string file, caption;
        int step;
        double gameTime;
    };
    std::filesystem::path dir_;
    std::unique_ptr<platform::OffscreenContext> context_;
    std::unique_ptr<platform::FrameBuffer> target_;
    std::unique_ptr<platform::Renderer> renderer_;
    std::vector<Entry> entries_;
};

// Text safe inside HTML.
std::string HtmlEscaped(const std::string& text);

// One run of `verify --shots`: its pictures' subfolder, what it played and how it ended.
struct ShotsRun {
    std::string folder;  // under the report's folder
    std::string title;   // "Freshman 1 开学第一天: path complete"
    std::string result;  // "complete", or "fail (expected complete)"
    bool ok = true;
};
// Writes `dir`/index.html: one section per run with its first and last pictures inline (a link to the
// run's own page with every picture), its title and its result. Throws std::runtime_error when the
// page cannot be written.
void WriteShotsReport(const std::filesystem::path& dir, const std::vector<ShotsRun>& runs);

}  // namespace campus
