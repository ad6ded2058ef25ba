// A clip played faster or slower than recorded, as the sound device renders it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "audio/PitchedVoice.h"

namespace {

using platform::PitchedVoice;

std::vector<std::int16_t> Render(PitchedVoice& v, std::size_t frames, int channels = 1) {
    std::vector<std::int16_t> out(frames * static_cast<std::size_t>(channels), 777);
    v.Render(out.data(), frames);
    return out;
}

TEST(PitchedVoiceTest, ThePitchSetsHowFastTheClipRunsThrough) {
    const std::vector<std::int16_t> clip = {0, 100, 200, 300, 400, 500, 600, 700};
    struct Case {
        float pitch;
        bool loop;
        std::vector<std::int16_t> heard;
        bool finished;
    } cases[] = {
        {1.0f, false, {0, 100, 200, 300, 400, 500, 600, 700, 0, 0}, true},  // as recorded, then silence
        {2.0f, false, {0, 200, 400, 600, 0, 0}, true},  // twice as fast: every other frame
        {0.5f, false, {0, 50, 100, 150, 200, 250, 300, 350, 400, 450}, false},  // half as fast: in between
        {0.5f, false, {0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 350, 0}, true},
        {2.0f, true, {0, 200, 400, 600, 0, 200, 400, 600, 0, 200}, false},  // a loop runs on from its start
        {1.5f,
         true,
         {0, 150, 300, 450, 600, 350, 100, 250, 400, 550},
         false},  // its end blending into its start
    };
    for (const Case& c : cases) {
        PitchedVoice v(clip.data(), clip.size(), 1, c.loop);
        v.SetPitch(c.pitch);
        EXPECT_EQ(Render(v, c.heard.size()), c.heard) << "pitch " << c.pitch << (c.loop ? ", looping" : "");
        EXPECT_EQ(v.finished(), c.finished) << "pitch " << c.pitch << ", " << c.heard.size() << " frames";
    }
}

TEST(PitchedVoiceTest, APitchChangedWhilePlayingGoesOnFromWhereTheClipIs) {
    const std::vector<std::int16_t> clip = {0, 100, 200, 300, 400, 500, 600, 700, 800, 900};
    PitchedVoice v(clip.data(), clip.size(), 1, false);
    EXPECT_EQ(Render(v, 3), (std::vector<std::int16_t>{0, 100, 200}));
    v.SetPitch(2);
    EXPECT_EQ(Render(v, 3), (std::vector<std::int16_t>{300, 500, 700}));
    EXPECT_FALSE(v.finished());
    v.SetPitch(0);  // not a pitch: the clip's own
    EXPECT_EQ(v.pitch(), 1.0f);
    EXPECT_EQ(Render(v, 3), (std::vector<std::int16_t>{900, 0, 0}));
    EXPECT_TRUE(v.finished());
}

TEST(PitchedVoiceTest, EachChannelOfAFrameKeepsItsOwnSamples) {
    // Left rises, right falls.
    const std::vector<std::int16_t> clip = {0, 1000, 100, 900, 200, 800, 300, 700};
    PitchedVoice v(clip.data(), 4, 2, true);
    v.SetPitch(0.5f);
    EXPECT_EQ(Render(v, 4, 2), (std::vector<std::int16_t>{0, 1000, 50, 950, 100, 900, 150, 850}));
}

}  // namespace
