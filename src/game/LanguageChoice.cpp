/*
 * Reduces a locale name to a bare language code and offers candidates to the strings one after
 * another, with SetLanguage's result deciding whether the next is tried.
 */
#include "game/LanguageChoice.h"

#include <cstdlib>

#include "core/Engine.h"
#include "progress/ReadingOptions.h"
#include "store/SettingsStore.h"
#include "ui/Strings.h"

namespace game {

std::string LanguageChoice::FromLocale(std::string_view locale) {
    // Without a separator the search gives npos and substr keeps the whole name: "de" stays "de",
    // "pt-BR" becomes "pt".
    const std::size_t end = locale.find_first_of("_.@-");
    std::string code(locale.substr(0, end));
    for (char& c : code)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (code == "c" || code == "posix") return {};
    return code;
}

std::string LanguageChoice::SystemLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read once at start
        // A variable set to an empty string counts as unset, so the next is tried.
        if (value && *value) return value;
    }
    return {};
}

void LanguageChoice::Apply(platform::Engine& engine, std::string_view systemLocale) {
    platform::Strings& strings = engine.strings();
    const std::string chosen = engine.Settings().GetString(ReadingOptions::kLanguageKey);
    if (!chosen.empty() && strings.SetLanguage(chosen)) return;
    const std::string system = FromLocale(systemLocale);
    if (!system.empty() && strings.SetLanguage(system)) return;
    if (!strings.Languages().empty()) strings.SetLanguage(strings.Languages().front().code);
}

bool LanguageChoice::Choose(platform::Engine& engine, std::string_view code) {
    // A refused code returns before the write, so an earlier stored choice is kept.
    if (!engine.strings().SetLanguage(code)) return false;
    engine.Settings().SetString(ReadingOptions::kLanguageKey, code);
    return true;
}

}  // namespace game
