// The voices the sound device mixes: clips at their pitch, gains per ear, loops and clip ends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/VoiceMixer.h"

namespace {

using platform::VoiceMixer;

// The left ear's samples, back on the clip's 16-bit scale.
std::vector<std::int16_t> Left(VoiceMixer& m, std::size_t frames) {
    // The buffer starts at 7 so that a frame Mix leaves unwritten cannot pass for silence: the
    // zeros expected after a clip's end have to be written by Mix itself.
    std::vector<float> out(frames * 2, 7.0f);
    m.Mix(out.data(), frames);
    std::vector<std::int16_t> left(frames);
    // Mix interleaves the ears, so frame i has its left sample at 2 * i. Rounding matters here, as
    // a plain cast would turn 99.99 into 99.
    for (std::size_t i = 0; i < frames; ++i)
        left[i] = static_cast<std::int16_t>(std::lround(out[2 * i] * 32768.0f));
    return left;
}

// Each output frame moves the position in the clip by the pitch, and a position between two
// samples blends them. At 1.5 with a loop the positions are 0, 1.5, 3, 4.5, 6, 7.5 and then 9,
// which wraps to 1. At 7.5 the last sample, 700, blends with the first, 0, into 350.
TEST(VoiceMixerTest, ThePitchSetsHowFastTheClipRunsThrough) {
    const std::vector<std::int16_t> clip = {0, 100, 200, 300, 400, 500, 600, 700};
    struct Case {
        float pitch;
        bool loop;
        std::vector<std::int16_t> heard;
        // Whether the voice is free after exactly heard.size() frames. Ten frames at pitch 0.5
        // only reach position 5 of 8, so that voice still plays.
        bool ended;
    } cases[] = {
        {1.0f, false, {0, 100, 200, 300, 400, 500, 600, 700, 0, 0}, true},  // as recorded, then silence
        {2.0f, false, {0, 200, 400, 600, 0, 0}, true},  // twice as fast: every other frame
        {0.5f, false, {0, 50, 100, 150, 200, 250, 300, 350, 400, 450}, false},  // half as fast: in between
        {0.5f, false, {0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 350, 0}, true},
        {1.0f, true, {0, 100, 200, 300, 400, 500, 600, 700, 0, 100}, false},  // a loop runs on from its start
        {2.0f, true, {0, 200, 400, 600, 0, 200, 400, 600, 0, 200}, false},
        {1.5f,
         true,
         {0, 150, 300, 450, 600, 350, 100, 250, 400, 550},
         false},  // its end blending into its start
    };
    for (const Case& c : cases) {
        VoiceMixer m(1);
        const int v = m.Start({clip.data(), clip.size(), 1}, c.loop, {1, 1, c.pitch, false});
        ASSERT_EQ(v, 0);
        EXPECT_EQ(Left(m, c.heard.size()), c.heard) << "pitch " << c.pitch << (c.loop ? ", looping" : "");
        EXPECT_EQ(!m.Playing(v), c.ended) << "pitch " << c.pitch << ", " << c.heard.size() << " frames";
    }
}

TEST(VoiceMixerTest, APitchChangedWhilePlayingGoesOnFromWhereTheClipIs) {
    const std::vector<std::int16_t> clip = {0, 100, 200, 300, 400, 500, 600, 700, 800, 900};
    VoiceMixer m(1);
    const int v = m.Start({clip.data(), clip.size(), 1}, false, {1, 1, 1, false});
    EXPECT_EQ(Left(m, 3), (std::vector<std::int16_t>{0, 100, 200}));
    m.Set(v, {1, 1, 2, false});
    // Three frames at pitch 1 left the position at 3, so steps of 2 give samples 3, 5 and 7.
    // Starting over would give 0, 200, 400.
    EXPECT_EQ(Left(m, 3), (std::vector<std::int16_t>{300, 500, 700}));
    EXPECT_TRUE(m.Playing(v));
    m.Set(v, {1, 1, 0, false});  // not a pitch: the clip's own
    EXPECT_EQ(m.Heard(v).pitch, 1.0f);
    // The position is now 9, the last sample. One more step passes the end, so silence follows and
    // the voice is given up.
    EXPECT_EQ(Left(m, 3), (std::vector<std::int16_t>{900, 0, 0}));
    EXPECT_FALSE(m.Playing(v)) << "the voice is free again at the clip's end";
}

TEST(VoiceMixerTest, EachEarHasItsGainAndAStereoClipKeepsItsChannels) {
    // Left rises, right falls.
    const std::vector<std::int16_t> clip = {0, 1000, 100, 900, 200, 800, 300, 700};
    VoiceMixer m(2);
    // The length counts frames, not samples: 8 samples make 4 stereo frames. At pitch 0.5 the
    // right ear blends 1000 and 900 into 950, and its gain of 0.5 makes that 475.
    m.Start({clip.data(), 4, 2}, true, {1.0f, 0.5f, 0.5f, false});
    std::vector<float> out(8);
    m.Mix(out.data(), 4);
    const std::vector<float> want = {0, 500, 50, 475, 100, 450, 150, 425};
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(out[i] * 32768.0f, want[i], 0.01f) << i;
}

TEST(VoiceMixerTest, AGainChangeMovesAcrossOneMixAndAPausedVoiceHoldsItsPlace) {
    const std::vector<std::int16_t> clip(64, 16384);  // half scale throughout
    VoiceMixer m(1);
    const int v = m.Start({clip.data(), clip.size(), 1}, true, {1, 1, 1, false});
    // Set comes before the first Mix, so the ramp has to start from the gain of 1 that Start was
    // given.
    m.Set(v, {0, 0, 1, false});
    std::vector<float> out(8 * 2);
    m.Mix(out.data(), 8);
    EXPECT_NEAR(out[0], 0.5f, 1e-6f) << "the ramp starts where the gain was";
    EXPECT_GT(out[2], out[14]) << "and falls frame by frame";
    EXPECT_GT(out[14], 0.0f);
    m.Mix(out.data(), 8);
    EXPECT_EQ(out[0], 0.0f) << "then stays at the new gain";

    m.Set(v, {1, 1, 1, true});
    const double at = m.Cursor(v);
    m.Mix(out.data(), 8);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(m.Cursor(v), at) << "a paused voice does not move";
}

TEST(VoiceMixerTest, VoicesAreSharedOutUntilNoneIsFreeAndAStoppedOneIsFreeAgain) {
    const std::vector<std::int16_t> clip(16, 1000);
    VoiceMixer m(2);
    const VoiceMixer::Clip c{clip.data(), clip.size(), 1};
    // Voices are numbered from 0 and -1 means none was started. The clips loop, so a voice comes
    // back only through Stop.
    EXPECT_EQ(m.Start(c, true, {1, 1, 1, false}), 0);
    EXPECT_EQ(m.Start(c, true, {1, 1, 1, false}), 1);
    EXPECT_EQ(m.Start(c, true, {1, 1, 1, false}), -1) << "every voice is taken";
    m.Stop(0);
    EXPECT_EQ(m.Start(c, true, {1, 1, 1, false}), 0);
    EXPECT_EQ(m.Start({nullptr, 4, 1}, true, {1, 1, 1, false}), -1) << "a clip without samples plays nothing";
    EXPECT_EQ(m.Start({clip.data(), 4, 6}, true, {1, 1, 1, false}), -1) << "nor one of six channels";
}

}  // namespace
