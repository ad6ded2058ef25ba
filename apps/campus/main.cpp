// campus: the game's headless runner. Plays levels as a player would and reports what the player
// would see, verifies every authored level, and prints the saved progress.
#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <string>

#include "ContentDir.h"
#include "ContentFormat.h"
#include "Runner.h"
#include "SchemaWriter.h"

int main(int argc, char** argv) {
    CLI::App app{"Campus Years headless runner"};
    app.require_subcommand(1);

    campus::PlayOptions play;
    auto* playCmd = app.add_subcommand("play", "play a level headless, printing what the player sees");
    playCmd->add_option("--mode", play.mode, "mode to play (0..3)")->check(CLI::Range(0, 4));
    playCmd->add_option("--level", play.level, "level index within the mode (0..4)")->check(CLI::Range(0, 4));
    playCmd->add_flag("--autoplay", play.autoplay, "play the level's walkthrough as a player would");
    playCmd->add_option("--path", play.path, "which walkthrough path to play (default: the first)");
    playCmd->add_option("--data-dir", play.dataDir, "the player's data folder");
    playCmd->add_option("--seed", play.seed, "random seed");
    playCmd->add_option("--frame-ms", play.frameMs, "frame time in milliseconds")
        ->check(CLI::Range(1.0, 1000.0));
    playCmd->add_option("--max-seconds", play.maxSeconds, "give up after this much game time")
        ->check(CLI::PositiveNumber);
    playCmd->add_option("--ad-outcome", play.adOutcome, "what a rewarded video does: earned, closed or none")
        ->check(CLI::IsMember({"earned", "closed", "none"}));

    campus::VerifyOptions verify;
    auto* verifyCmd = app.add_subcommand("verify", "play every authored level's walkthroughs and check them");
    verifyCmd->add_option("--data-dir", verify.dataDir,
                          "data folder to play in (default: a fresh temporary one)");
    verifyCmd->add_option("--frame-ms", verify.frameMs, "frame time in milliseconds")
        ->check(CLI::Range(1.0, 1000.0));

    std::optional<std::string> prefsDir;
    auto* prefsCmd = app.add_subcommand("prefs", "print every saved key and its value");
    prefsCmd->add_option("--data-dir", prefsDir, "the player's data folder");

    campus::FmtOptions fmt;
    auto* fmtCmd = app.add_subcommand("fmt", "rewrite content files in the one content layout");
    fmtCmd->add_flag("--check", fmt.check, "only name the files not in the layout (exit status 1 if any)");
    fmtCmd->add_option("paths", fmt.paths, "files or folders (default: the content folder)");

    campus::SchemaOptions schema;
    auto* schemaCmd =
        app.add_subcommand("schema", "write the JSON Schema of every component type (content/schema.json)");
    schemaCmd->add_flag("--check", schema.check,
                        "only check that the file is current (exit status 1 if not)");
    schemaCmd->add_option("file", schema.file,
                          "the schema file (default: schema.json in the content folder)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int rc = app.exit(e);
        return rc == 0 ? 0 : campus::kExitUsage;
    }

    if (*playCmd) return campus::RunPlay(play);
    if (*verifyCmd) return campus::RunVerify(verify);
    if (*prefsCmd) return campus::RunPrefs(prefsDir);
    if (*fmtCmd) return campus::RunFmt(fmt, campus::ToolContentDir());
    if (*schemaCmd) return campus::RunSchema(schema, campus::ToolContentDir());
    return campus::kExitUsage;
}
