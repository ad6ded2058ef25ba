#pragma once
#include <string>
#include <string_view>

namespace platform {
class Engine;
}

namespace game {

// Which language the game speaks at start: the one the player chose on the settings screen; on a
// first launch (none chosen yet) the system's (LANG "en_US.UTF-8" gives "en") when the content has
// it, else the content's first. Nothing is stored until the player chooses.
class LanguageChoice {
  public:
    // "en_US.UTF-8" → "en", "zh_CN" → "zh"; "C", "POSIX" and "" name none.
    static std::string FromLocale(std::string_view locale);
    // The system's locale as the C library reads it: LC_ALL, then LC_MESSAGES, then LANG.
    static std::string SystemLocale();
    static void Apply(platform::Engine& engine, std::string_view systemLocale);
    // The player's choice: shown at once and stored. False for a language the content lacks.
    static bool Choose(platform::Engine& engine, std::string_view code);
};

}  // namespace game
