// campus: the game's headless runner. Plays levels as a player would and reports what the player
// would see, verifies every authored level, checks the content, and prints the saved progress.
#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>
#include <optional>
#include <string>

#include "AdOptions.h"
#include "Content.h"
#include "ContentFormat.h"
#include "Monkey.h"
#include "Runner.h"
#include "SchemaWriter.h"
#include "Window.h"

namespace {

// A CLI11 check from one of the runner's usage checks (which name the accepted range).
CLI::Validator Accepts(std::string (*check)(const std::string&), std::string what) {
    // CLI11 reads an empty returned string as a pass and any other text as the error to show. The
    // lambda must take a non-const reference because a CLI11 validator may rewrite its input; the
    // check takes it const, so the value reaches conversion unchanged. `check` is a plain function
    // pointer captured by copy, so the validator can outlive this call.
    return {[check](std::string& text) { return check(text); }, std::move(what)};
}

// Works in three stages: build the help texts and declare the commands, parse argv into the option
// structs, then hand the struct of the chosen command to its Run function and return that status.
// The structs are locals here because CLI11 keeps references to their fields, so they must live
// until the parse and the dispatch are over.
int Run(int argc, char** argv) {
    CLI::App app{"Campus Years headless runner"};
    // No command opens the window, as a player starting the game expects.
    app.require_subcommand(0, 1);

    // The ranges in the help are the content's; broken content still leaves the help readable.
    std::string modes = "mode to play";
    // This runs before parsing, since the help strings are fixed when the options are declared. A
    // failed read therefore cannot stop any command here; a command that needs the content meets
    // the error itself.
    try {
        const campus::LevelTable table = campus::ReadLevelTable(campus::ContentDir());
        // Modes count from 0, so the last valid index is one less than the count: 5 playable modes
        // give "mode to play (0..4)". If the read throws, `modes` is still the bare "mode to
        // play".
        modes += " (0.." + std::to_string(table.PlayableModes() - 1) + ")";
    } catch (const std::exception&) {
    }
    // The cast to int keeps the help short: std::to_string on a floating-point value prints six
    // decimals, as in 16.000000.
    const std::string frameRange = " (" + std::to_string(static_cast<int>(campus::kMinFrameMs)) + " to " +
                                   std::to_string(static_cast<int>(campus::kMaxFrameMs)) + ")";
    const std::string secondsRange =
        " (up to " + std::to_string(static_cast<int>(campus::kMaxGameSeconds)) + ")";
    // Named because several commands share them; check() takes its validator by value, so one
    // object can serve many options. Validators see the raw text before it is converted, so a bad
    // value is reported in the check's own words.
    const CLI::Validator frameMs = Accepts(campus::CheckFrameMs, "MS");
    const CLI::Validator maxSeconds = Accepts(campus::CheckMaxSeconds, "S");
    const CLI::Validator dataDir = Accepts(campus::CheckDataDir, "DIR");
    const CLI::Validator index = Accepts(campus::CheckIndex, "N");

    // A field whose option is not on the command line keeps the default from its struct.
    campus::PlayOptions play;
    auto* playCmd = app.add_subcommand("play", "play a level headless, printing what the player sees");
    playCmd->add_option("--mode", play.mode, modes)->check(index);
    playCmd->add_option("--level", play.level, "level index within the mode (from 0)")->check(index);
    playCmd->add_flag("--autoplay", play.autoplay, "play the level's walkthrough as a player would");
    playCmd->add_option("--path", play.path, "which walkthrough path to play (default: the first)");
    playCmd->add_option("--data-dir", play.dataDir, "the player's data folder")->check(dataDir);
    playCmd->add_option("--seed", play.seed, "random seed (0 to 2^64-1)")
        ->check(Accepts(campus::CheckSeed, "N"));
    playCmd->add_option("--frame-ms", play.frameMs, "frame time in milliseconds" + frameRange)
        ->check(frameMs);
    playCmd->add_option("--max-seconds", play.maxSeconds, "give up after this much game time" + secondsRange)
        ->check(maxSeconds);
    // IsMember compares the whole word, case included. The list comes from AdOutcomeNames, so a
    // new outcome there is accepted here at once, though the help text beside it is written by
    // hand.
    playCmd
        ->add_option("--ad-outcome", play.adOutcome,
                     "what every rewarded video does, on either network: earned, closed, none, failed or "
                     "offline-then-online")
        ->check(CLI::IsMember(campus::AdOutcomeNames()));
    playCmd
        ->add_option(
            "--device-memory", play.deviceMemory,
            "the device's memory in megabytes (1 to " + std::to_string(campus::kMaxDeviceMemoryMB) + ")")
        ->check(Accepts(campus::CheckDeviceMemory, "MB"));
    playCmd
        ->add_option("--device-model", play.deviceModel,
                     "the device's model name (1 to 64 printable characters)")
        ->check(Accepts(campus::CheckDeviceModel, "NAME"));
    playCmd->add_option("--locale", play.locale,
                        "the system's locale, whose language a first launch speaks (en_US.UTF-8)");
    playCmd->add_option("--today", play.today, "today's date for the daily reward (YYYY-MM-DD)")
        ->check(Accepts(campus::CheckToday, "YYYY-MM-DD"));
    playCmd
        ->add_option("--fps", play.fps,
                     "the frame rate the game measures (1 to " + std::to_string(campus::kMaxFps) + ")")
        ->check(Accepts(campus::CheckFps, "N"));
    playCmd
        ->add_option("--quality", play.quality,
                     "with --mode or --level: the graphics choice to play at (low, medium or high)")
        ->check(CLI::IsMember({"low", "medium", "high"}));
    playCmd->add_option("--shots", play.shots,
                        "save a picture at every walkthrough step and at the end, with index.html, in DIR");
    playCmd->add_flag("--online", play.online,
                      "give the game a web client (the promotion panels download); offline otherwise");

    campus::VerifyOptions verify;
    auto* verifyCmd = app.add_subcommand("verify", "play every authored level's walkthroughs and check them");
    verifyCmd
        ->add_option("--data-dir", verify.dataDir, "data folder to play in (default: a fresh temporary one)")
        ->check(dataDir);
    verifyCmd->add_option("--locale", verify.locale,
                          "the system's locale every run starts in: en_US.UTF-8 plays in English");
    verifyCmd->add_option("--frame-ms", verify.frameMs, "frame time in milliseconds" + frameRange)
        ->check(frameMs);
    // The pointer is kept, as with the two flags below, so that the rules between options can be
    // declared once all of them exist.
    auto* shotsOption = verifyCmd->add_option(
        "--shots", verify.shots, "save the pictures of every run, one folder each, and a report page in DIR");
    verifyCmd->add_option("--max-seconds", verify.maxSeconds, "game time each run may take" + secondsRange)
        ->check(maxSeconds);
    auto* fullFlag = verifyCmd->add_flag(
        "--full", verify.full,
        "the whole game in one session from a fresh data folder: splash, consent, every level through the "
        "menu, the Fight Club, a doubled reward and a skipped level; then checks the store and the "
        "analytics");
    // needs() turns --every-level without --full into a parse error, so RunVerify is not started
    // with that pair.
    verifyCmd
        ->add_flag("--every-level", verify.everyLevel, "with --full: a level without a walkthrough fails")
        ->needs(fullFlag);
    auto* layoutFlag = verifyCmd->add_flag(
        "--layout", verify.layout,
        "check the UI at every change of what shows, at 1280x720, 1920x1080, 2560x1440, 2048x1536 and a "
        "2400x1080 phone with a notch: texts that do not fit, covered or overlapping controls and texts, "
        "anything off the window or its safe area, and the UI style's sizes and contrast");
    // excludes() works in both directions, so the order on the command line does not matter.
    // --shots and --layout may still be given together.
    fullFlag->excludes(shotsOption);
    fullFlag->excludes(layoutFlag);

    campus::MonkeyOptions monkey;
    auto* monkeyCmd = app.add_subcommand(
        "monkey",
        "play levels with random player doings mixed into their walkthroughs, checking every frame");
    monkeyCmd->add_option("--runs", monkey.runs, "how many runs (each a level from its seed)")
        ->check(CLI::Range(1, 1000000));
    monkeyCmd->add_option("--seed", monkey.seed, "the first run's seed: a run's seed replays it exactly")
        ->check(Accepts(campus::CheckSeed, "N"));
    monkeyCmd->add_option("--mode", monkey.mode, modes + ", with --level: every run plays that level");
    monkeyCmd->add_option("--level", monkey.level, "level index within the mode (from 0)");
    // Both ends of the range are allowed: 0 asks for no replays at all, while leaving the option
    // out means one at every change.
    monkeyCmd
        ->add_option("--forks", monkey.forks,
                     "at most this many replays per run with the clock or hunger running out at a "
                     "screen change (default: one at every change)")
        ->check(CLI::Range(0, 1000000));
    // Starts at 1, unlike --forks, so 0 is refused as a usage error.
    monkeyCmd->add_option("--fork", monkey.fork, "only the replay that runs out at this screen change")
        ->check(CLI::Range(1, 1000000));
    monkeyCmd->add_flag("--verbose", monkey.verbose, "print every play's lines as they happen");
    monkeyCmd->add_option("--frame-ms", monkey.frameMs, "frame time in milliseconds" + frameRange)
        ->check(frameMs);

    // The optional keeps "no folder given" apart from any folder the user names, and RunPrefs
    // receives that difference.
    std::optional<std::string> prefsDir;
    auto* prefsCmd = app.add_subcommand("prefs", "print every saved key and its value");
    prefsCmd->add_option("--data-dir", prefsDir, "the player's data folder")->check(dataDir);

    // Also used when no command is named, and then every field holds its default: these options
    // are only known after the word `window`, so `campus --watch` is a usage error.
    campus::WindowCommand window;
    auto* windowCmd = app.add_subcommand("window", "play in a window (the default with no command)");
    windowCmd->add_option("--data-dir", window.dataDir, "the player's data folder")->check(dataDir);
    windowCmd->add_option("--screenshot", window.screenshot, "F12 saves the frame to this PNG file");
    windowCmd->add_flag("--watch", window.watch, "reload whenever a file under content/ changes");
    windowCmd->add_option("--mode", window.mode, modes + ", straight to the level instead of the splash")
        ->check(index);
    windowCmd->add_option("--level", window.level, "level index within the mode (from 0)")->check(index);

    auto* checkCmd = app.add_subcommand(
        "check", "load every scene, level, asset and walkthrough and resolve them, without playing");

    campus::FmtOptions fmt;
    auto* fmtCmd = app.add_subcommand("fmt", "rewrite content files in the one content layout");
    fmtCmd->add_flag("--check", fmt.check, "only name the files not in the layout (exit status 1 if any)");
    // A name without dashes declares a positional argument, so the paths simply follow the
    // command.
    fmtCmd->add_option("paths", fmt.paths, "files or folders (default: the content folder)");

    campus::SchemaOptions schema;
    auto* schemaCmd =
        app.add_subcommand("schema", "write the JSON Schema of every component type (content/schema.json)");
    schemaCmd->add_flag("--check", schema.check,
                        "only check that the file is current (exit status 1 if not)");
    schemaCmd->add_option("file", schema.file,
                          "the schema file (default: schema.json in the content folder)");

    // CLI11 throws for --help as well as for mistakes, so both end in this catch and no command
    // runs.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit() prints the help or the error message and returns CLI11's own code, which is 0 for
        // help.
        const int rc = app.exit(e);
        // Folds CLI11's many error codes into the runner's single usage status: a failed
        // validator, 105 in CLI11, comes out as kExitUsage, while --help stays 0.
        return rc == 0 ? 0 : campus::kExitUsage;
    }

    // A subcommand converts to true once it has been parsed. At most one may be given, so the
    // order of these tests does not matter.
    if (*playCmd) return campus::RunPlay(play);
    if (*verifyCmd) return campus::RunVerify(verify);
    if (*monkeyCmd) return campus::RunMonkey(monkey);
    if (*prefsCmd) return campus::RunPrefs(prefsDir);
    if (*checkCmd) return campus::RunCheck();
    // get_subcommands() lists the commands that were parsed, so an empty list means the program
    // was started without one.
    if (*windowCmd || app.get_subcommands().empty()) return campus::RunWindowCommand(window);
    if (*fmtCmd) return campus::RunFmt(fmt, campus::ContentDir());
    if (*schemaCmd) return campus::RunSchema(schema, campus::ContentDir());
    // Reached only if a command is declared above without a matching line in this dispatch; a new
    // command needs both.
    return campus::kExitUsage;
}

}  // namespace

// The signal is set before Run so that it covers every file a command writes. With it ignored, a
// write past the limit returns an error the caller can handle.
int main(int argc, char** argv) {
    // A file size limit reached is a write that fails (and the game says it could not save), not
    // a process killed mid-write.
    std::signal(SIGXFSZ, SIG_IGN);
    // The commands report their own faults; anything that still escapes is a message, not a crash.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "campus: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "campus: unexpected failure\n";
    }
    // Both catches fall through to here, so an escaped exception gives the same status as a usage
    // error, and the line on stderr tells them apart.
    return campus::kExitUsage;
}
