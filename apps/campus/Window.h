#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace campus {

struct WindowOptions {
    std::filesystem::path contentDir;
    std::filesystem::path dataDir;
    // F12 saves the frame here (a PNG); empty: F12 does nothing.
    std::filesystem::path screenshot;
    // Mode and level to go straight to (stored as the current ones); none: the splash.
    std::optional<std::pair<int, int>> place;
    // Reload whenever anything under the content folder changes (looked at once a second).
    bool watch = false;
    // Set when the game cannot start on the data folder (another game holds it): the window only
    // shows this, and closing it exits with status 2.
    std::string startFault;
};

// The game in a window for a person: SDL2 with an OpenGL 3.3 core context, keyboard, mouse and
// gamepad input, F11 fullscreen and F5 (or any change, with `watch`) to reload the content. A reload
// ends the game being played before it starts the next at the same scene; content that does not
// load shows its error in a panel until a reload succeeds. Returns the exit status.
int RunWindow(const WindowOptions& options);

}  // namespace campus
