// The water-gun garden (Sophomore 3) plays the same twice: its navigation mesh, the crowd of
// classmates chasing the player and the friend following end in the same places.
#include <gtest/gtest.h>

#include <sstream>

#include "Content.h"
#include "PlaySession.h"
#include "Walkthrough.h"

namespace {

const std::filesystem::path kContent = CAMPUS_CONTENT_DIR;

TEST(GardenReplay, ChasersAndFriendPlayTheSameTwice) {
    const campus::Walkthrough w =
        campus::Walkthrough::Load(campus::WalkthroughFile(kContent, campus::ReadLevelTable(kContent), 1, 2));
    ASSERT_FALSE(w.paths.empty());
    const auto play = [&] {
        campus::TempFolder data;
        campus::SessionConfig config;
        config.contentDir = kContent;
        config.dataDir = data.path();
        config.mode = 1;
        config.level = 2;
        config.path = &w.paths.front();
        config.seed = 7;
        config.maxSeconds = 120;
        std::ostringstream out;
        const campus::SessionResult r = campus::PlaySession(config, out);
        EXPECT_EQ(r.end, campus::SessionResult::End::Complete) << r.message << "\n" << out.str();
        return r;
    };
    const campus::SessionResult first = play();
    const campus::SessionResult second = play();
    ASSERT_NE(first.stateHash, 0u);
    EXPECT_EQ(first.stateHash, second.stateHash);
    EXPECT_EQ(first.gameSeconds, second.gameSeconds);
}

}  // namespace
