/*
 * Turns a walkthrough's JSON into a checked Walkthrough. Parse and Load both hand the document to
 * Read, which gathers the top-level keys first and then takes the paths in order. For each path a
 * Reader copies in the steps of named sequences and gives plain steps to ParseStep; RootSteps then
 * rewrites object paths that begin at the walkthrough's root. Faults found here go through Fail,
 * whose exception ends the whole read, so no half-read walkthrough is returned. Each step carries
 * its place in the file, which later messages can quote.
 */
#include "Walkthrough.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "scene/JsonDocument.h"

namespace campus {
namespace {

using Json = nlohmann::json;
using platform::scene_io::JsonDocument;

// `where` is the file's name and the place inside it, so a message reads like
// "file:/paths/0/steps/3/timeout: takes seconds...". Being [[noreturn]], it lets callers carry on
// after a check without an else.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// Returns a reference into the JSON document, not a copy: it holds only while the document lives,
// so callers that keep the text copy it into the step or path. A missing key is reported at the
// object, a wrong type at the key itself.
const std::string& String(const Json& j, const char* key, const std::string& where) {
    const auto it = j.find(key);
    if (it == j.end()) Fail(where, std::string("needs \"") + key + "\"");
    if (!it->is_string()) Fail(where + "/" + key, "takes a string");
    return it->get_ref<const std::string&>();
}

// No step waits longer than a run may last.
constexpr double kMaxStepSeconds = 3600;

// The key must be present, since at() would otherwise throw the JSON library's own error without
// the place in the file. Callers have checked contains() first or come here for the key that chose
// the step's kind.
double Number(const Json& j, const char* key, const std::string& where) {
    const Json& v = j.at(key);
    if (!v.is_number()) Fail(where + "/" + key, "takes a number");
    return v.get<double>();
}

float Float(const Json& j, const char* key, const std::string& where) {
    const double d = Number(j, key, where);
    // The range is checked on the double, before the cast: converting a double beyond float's
    // range is undefined behaviour, so checking the float afterwards would be too late.
    if (std::fabs(d) > static_cast<double>(FLT_MAX))
        Fail(where + "/" + key, "takes a number within float range");
    return static_cast<float>(d);
}

// ---- mini-game steps ----------------------------------------------------------------------------
// {"aim": axis value from -1 to 1, "for": seconds}
void ReadAim(const Json& j, const std::string& where, WalkStep& s) {
    s.value = Float(j, "aim", where);
    // Range checks here are written as "not inside", so a value that compares false with
    // everything would be refused too.
    if (!(s.value >= -1 && s.value <= 1)) Fail(where + "/aim", "takes an axis value from -1 to 1");
    if (!j.contains("for")) Fail(where, "an aim step needs \"for\": how many seconds to hold it");
    // The table in ParseStep gives an aim 0 seconds, so the holding time has to come from here.
    s.seconds = Number(j, "for", where);
    if (!(s.seconds > 0 && s.seconds <= 60)) Fail(where + "/for", "takes seconds, more than 0 up to 60");
}

// {"drag": "piece path", "to": "element path", "offset": [x, y] in reference pixels}
void ReadDrag(const Json& j, const std::string& where, WalkStep& s) {
    s.to = String(j, "to", where);
    // Without an offset the step keeps its zeros, and the piece is let go at the centre of `to`.
    if (!j.contains("offset")) return;
    const Json& o = j.at("offset");
    // The order of the tests matters: the array and its size come before the elements are touched,
    // and the number types before get<double>() reads them.
    if (!o.is_array() || o.size() != 2 || !o[0].is_number() || !o[1].is_number() ||
        std::fabs(o[0].get<double>()) > 4096 || std::fabs(o[1].get<double>()) > 4096)
        Fail(where + "/offset", "takes [x, y], reference pixels within 4096");
    s.offsetX = o[0].get<float>();
    s.offsetY = o[1].get<float>();
}
// ---- end of mini-game steps ----------------------------------------------------------------------

// ---- mash: tapping controls at a person's rate ----
constexpr float kMashDefaultRate = 5;
constexpr float kMashMaxRate = 15;  // faster than anyone taps

// Takes one path or a list and fills `targets` in the order written, which is the order of
// preference when tapping. An empty array falls to the last branch and is refused, so `targets`
// has at least one entry below.
void ParseMash(const Json& j, const std::string& where, WalkStep& s) {
    const Json& list = j.at("mash");
    if (list.is_string()) {
        s.targets.push_back(list.get<std::string>());
    } else if (list.is_array() && !list.empty()) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i].is_string()) Fail(where + "/mash/" + std::to_string(i), "takes a control's path");
            s.targets.push_back(list[i].get<std::string>());
        }
    } else {
        Fail(where + "/mash", "takes a control's path or an array of them");
    }
    // `target` repeats the first control, so a mash step has a target as other steps on controls
    // do. RootSteps rewrites both copies.
    s.target = s.targets.front();
    s.text = String(j, "text", where);  // the log line that ends the tapping
    // Replaces WalkStep's general default of 1, which would mean one tap a second here.
    s.value = kMashDefaultRate;
    if (j.contains("value")) {
        s.value = Float(j, "value", where);
        if (!(s.value > 0 && s.value <= kMashMaxRate))
            Fail(where + "/value",
                 "takes taps a second, more than 0 up to " + std::to_string(static_cast<int>(kMashMaxRate)));
    }
}

// Works in two passes: the first finds the one key that names the step's kind and refuses unknown
// keys; the second reads what that kind needs. A new kind needs a row in the table, and a new side
// key must be added to both the test and the message below.
WalkStep ParseStep(const Json& j, const std::string& where) {
    if (!j.is_object() || j.empty()) Fail(where, "a step is an object such as {\"walkTo\": \"path\"}");
    struct KindKey {
        const char* key;
        WalkStep::Kind kind;
        double seconds;  // how long the step may take unless it says
    };
    // Wait and Aim have 0 because they set their own duration below. For the rest this is the time
    // limit unless the step has a "timeout".
    static constexpr KindKey kKinds[] = {{"walkTo", WalkStep::Kind::WalkTo, 60},
                                         {"click", WalkStep::Kind::Click, 30},
                                         {"hold", WalkStep::Kind::Hold, 60},
                                         {"release", WalkStep::Kind::Release, 60},
                                         {"wait", WalkStep::Kind::Wait, 0},
                                         {"expectLog", WalkStep::Kind::ExpectLog, 60},
                                         {"expectText", WalkStep::Kind::ExpectText, 60},
                                         {"expectActive", WalkStep::Kind::ExpectActive, 60},
                                         {"press", WalkStep::Kind::Press, 30},
                                         {"lift", WalkStep::Kind::Lift, 30},
                                         {"type", WalkStep::Kind::Type, 30},
                                         {"tap", WalkStep::Kind::Tap, 30},
                                         {"drag", WalkStep::Kind::Drag, 30},
                                         {"aim", WalkStep::Kind::Aim, 0},
                                         {"driveTo", WalkStep::Kind::DriveTo, 90},
                                         {"expectFill", WalkStep::Kind::ExpectFill, 60},
                                         {"mash", WalkStep::Kind::Mash, 300}};
    const KindKey* kind = nullptr;
    // The JSON library walks an object's keys in sorted order, not as written. {"walkTo": "a",
    // "click": "b"} therefore finds "click" first and fails on "walkTo", naming both.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto found = std::find_if(std::begin(kKinds), std::end(kKinds),
                                        [&](const KindKey& k) { return it.key() == k.key; });
        if (found != std::end(kKinds)) {
            if (kind)
                Fail(where, std::string("one step does one thing: both \"") + kind->key + "\" and \"" +
                                found->key + "\"");
            kind = found;
        } else if (it.key() != "timeout" && it.key() != "text" && it.key() != "value" &&
                   it.key() != "radius" && it.key() != "to" && it.key() != "offset" && it.key() != "for" &&
                   it.key() != "max" && it.key() != "args") {
            // Passing the test above only means that the key is known. "args" and "max" are tied
            // to their kind further down.
            Fail(where + "/" + it.key(),
                 "unknown key in a step (timeout, text, args, value, radius, to, offset, for, max)");
        }
    }
    // Reached by a step with nothing but side keys, such as {"timeout": 5}; the dump shows it
    // whole.
    if (!kind) Fail(where, "unknown step " + j.dump());

    WalkStep s;
    s.where = where;
    s.kind = kind->kind;
    s.seconds = kind->seconds;
    if (s.kind == WalkStep::Kind::Aim) {
        ReadAim(j, where, s);
    } else if (s.kind == WalkStep::Kind::Wait) {
        s.seconds = Number(j, "wait", where);
        if (!(s.seconds >= 0 && s.seconds <= kMaxStepSeconds))
            Fail(where + "/wait",
                 "takes seconds, from 0 to " + std::to_string(static_cast<int>(kMaxStepSeconds)));
    } else if (s.kind == WalkStep::Kind::Mash) {
        ParseMash(j, where, s);
    } else {
        // For the remaining kinds the value beside the kind's key is the target: an object path, a
        // control's name or, for expectLog, the line to wait for.
        s.target = String(j, kind->key, where);
    }
    // A mash step has read its own text in ParseMash; these two kinds cannot do without one
    // either.
    if (s.kind == WalkStep::Kind::ExpectText || s.kind == WalkStep::Kind::Type)
        s.text = String(j, "text", where);
    if (const auto args = j.find("args"); args != j.end()) {
        if (s.kind != WalkStep::Kind::ExpectText || !args->is_object())
            Fail(where + "/args", "fills the slots of an expected text: {\"slot\": \"value\"}");
        for (auto it = args->begin(); it != args->end(); ++it) {
            if (!it->is_string()) Fail(where + "/args/" + it.key(), "a slot's value is a text");
            s.args.emplace_back(it.key(), it->get<std::string>());
        }
    }
    if (s.kind == WalkStep::Kind::Drag) ReadDrag(j, where, s);
    if (j.contains("timeout")) {
        // Replaces the table's limit: a click with "timeout": 90 may try for 90 seconds instead of
        // 30. Zero is refused here although a wait accepts it.
        s.seconds = Number(j, "timeout", where);
        if (!(s.seconds > 0 && s.seconds <= kMaxStepSeconds))
            Fail(where + "/timeout",
                 "takes seconds, more than 0 up to " + std::to_string(static_cast<int>(kMaxStepSeconds)));
    }
    if (j.contains("value")) s.value = Float(j, "value", where);
    // Vehicles: a fill range.
    if (s.kind == WalkStep::Kind::ExpectFill) {
        // WalkStep's default value is 1, meant for a held axis. Without this reset {"expectFill":
        // "bar", "max": 0.5} would ask for 1 to 0.5 and be refused; with it the range is 0 to 0.5.
        // With neither key the range is 0 to 1.
        s.value = j.contains("value") ? s.value : 0.0f;
        if (j.contains("max")) s.max = Float(j, "max", where);
        if (!(s.value >= 0 && s.max <= 1 && s.value <= s.max))
            Fail(where, "a fill range takes 0 <= value <= max <= 1");
    } else if (j.contains("max")) {
        Fail(where + "/max", "only an expectFill step takes a max");
    }
    if (j.contains("radius")) {
        s.radius = Float(j, "radius", where);
        if (!(s.radius > 0)) Fail(where + "/radius", "takes a distance, more than 0");
    }
    return s;
}

// ---- the whole game ----
// {"key": whole number, ...}: stored ints a single run of the path starts from.
void ReadGiven(const Json& j, const std::string& where, WalkPath& path) {
    // The keys are stored keys chosen by the game, so they are not checked against a list as the
    // keys of steps and paths are.
    if (!j.is_object()) Fail(where, "takes {\"stored key\": whole number, ...}");
    for (auto it = j.begin(); it != j.end(); ++it) {
        // The value is compared as a long long before it is read as an int: 3000000000 is above
        // INT_MAX and is refused instead of being cut to fit. 5.0 is refused as well, since JSON
        // reads it as a floating-point number.
        if (!it->is_number_integer() || it->get<long long>() < INT_MIN || it->get<long long>() > INT_MAX)
            Fail(where + "/" + it.key(), "takes a whole number within int range");
        path.given.emplace_back(it.key(), it->get<int>());
    }
}
// ---- end of the whole game ----

class Reader {
  public:
    // Keeps a reference to the sequences, so the JSON they sit in must outlive the Reader. The
    // name is copied and begins the places of steps that come from sequences.
    Reader(const Json& sequences, std::string name) : sequences_(sequences), name_(std::move(name)) {}

    // Appends the steps of `list`, with each {"use": ...} replaced by its sequence's steps.
    void Steps(const Json& list, const std::string& where, std::vector<WalkStep>& out) {
        if (!list.is_array()) Fail(where, "expected an array of steps");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = where + "/" + std::to_string(i);
            const Json& step = list[i];
            // Something that is not an object goes to ParseStep too, which reports it with an
            // example of a step.
            if (!step.is_object() || !step.contains("use")) {
                out.push_back(ParseStep(step, at));
                continue;
            }
            std::string unless;
            // A use step takes no side keys of a normal step, such as a timeout: it stands for
            // many steps, and those bring their own.
            for (auto it = step.begin(); it != step.end(); ++it) {
                if (it.key() == "unlessStored") {
                    unless = String(step, "unlessStored", at);
                } else if (it.key() != "use") {
                    Fail(at, "a {\"use\": ...} step takes no other key than \"unlessStored\", not \"" +
                                 it.key() + "\"");
                }
            }
            const std::string& name = String(step, "use", at);
            if (!sequences_.is_object() || !sequences_.contains(name)) {
                // The message lists the names the file does have, so that a misspelt one is quick
                // to find.
                std::string known;
                if (sequences_.is_object())
                    for (auto it = sequences_.begin(); it != sequences_.end(); ++it)
                        known += (known.empty() ? "" : ", ") + it.key();
                Fail(at + "/use",
                     "no sequence \"" + name + "\" (the file has: " + (known.empty() ? "none" : known) + ")");
            }
            // Sequences nest no deeper than content does; deeper is a runaway chain of them.
            if (using_.size() >= static_cast<std::size_t>(JsonDocument::kMaxDepth)) {
                Fail(at + "/use", "sequences nest deeper than " + std::to_string(JsonDocument::kMaxDepth) +
                                      " uses (" + using_.front() + " -> ... -> " + name + ")");
            }
            // using_ holds the sequences open at this moment. With a using b and b using a, it is
            // {a, b} when a comes up again, and the message reads "a -> b -> a". Using a sequence
            // twice in a row is no circle, as its name is taken off after each use.
            if (std::find(using_.begin(), using_.end(), name) != using_.end()) {
                std::string message = "the sequences use each other in a circle: ";
                for (const auto& u : using_) {
                    message += u;
                    message += " -> ";
                }
                message += name;
                Fail(at + "/use", message);
            }
            using_.push_back(name);
            // Remembers where this sequence's steps begin in `out`, so that the loop below touches
            // these and not the steps before them.
            const std::size_t first = out.size();
            // The steps are parsed afresh for each use and get their place inside the sequence,
            // not inside the path.
            Steps(sequences_.at(name), name_ + ":/sequences/" + name, out);
            for (std::size_t k = first; k < out.size(); ++k) {
                // The innermost use has returned first and left its mark, so outer uses add
                // nothing. If a path uses A and A's step 2 uses B, a step of B says it was used at
                // /sequences/A/2.
                if (out[k].where.find(" (used at ") == std::string::npos)
                    out[k].where += " (used at " + at + ")";
                // Conditions pile up through nested uses, and ForStore drops a step when any one
                // of them is met. Skipping an outer sequence thus skips the inner ones as well.
                if (!unless.empty()) out[k].unlessStored.push_back(unless);
            }
            using_.pop_back();
        }
    }

  private:
    const Json& sequences_;
    std::string name_;
    // The chain of sequences being expanded, outermost first; empty again once a path's steps have
    // been read.
    std::vector<std::string> using_;
};

// A step's object path written from the walkthrough's "root" ("./Step1/Zone", or "." for the root
// itself) becomes the path from the scene's roots; any other path stays as written.
std::string FromRoot(const std::string& path, const std::string& root, const std::string& where) {
    // An empty path passes through unchanged, so RootSteps can call this on fields that a step
    // does not use.
    if (path != "." && !path.starts_with("./")) return path;
    if (root.empty())
        Fail(where,
             "\"" + path + "\" starts at the walkthrough's root, and the walkthrough names none (\"root\")");
    // Drops only the dot. With the root "Levels/Freshman/Level1", "./Step1/Zone" becomes
    // "Levels/Freshman/Level1/Step1/Zone", and "." becomes the root itself.
    return root + path.substr(1);
}

// Runs on the expanded list, so steps from sequences are rooted like those written in the path. A
// mash step's `text` is a log line and is left alone.
void RootSteps(std::vector<WalkStep>& steps, const std::string& root) {
    for (WalkStep& s : steps) {
        if (s.kind == WalkStep::Kind::ExpectLog) continue;  // a log line, not a path
        s.target = FromRoot(s.target, root, s.where);
        s.to = FromRoot(s.to, root, s.where);
        for (std::string& t : s.targets) t = FromRoot(t, root, s.where);
    }
}

Walkthrough Read(const JsonDocument& doc, const std::string& name) {
    const Json& j = *reinterpret_cast<const Json*>(doc.Root());
    if (!j.is_object()) Fail(name, "a walkthrough is an object {\"paths\": [...]}, not " + j.dump());
    // Stands in when the file has no "sequences". It is static, so the pointer below and the
    // Reader's reference stay good.
    static const Json kNone = Json::object();
    const Json* paths = nullptr;
    const Json* sequences = &kNone;
    std::string root;
    Walkthrough w;
    // This loop only collects. The steps need both the root and the sequences, and the keys arrive
    // in sorted order with "paths" ahead of them, so reading the paths has to wait until the loop
    // is over.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "paths") {
            paths = &it.value();
        } else if (it.key() == "sequences") {
            sequences = &it.value();
            if (!sequences->is_object()) Fail(name + ":/sequences", "expected {\"name\": [steps], ...}");
        } else if (it.key() == "root") {
            // An empty root is refused because FromRoot takes an empty one to mean that none was
            // named. One starting with a dot would itself need a root to start from.
            if (!it->is_string() || it->get_ref<const std::string&>().empty() ||
                it->get_ref<const std::string&>().starts_with("."))
                Fail(name + ":/root", "takes the path of the level's object from the scene's roots");
            root = it->get<std::string>();
        } else if (it.key() == "wholeGame") {
            if (!it->is_string()) Fail(name + ":/wholeGame", "takes the name of a path");
            w.wholeGame = it->get<std::string>();
        } else {
            Fail(name + ":/" + it.key(), "unknown key in a walkthrough (root, paths, sequences, wholeGame)");
        }
    }
    if (!paths) Fail(name, "a walkthrough needs \"paths\"");
    if (!paths->is_array() || paths->empty()) Fail(name + ":/paths", "expected an array of one path or more");

    Reader reader(*sequences, name);
    for (std::size_t p = 0; p < paths->size(); ++p) {
        const std::string where = name + ":/paths/" + std::to_string(p);
        const Json& entry = (*paths)[p];
        if (!entry.is_object()) Fail(where, "a path is {\"name\", \"expect\", \"steps\"}");
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (it.key() != "name" && it.key() != "expect" && it.key() != "steps" && it.key() != "given")
                Fail(where + "/" + it.key(), "unknown key in a path (name, expect, steps, given)");
        }
        WalkPath path;
        path.name = String(entry, "name", where);
        // Find looks through the paths already added, so this must come before push_back;
        // otherwise a path would clash with itself.
        if (w.Find(path.name)) Fail(where + "/name", "a second path named \"" + path.name + "\"");
        path.expect = String(entry, "expect", where);
        if (path.expect != "complete" && path.expect != "fail")
            Fail(where + "/expect", "must be \"complete\" or \"fail\"");
        if (!entry.contains("steps")) Fail(where, "needs \"steps\"");
        reader.Steps(entry.at("steps"), where + "/steps", path.steps);
        RootSteps(path.steps, root);
        // Checked after expansion: a list holding just a use of an empty sequence is not empty as
        // written, yet gives nothing to play.
        if (path.steps.empty()) Fail(where + "/steps", "a path plays one step or more");
        if (entry.contains("given")) ReadGiven(entry.at("given"), where + "/given", path);
        w.paths.push_back(std::move(path));
    }
    // Has to wait until all paths are read, since the name may belong to any of them.
    // WholeGamePath can then look the name up without checking it again.
    if (!w.wholeGame.empty()) {
        const WalkPath* chosen = w.Find(w.wholeGame);
        if (!chosen) Fail(name + ":/wholeGame", "no path named \"" + w.wholeGame + "\"");
        if (chosen->expect != "complete")
            Fail(name + ":/wholeGame", "names a path that does not expect \"complete\"");
    }
    return w;
}

}  // namespace

// Works on a copy and leaves the walkthrough as it was, so one path can serve several stores. A
// step without conditions stays, as any_of over nothing is false. The steps that remain keep their
// original `where`, so messages still point at the right place in the file.
WalkPath WalkPath::ForStore(const std::function<bool(const std::string& key)>& seen) const {
    WalkPath path = *this;
    std::erase_if(path.steps, [&](const WalkStep& step) {
        return std::any_of(step.unlessStored.begin(), step.unlessStored.end(), seen);
    });
    return path;
}

Walkthrough Walkthrough::Parse(std::string_view text, const std::string& name) {
    // The temporary document lives until Read has returned, which is long enough because the
    // result holds copies of its strings and no references into it.
    return Read(JsonDocument::Parse(text, name), name);
}

Walkthrough Walkthrough::Load(const std::filesystem::path& file, const std::string& name) {
    return Read(JsonDocument::ReadFile(file, name), name);
}

// Returns a pointer into `paths`, as Find does, so it is good only while that vector stays
// unchanged. Among several paths that expect "complete", the order in the file decides.
const WalkPath* Walkthrough::WholeGamePath() const {
    if (!wholeGame.empty()) return Find(wholeGame);
    for (const auto& p : paths) {
        if (p.expect == "complete") return &p;
    }
    return nullptr;
}

// No name means the first path, or null when there are none; a name that matches nothing gives
// null, and callers have to check.
const WalkPath* Walkthrough::Find(const std::optional<std::string>& name) const {
    if (!name) return paths.empty() ? nullptr : &paths.front();
    for (const auto& p : paths) {
        if (p.name == *name) return &p;
    }
    return nullptr;
}

}  // namespace campus
