// A new engine is a new world: two games in one process, ticked in turn frame by frame, each play
// their level exactly as they would alone, down to the last object's place and line shown.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Content.h"
#include "PlaySession.h"
#include "SessionRun.h"
#include "Walkthrough.h"

namespace {

using campus::SessionConfig;
using campus::SessionResult;
using campus::SessionRun;
using campus::TempFolder;

const std::filesystem::path kContent = CAMPUS_CONTENT_DIR;

// Picks a level by its mode and index, and names the path of that level's walkthrough to play.
struct Level {
    int mode, level;
    const char* path;
};

// The first year's opening level, paid twice by a rewarded video, and the second year's drive.
constexpr Level kVideoLevel{0, 0, "double"};
constexpr Level kDriveLevel{1, 0, "overshoot"};

// Returns a copy because the walkthrough that was searched is local and dies with this function.
// An unknown name throws with that name in the message, so no test runs on a null path.
campus::WalkPath PathOf(const Level& l) {
    const campus::Walkthrough w = campus::Walkthrough::Load(
        campus::WalkthroughFile(kContent, campus::ReadLevelTable(kContent), l.mode, l.level));
    const campus::WalkPath* path = w.Find(std::string(l.path));
    if (!path) throw std::runtime_error(std::string("no walkthrough path ") + l.path);
    return *path;
}

// The config stores the address of the path, so the caller must keep that path alive for the whole
// run. The fixed seed matters too: the run alone and the run in company can match only if both
// start from the same one.
SessionConfig ConfigOf(const Level& l, const campus::WalkPath& path, const TempFolder& data) {
    SessionConfig config;
    config.contentDir = kContent;
    config.dataDir = data.path();
    config.mode = l.mode;
    config.level = l.level;
    config.path = &path;
    config.seed = 7;
    config.maxSeconds = 300;
    return config;
}

struct Played {
    SessionResult result;
    std::string transcript;
};

// Plays the level by itself in a data folder of its own, which gives the baseline that the
// interleaved run is compared with.
Played Alone(const Level& l, const campus::WalkPath& path) {
    const TempFolder data;
    const SessionConfig config = ConfigOf(l, path, data);
    std::ostringstream out;
    SessionResult r = campus::PlaySession(config, out);
    return {std::move(r), out.str()};
}

TEST(TwoEngines, TwoLevelsTickedInTurnEachEndAsTheyDoAlone) {
    const campus::WalkPath videoPath = PathOf(kVideoLevel);
    const campus::WalkPath drivePath = PathOf(kDriveLevel);
    const Played videoAlone = Alone(kVideoLevel, videoPath);
    const Played driveAlone = Alone(kDriveLevel, drivePath);
    // The baselines must first reach the end their paths promise. Without this, two runs that went
    // wrong in the same way would still compare equal.
    ASSERT_EQ(campus::ToString(videoAlone.result.end), videoPath.expect) << videoAlone.result.message;
    ASSERT_EQ(campus::ToString(driveAlone.result.end), drivePath.expect) << driveAlone.result.message;
    ASSERT_NE(videoAlone.transcript.find("Reward Received"), std::string::npos) << "the video paid";

    // Folders and output streams are kept apart, so a difference found below cannot come from
    // shared stored values or mixed text.
    const TempFolder videoData, driveData;
    const SessionConfig videoConfig = ConfigOf(kVideoLevel, videoPath, videoData);
    const SessionConfig driveConfig = ConfigOf(kDriveLevel, drivePath, driveData);
    std::ostringstream videoOut, driveOut;
    SessionRun video(videoConfig, videoOut);
    SessionRun drive(driveConfig, driveOut);
    bool videoGoes = true, driveGoes = true;
    int frames = 0;
    // Each round steps each unfinished run once. Step returns false when its run is over, and that
    // run is then left alone while the other goes on, so frames ends up as the step count of the
    // longer run.
    while (videoGoes || driveGoes) {
        if (videoGoes) videoGoes = video.Step();
        if (driveGoes) driveGoes = drive.Step();
        ++frames;
    }
    const SessionResult videoTogether = video.Finish();
    const SessionResult driveTogether = drive.Finish();
    EXPECT_GT(frames, 100) << "both levels played for a while side by side";

    const struct {
        const char* name;
        const Played& alone;
        const SessionResult& together;
        std::string transcript;
    } runs[] = {{"video level", videoAlone, videoTogether, videoOut.str()},
                {"drive level", driveAlone, driveTogether, driveOut.str()}};
    for (const auto& r : runs) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.together.end, r.alone.result.end) << r.together.message;
        // The hash, the game time and the transcript are compared exactly, with no tolerance, so a
        // single extra tick or a changed line in either game fails the test.
        EXPECT_EQ(r.together.stateHash, r.alone.result.stateHash);
        EXPECT_EQ(r.together.gameSeconds, r.alone.result.gameSeconds);
        EXPECT_EQ(r.transcript, r.alone.transcript);
    }
}

}  // namespace
