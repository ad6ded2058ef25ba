#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Engine;
class SceneObject;

// The texts a player reads, one table per language under content/strings: "<code>.json" maps keys
// to texts, and "languages.json" lists the languages in order (the first is the fallback: a key a
// table lacks shows the fallback's text). Content names a text by its key with a leading '@'
// ("@menu.play"); anything else is shown as written. A text may hold named slots ("{coins}") that
// Format fills. Switching the language shows every Text that shows a key anew at once.
class Strings {
  public:
    using Args = std::vector<std::pair<std::string, std::string>>;
    struct LanguageInfo {
        std::string code, name;
    };
    using Table = std::map<std::string, std::string, std::less<>>;

    explicit Strings(Engine& engine) : engine_(engine) {}

    static constexpr char kKeyMark = '@';
    // "@" and a key of letters, digits, '.', '_' and '-'.
    static bool IsKey(std::string_view text);
    // The named slots of a text ("{coins}" gives "coins"), in order of first use.
    static std::vector<std::string> SlotsOf(std::string_view text);
    static std::string Fill(std::string_view text, const Args& args);

    // Throws std::runtime_error naming the file for a table that cannot be read.
    static Table ReadTable(const std::filesystem::path& file);
    static std::vector<LanguageInfo> ReadLanguages(const std::filesystem::path& folder);

    void SetContentRoot(std::filesystem::path root);
    const std::vector<LanguageInfo>& Languages() const;
    bool Knows(std::string_view code) const;
    // The language shown; the fallback until one is chosen.
    const std::string& Language() const;
    // Switches to a listed language and shows every Text in the world anew; false (nothing changes)
    // for a language the content does not have.
    bool SetLanguage(std::string_view code);

    // The text of a key in the language shown (the text itself when it is no key).
    std::string Resolve(std::string_view keyOrText) const;
    // A slot filled with a key takes that key's text.
    std::string Format(std::string_view keyOrText, const Args& args) const;
    // Gives every Text under root this table, showing a key its text holds.
    void Localize(SceneObject& root);

  private:
    void LoadOnce() const;
    const std::string* Find(const std::string& language, std::string_view key) const;

    Engine& engine_;
    std::filesystem::path root_;
    // Read at first use: most engines of the tools never show a text.
    mutable bool loaded_ = false;
    mutable std::vector<LanguageInfo> languages_;
    mutable std::map<std::string, Table, std::less<>> tables_;
    mutable std::string language_;
};

}  // namespace platform
