/*
 * Checks a content folder by loading it as the game would, and answers which levels and
 * walkthroughs it holds. CheckContent loads the scenes, goes through the JSON files and string
 * tables, builds the levels into the gameplay scene, and only then looks up the walkthrough steps
 * there, because their paths lead into those levels. It gathers faults as lines in a report and
 * carries on where it can, whereas ReadLevelTable and WalkthroughFile throw at the first problem.
 * Each fault names the file, and where possible the place in it.
 */
#include "Content.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "ContentCopies.h"
#include "ContentStrings.h"
#include "ContentText.h"
#include "Runner.h"
#include "Walkthrough.h"
#include "anim/AnimatorController.h"
#include "core/SceneObject.h"
#include "game/Game.h"
#include "mission/GamePlayManager.h"
#include "mission/GenericActions.h"
#include "mission/LevelBasedParams.h"
#include "mission/SceneNames.h"
#include "scene/AssetCache.h"
#include "scene/JsonDocument.h"
#include "scene/SceneLoader.h"
#include "scene/Scenes.h"
#include "screens/GamePlayUIManager.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Strings.h"
#include "ui/Text.h"

namespace campus {
namespace {

namespace fs = std::filesystem;
using Roots = std::vector<std::unique_ptr<platform::SceneObject>>;

// The first root that holds one decides. The pointer leads into the roots, so it is good only as
// long as they are kept.
game::GamePlayManager* LevelController(const Roots& roots) {
    for (const auto& root : roots) {
        if (auto* m = root->GetComponentInChildren<game::GamePlayManager>(true)) return m;
    }
    return nullptr;
}

// Both lists grow together, so one mode number finds a manifest's path and its levels alike; At
// and Where depend on that.
LevelTable TableOf(const game::GamePlayManager& manager) {
    LevelTable table;
    for (const auto& manifest : manager._LevelManifests) {
        table.manifests.push_back(manifest.path);
        table.modes.push_back(manifest->levels);
    }
    return table;
}

// An object by its path from the roots of a scene that is not in a world.
platform::SceneObject* Find(const Roots& roots, std::string_view path) {
    // Stays null for an empty path, which therefore finds nothing. Whether an object is active
    // plays no part, so hidden screens and levels are found too.
    platform::SceneObject* node = nullptr;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        platform::SceneObject* next = nullptr;
        if (!node) {
            for (const auto& r : roots)
                if (r->name == step) {
                    next = r.get();
                    break;
                }
        } else {
            for (std::size_t i = 0; i < node->ChildCount() && !next; ++i)
                if (node->Child(i).name == step) next = &node->Child(i);
        }
        // There is no going back: among siblings of the same name only the first is followed, even
        // if the rest of the path exists under the second.
        if (!next) return nullptr;
        node = next;
        // For "A/B/C" this leaves "B/C" after A. The last name has no slash, so the rest becomes
        // empty and the loop ends.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return node;
}

// The fault of one step against the built gameplay scene, or empty.
std::string StepFault(const WalkStep& s, const Roots& scene, const char* sceneName = "gameplay") {
    using Kind = WalkStep::Kind;
    // A mash carries a list of targets, and each must exist and be a button, though in play one
    // that can be tapped is enough.
    if (s.kind == Kind::Mash) {
        for (const std::string& target : s.targets) {
            const platform::SceneObject* o = Find(scene, target);
            if (!o) return s.where + ": no object at \"" + target + "\" in the " + sceneName + " scene";
            if (!o->GetComponent<platform::Button>()) return s.where + ": \"" + target + "\" is no button";
        }
        return {};
    }
    // The targets of other kinds, such as Tap, Drag or Press, are not looked up here; a wrong path
    // in one of them shows only when the walk is played.
    if (s.kind != Kind::WalkTo && s.kind != Kind::Click && s.kind != Kind::ExpectText &&
        s.kind != Kind::ExpectActive && s.kind != Kind::DriveTo && s.kind != Kind::ExpectFill)
        return {};
    const platform::SceneObject* o = Find(scene, s.target);
    if (!o) return s.where + ": no object at \"" + s.target + "\" in the " + sceneName + " scene";
    if (s.kind == Kind::Click && !o->GetComponent<platform::Button>())
        return s.where + ": \"" + s.target + "\" is no button";
    // The same rule by which the bot reads a text: the object's own Text or, failing that, a
    // child's.
    if (s.kind == Kind::ExpectText && !o->GetComponent<platform::Text>() &&
        !game::GamePlayUIManager::FirstChildText(o))
        return s.where + ": \"" + s.target + "\" shows no text";
    if (s.kind == Kind::ExpectFill && !o->GetComponent<platform::Image>())
        return s.where + ": \"" + s.target + "\" is no image with a fill";
    return {};
}

// What kind of file a content string names, by its extension; null when it names none of these.
const char* NamedFileKind(std::string_view value) {
    // Capital letters in the value count as small ones, so "A.PNG" is a picture; the extension
    // passed in must be in small letters. A value that is nothing but the extension names no file.
    const auto ends = [&](std::string_view ext) {
        if (value.size() <= ext.size()) return false;
        for (std::size_t i = 0; i < ext.size(); ++i) {
            const char c = value[value.size() - ext.size() + i];
            if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != ext[i]) return false;
        }
        return true;
    };
    if (ends(".png")) return "picture";
    if (ends(".glb")) return "model";
    if (ends(".wav") || ends(".ogg")) return "sound";
    return nullptr;
}

// Whether the file begins with the PNG signature.
bool StartsAsPng(const fs::path& file) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::ifstream in(file, std::ios::binary);
    char head[8] = {};
    // A file that cannot be opened or is shorter than eight bytes fails here.
    if (!in.read(head, sizeof head)) return false;
    // Compared as unsigned, because where char is signed the first byte, 0x89, would be negative
    // and never equal.
    return std::equal(std::begin(head), std::end(head), std::begin(kSignature),
                      [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
}

// The key "a/b~c" becomes "a~1b~0c". Going character by character keeps a newly written ~ from
// being escaped again.
std::string PointerStep(const std::string& key) {
    // JSON pointer escapes: ~ as ~0, / as ~1.
    std::string out;
    for (const char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return out;
}

// Content nests a few levels deep; deeper than this is no content file (the loaders refuse it).
constexpr int kMaxNesting = 64;

// Walks the whole document and lets `where` grow into a JSON pointer for the fault line, such as
// "/objects/0". Numbers, booleans and nulls have nothing to check and fall through.
void CheckNamedFiles(const fs::path& contentDir, const std::string& file, const nlohmann::json& node,
                     const std::string& where, int depth, std::vector<std::string>& faults) {
    if (depth > kMaxNesting) return;
    if (node.is_object()) {
        for (const auto& [key, value] : node.items())
            CheckNamedFiles(contentDir, file, value, where + "/" + PointerStep(key), depth + 1, faults);
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i)
            CheckNamedFiles(contentDir, file, node[i], where + "/" + std::to_string(i), depth + 1, faults);
    } else if (node.is_string()) {
        const auto& value = node.get_ref<const std::string&>();
        const char* kind = NamedFileKind(value);
        if (!kind) return;
        // A string that is the whole document has an empty pointer, shown as "/".
        const std::string place = file + ": " + (where.empty() ? "/" : where) + ": " + kind + " " + value;
        // Assets are paths under the content folder; one that leads out of it is refused, not looked for.
        const fs::path named = fs::path(value).lexically_normal();
        // Normalising comes first, so looking at the first part is enough: "a/../../b.png" turns
        // into "../b.png" and is refused, while "a/../b.png" is just "b.png".
        if (named.is_absolute() || named.has_root_name() || named.empty() || *named.begin() == "..") {
            faults.push_back(place + " is not a path inside the content folder");
            return;
        }
        std::error_code ec;
        // With the error code, a path that cannot be examined counts as missing instead of
        // throwing.
        if (!fs::is_regular_file(contentDir / named, ec)) {
            faults.push_back(place + " does not exist");
        } else if (std::string_view(kind) == "picture" && !StartsAsPng(contentDir / named)) {
            // Drawn, it would only show as a plain colour and a line in the log.
            faults.push_back(place + " is not a PNG picture");
        }
    }
}

// Every picture, model and sound a content file names must be there: a missing one is otherwise
// found only when it is first drawn or played. And every text a player reads in it is finished.
void CheckContentFiles(const fs::path& contentDir, std::vector<std::string>& faults) {
    // A folder that cannot be opened sets the error and yields no files rather than an exception.
    std::error_code ec;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(contentDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    }
    // Directory order is not defined, so sorting gives the faults the same order on every run.
    std::sort(files.begin(), files.end());
    // Prefabs read once, for the texts their instances give them.
    std::map<std::string, std::optional<platform::scene_io::JsonDocument>> prefabs;
    const PrefabReader readPrefab = [&](const std::string& name) -> const nlohmann::json* {
        // An empty entry is made before reading, so a prefab that fails is tried only once and
        // gives null from then on.
        auto [it, added] = prefabs.try_emplace(name);
        if (added) {
            try {
                it->second.emplace(platform::scene_io::JsonDocument::ReadFile(contentDir / name, name));
            } catch (const std::exception&) {
                // a prefab that cannot be read is the loaders' to report
            }
        }
        // The pointer leads into a document kept in the map. Map entries stay in place when others
        // are added, so earlier pointers remain good until this function returns.
        return it->second ? reinterpret_cast<const nlohmann::json*>(it->second->Root()) : nullptr;
    };
    for (const fs::path& path : files) {
        // The generic form has forward slashes on every platform, which the test for
        // "walkthroughs/" below relies on.
        const std::string file = path.lexically_relative(contentDir).generic_string();
        if (file == "schema.json") continue;  // the editors' schema names no content
        // Read as the loaders read (comments allowed, nesting bounded, so no walk below runs away);
        // broken files are the loaders' to report.
        std::optional<platform::scene_io::JsonDocument> parsed;
        try {
            parsed.emplace(platform::scene_io::JsonDocument::ReadFile(path, file));
        } catch (const std::exception&) {
            continue;
        }
        // The document belongs to `parsed`, so this reference must not be kept beyond the current
        // file.
        const nlohmann::json& doc = *reinterpret_cast<const nlohmann::json*>(parsed->Root());
        CheckNamedFiles(contentDir, file, doc, "", 0, faults);
        // A walkthrough's texts are what the bot expects to read, not texts of the game.
        if (file.rfind("walkthroughs/", 0) != 0) CheckShownTexts(file, doc, faults, readPrefab);
        CheckUiCopies(file, doc, faults);
    }
}

// The texts a manifest entry introduces its level with, shown in the menus and on the objective.
void CheckEntryTexts(const game::LevelEntry& entry, const std::string& where,
                     std::vector<std::string>& faults) {
    const std::pair<const char*, const std::string*> texts[] = {
        {"name", &entry.name}, {"statement", &entry.statement}, {"instruction", &entry.instruction}};
    for (const auto& [field, text] : texts) {
        // A key is not itself what the player reads, so it must not be judged as text here.
        if (platform::Strings::IsKey(*text)) continue;  // judged in the string tables
        std::string why = UnfinishedText(*text);
        // Asked only when the first check found nothing, so a field gets one fault at most.
        if (why.empty()) why = ForeignText(*text);
        if (why.empty()) continue;
        std::string fault = where;
        fault.append("/").append(field).append(": the text ").append(why);
        faults.push_back(std::move(fault));
    }
}

// A level file that is only a stand-in: nothing runs it, or it has no scripted step to play.
std::string PlaceholderLevelFault(const platform::SceneObject& level, const std::string& file) {
    // LevelBasedParams must sit on the root itself, while a scripted step may be anywhere in the
    // level.
    if (!level.GetComponent<game::LevelBasedParams>())
        return file + ": /objects/0: the level's root has no LevelBasedParams";
    if (!level.GetComponentInChildren<game::GenericActions>(true))
        return file + ": /objects/0: the level holds no scripted step";
    return {};
}

// The Fight Club's variants; none when the content has no Fight Club manifest.
std::vector<game::LevelEntry> FightClubVariants(game::Game& game) {
    // Having no manifest is not a fault: the list is empty and CheckContent then leaves the Fight
    // Club scene out of the walk checks.
    if (!std::filesystem::exists(game.engine().assets().ContentRoot() / kFightClubManifest)) return {};
    return game.engine().assets().Load<game::LevelManifest>(kFightClubManifest)->levels;
}

}  // namespace

// A mode out of range has no levels. At relies on this to refuse a bad mode without testing it
// again.
int LevelTable::LevelCount(int mode) const {
    return mode >= 0 && mode < ModeCount() ? static_cast<int>(modes[static_cast<std::size_t>(mode)].size())
                                           : 0;
}

// The pointer leads into the table and is good only while the table lives and its lists do not
// change.
const game::LevelEntry* LevelTable::At(int mode, int level) const {
    if (level < 0 || level >= LevelCount(mode)) return nullptr;
    return &modes[static_cast<std::size_t>(mode)][static_cast<std::size_t>(level)];
}

// Takes indexes that do not exist as well, since it serves messages about failed lookups. The
// level is written counting from zero, as in the manifest's array: the third one is "/levels/2".
std::string LevelTable::Where(int mode, int level) const {
    const std::string manifest =
        mode >= 0 && mode < ModeCount() ? manifests[static_cast<std::size_t>(mode)] : "the level manifests";
    return manifest + ": /levels/" + std::to_string(level);
}

// Sets up a game just for this reading and drops it on return. Throws when the build list has no
// gameplay scene or that scene has no level controller.
LevelTable ReadLevelTable(const fs::path& contentDir) {
    game::Game game(game::GameOptions{contentDir, {}, 1});
    platform::Scenes& scenes = game.engine().scenes();
    const int index = scenes.IndexOf(game::kGameplayScene);
    // Must come before the cast below, which would turn a negative index into a huge one.
    if (index < 0)
        throw std::runtime_error(std::string("build.json: no scene named ") + game::kGameplayScene);
    const std::string& path = scenes.BuildList()[static_cast<std::size_t>(index)];
    const Roots roots = platform::SceneLoader::LoadFile(game.engine(), path);
    const game::GamePlayManager* manager = LevelController(roots);
    if (!manager) throw std::runtime_error(path + ": no GamePlayManager");
    LevelTable table = TableOf(*manager);
    table.fightClub = FightClubVariants(game);
    return table;
}

// Throws with a message of its own for each case: no such level, no walkthrough listed, or no
// level file to walk in. Whether the walkthrough file exists is not tested here.
fs::path WalkthroughFile(const fs::path& contentDir, const LevelTable& table, int mode, int level) {
    const game::LevelEntry* entry = table.At(mode, level);
    if (!entry) {
        throw std::runtime_error("the content has no mode " + std::to_string(mode) + " level index " +
                                 std::to_string(level));
    }
    if (entry->walkthrough.path.empty())
        throw std::runtime_error(table.Where(mode, level) + ": the level has no walkthrough");
    if (entry->file.path.empty()) {
        throw std::runtime_error(entry->walkthrough.path + ": walks mode " + std::to_string(mode) +
                                 " level index " + std::to_string(level) + ", which has no level file (" +
                                 table.Where(mode, level) + ")");
    }
    return contentDir / entry->walkthrough.path;
}

CheckReport CheckContent(const fs::path& contentDir) {
    CheckReport report;
    const auto fault = [&](std::string what) { report.faults.push_back(std::move(what)); };
    // Held in an optional so that a failing construction can be caught, while a game that did
    // start lives on for the rest of the function.
    std::optional<game::Game> game;
    try {
        game.emplace(game::GameOptions{contentDir, {}, 1});
    } catch (const std::exception& e) {
        fault(e.what());
        return report;
    }

    // Declared after the game, so it is destroyed before the engine its objects were loaded with.
    Roots gameplay;
    game::GamePlayManager* manager = nullptr;
    for (const std::string& path : game->engine().scenes().BuildList()) {
        try {
            // Each scene is loaded to find its faults, even after the controller is known. Roots
            // that are not kept go at the end of the round.
            Roots roots = platform::SceneLoader::LoadFile(game->engine(), path);
            ++report.scenes;
            if (auto* m = LevelController(roots); m && !manager) {
                // The pointer survives the move below: the vector hands over its unique_ptrs, and
                // the objects stay where they are.
                manager = m;
                gameplay = std::move(roots);
            }
        } catch (const std::exception& e) {
            fault(e.what());
        }
    }
    CheckContentFiles(contentDir, report.faults);
    CheckStringTables(contentDir, report.faults);
    if (!manager) {
        // Said only when nothing else was found, as a scene that failed to load may be the very
        // reason the controller is missing.
        if (report.faults.empty()) fault("build.json: no scene holds a GamePlayManager");
        return report;
    }
    const LevelTable table = TableOf(*manager);
    // The loops below use the mode number as an index into _Modes, so with unequal counts they
    // could read past its end.
    if (manager->_Modes.size() != table.manifests.size()) {
        fault("GamePlayManager: " + std::to_string(table.manifests.size()) + " level manifests for " +
              std::to_string(manager->_Modes.size()) + " mode roots");
        return report;
    }

    // The levels go under their mode roots as the level controller puts them, so a walkthrough's
    // paths are looked up in the scene the bot will play.
    for (int mode = 0; mode < table.ModeCount(); ++mode) {
        for (int level = 0; level < table.LevelCount(mode); ++level) {
            const game::LevelEntry& entry = *table.At(mode, level);
            CheckEntryTexts(entry, table.Where(mode, level), report.faults);
            if (entry.walkthrough.path.empty())
                fault(table.Where(mode, level) + ": the level has no walkthrough");
            if (entry.file.path.empty()) {
                fault(table.Where(mode, level) + ": the level has no file (it is not built yet)");
                // An empty child holds the missing level's place under the mode root; level index
                // 2 gets "Level3".
                manager->_Modes[static_cast<std::size_t>(mode)]->Owner().CreateChild(
                    "Level" + std::to_string(level + 1));
                continue;
            }
            try {
                auto built = platform::SceneLoader::LoadPrefab(game->engine(), entry.file.path, gameplay,
                                                               table.Where(mode, level) + "/file");
                // The level is added even with this fault, so its walkthrough is still checked
                // against it.
                if (std::string f = PlaceholderLevelFault(*built, entry.file.path); !f.empty())
                    fault(std::move(f));
                manager->_Modes[static_cast<std::size_t>(mode)]->Owner().AddChild(std::move(built));
                ++report.levels;
            } catch (const std::exception& e) {
                fault(e.what());
            }
        }
    }

    // Paths are normalised on both sides, here and in the folder listing below, so that two
    // spellings of one file compare equal.
    std::set<fs::path> listed;
    for (int mode = 0; mode < table.ModeCount(); ++mode) {
        for (int level = 0; level < table.LevelCount(mode); ++level) {
            const game::LevelEntry& entry = *table.At(mode, level);
            if (entry.walkthrough.path.empty()) continue;
            // Listed before loading, so a walkthrough that fails to load is not reported a second
            // time as belonging to no manifest.
            listed.insert((contentDir / entry.walkthrough.path).lexically_normal());
            try {
                // For a level without a file this throws, which adds a fault naming the
                // walkthrough that has nowhere to be played.
                const Walkthrough w = Walkthrough::Load(WalkthroughFile(contentDir, table, mode, level),
                                                        entry.walkthrough.path);
                ++report.walkthroughs;
                for (const WalkPath& path : w.paths) {
                    for (const WalkStep& step : path.steps) {
                        if (std::string f = StepFault(step, gameplay); !f.empty()) fault(std::move(f));
                    }
                }
            } catch (const std::exception& e) {
                fault(e.what());
            }
        }
    }
    // ---- the Fight Club's walks, against the Fight Club scene ----
    try {
        const std::vector<game::LevelEntry> variants = FightClubVariants(*game);
        // Loaded only when there are variants. If the build list lacks the scene, the index of -1
        // becomes a huge number, at() throws, and the catch below turns that into a fault.
        const Roots fightClub =
            variants.empty()
                ? Roots{}
                : platform::SceneLoader::LoadFile(
                      game->engine(), game->engine().scenes().BuildList().at(static_cast<std::size_t>(
                                          game->engine().scenes().IndexOf(game::kFightClubScene))));
        for (std::size_t i = 0; i < variants.size(); ++i) {
            const game::LevelEntry& entry = variants[i];
            const std::string where = std::string(kFightClubManifest) + ": /levels/" + std::to_string(i);
            CheckEntryTexts(entry, where, report.faults);
            if (entry.walkthrough.path.empty()) {
                fault(where + ": the variant has no walkthrough");
                continue;
            }
            listed.insert((contentDir / entry.walkthrough.path).lexically_normal());
            const Walkthrough w =
                Walkthrough::Load(contentDir / entry.walkthrough.path, entry.walkthrough.path);
            ++report.walkthroughs;
            for (const WalkPath& path : w.paths) {
                for (const WalkStep& step : path.steps) {
                    // The scene's name is passed along so that the fault does not speak of the
                    // gameplay scene.
                    if (std::string f = StepFault(step, fightClub, game::kFightClubScene); !f.empty())
                        fault(std::move(f));
                }
            }
        }
    } catch (const std::exception& e) {
        fault(e.what());
    }
    // ---- (end of the Fight Club) ----
    // The menu walks start at the splash; their objects are checked as they are played (verify).
    listed.insert((contentDir / kMenuWalkthrough).lexically_normal());
    try {
        // Loading alone is the check here; the result is dropped.
        Walkthrough::Load(contentDir / kMenuWalkthrough, kMenuWalkthrough);
        ++report.walkthroughs;
    } catch (const std::exception& e) {
        fault(e.what());
    }
    // With the error code, a missing walkthroughs or animators folder means no files to go
    // through, not an exception.
    std::error_code ec;
    for (const auto& file : fs::directory_iterator(contentDir / "walkthroughs", ec)) {
        // Looks only at files directly in the folder, not in folders below it.
        if (file.path().extension() == ".json" && !listed.count(file.path().lexically_normal())) {
            fault("walkthroughs/" + file.path().filename().string() +
                  ": no level manifest lists this walkthrough");
        }
    }
    // Animator controllers load whether or not a scene uses them yet.
    for (const auto& file : fs::directory_iterator(contentDir / "animators", ec)) {
        if (file.path().extension() != ".json") continue;
        // Caught file by file, so one broken controller does not keep the others from being
        // checked.
        try {
            (void)game->engine().assets().Load<platform::AnimatorController>("animators/" +
                                                                             file.path().filename().string());
        } catch (const std::exception& e) {
            fault(e.what());
        }
    }
    return report;
}

}  // namespace campus
