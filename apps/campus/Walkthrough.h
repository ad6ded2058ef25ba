#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace campus {

// One thing the bot does, as a person would: walk, drive or ride somewhere by steering, tap a
// button, hold or let go of a control, wait, or check what the screen shows or what the game logged.
struct WalkStep {
    enum class Kind {
        WalkTo,
        Click,
        Hold,
        Release,
        Wait,
        ExpectLog,
        ExpectText,
        ExpectActive,
        // A finger on a hold-to-act control (its pointer trigger) and off it; text typed into a field.
        Press,
        Lift,
        Type,
        // Mini-games: the pointer and the aim, as a person's finger would do them.
        Tap,   // pointer down and up on the centre of the element at `target`
        Drag,  // pointer down on `target`, moves to the centre of `to` (plus the offset), up there
        Aim,   // hold the horizontal axis at `value` for `seconds`, then let go
        // Vehicles: drive the car or ride the bicycle to a place and stop there; check a bar's fill.
        DriveTo,
        ExpectFill,
        // Tapping controls at a person's rate until the game logs a line.
        Mash
    };
    Kind kind = Kind::Wait;
    std::string target;  // object path, control name or log line
    std::string
        text;  // ExpectText: the text wanted (a key of the string tables, or words); Type: the text typed
    std::vector<std::pair<std::string, std::string>> args;  // ExpectText: the key's slots filled
    float value = 1.0f;  // Hold: the axis value; ExpectFill: the lowest fill accepted
    float max = 1.0f;    // ExpectFill: the highest fill accepted
    double seconds = 0;  // Wait: how long; others: how long to try before the step fails
    float radius = 0.75f;
    std::string where;  // "file:/paths/0/steps/3", for messages
    // Drag: where the piece is taken, and how far from that element's centre it is let go.
    std::string to;
    float offsetX = 0, offsetY = 0;
    // Mash: the controls tapped, the first one on screen each time, `value` times a second with a
    // person's unevenness, until the game logs `text`.
    std::vector<std::string> targets;
    // Passed over when any of these stored ints is not 0 at the start of the run: a screen the
    // player sees once per installation ({"use": "skip the opening", "unlessStored":
    // "StartingCutScene"}), which a store that has seen it does not show again.
    std::vector<std::string> unlessStored;
};

struct WalkPath {
    std::string name;
    std::string expect;  // "complete" or "fail": the first end screen the run must reach
    std::vector<WalkStep> steps;
    // ---- the whole game ----
    // Stored ints a single run of the path starts from ({"given": {"Coins": 5000}}): what a player
    // who came to the level through the game has, for a path written for that player.
    std::vector<std::pair<std::string, int>> given;

    // The steps a run starting from a store will take: those whose once-per-installation screen
    // `seen` says was already shown are left out.
    WalkPath ForStore(const std::function<bool(const std::string& key)>& seen) const;
};

// A level's walkthrough: {"root": "Levels/Freshman/Level1", "paths": [{"name", "expect", "steps":
// [...]}], "sequences": {...}}. A step's path "./Step1/Zone" starts at the root ("." is the root). A step
// {"use": "name"} stands for the steps of that named sequence, which may use others in turn; with
// "unlessStored": "key" they are passed over on a store that holds key (see WalkStep).
struct Walkthrough {
    std::vector<WalkPath> paths;
    // The path the whole game played in one session takes at this level ("wholeGame"); empty:
    // the first path that expects "complete".
    std::string wholeGame;
    // That path; null when the walkthrough has no completion path.
    const WalkPath* WholeGamePath() const;

    // Both throw std::runtime_error naming the file (`name`) and the place of a fault; the text is
    // read by the content's JSON reader (nesting limit, no key written twice).
    static Walkthrough Parse(std::string_view text, const std::string& name);
    static Walkthrough Load(const std::filesystem::path& file, const std::string& name);
    static Walkthrough Load(const std::filesystem::path& file) { return Load(file, file.string()); }
    const WalkPath* Find(const std::optional<std::string>& name) const;
};

}  // namespace campus
