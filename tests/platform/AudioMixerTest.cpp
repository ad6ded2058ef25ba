// The sound device following the audio sources, on SDL's silent dummy device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "EngineFixture.h"
#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "audio/mixer/SoundMixer.h"
#include "scene/AssetCache.h"

namespace {

using platform::AudioSource;

class AudioMixerTest : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        // Has to come before open(), because SDL looks at this variable when its audio starts. The
        // last argument replaces a driver already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        mixer = std::make_unique<platform::SoundMixer>(CAMPUS_CONTENT_DIR);
        if (!mixer->open()) GTEST_SKIP() << "no dummy sound device";
        engine().assets().SetContentRoot(CAMPUS_CONTENT_DIR);
    }
    // Lets the mixer go while the engine and the sources it follows still exist. It also runs
    // after a skip in SetUp.
    void TearDown() override { mixer.reset(); }

    AudioSource& Source(const char* clip, bool loop) {
        auto& s = engine().CreateObject(clip).AddComponent<AudioSource>();
        s.clip.data = engine().assets().Load<platform::AudioClip>(std::string("audio/") + clip + ".json");
        s.loop = loop;
        return s;
    }
    // A frame, with the music's files decoded by its end (on the device that is done beside the
    // game, and the voice starts at the next update).
    void Step() {
        Frame();
        mixer->Update(engine());
        mixer->WaitForDecodes();
        mixer->Update(engine());
    }

    std::unique_ptr<platform::SoundMixer> mixer;
};

TEST_F(AudioMixerTest, TheDeviceFollowsPlayPauseStopAndSwitchingOff) {
    AudioSource& music = Source("music/campus_day", true);
    Step();
    EXPECT_FALSE(mixer->VoiceOf(music).playing) << "not played yet";
    music.Play();
    Step();
    EXPECT_TRUE(mixer->VoiceOf(music).playing);
    EXPECT_FALSE(mixer->VoiceOf(music).paused);
    music.Pause();
    Step();
    EXPECT_TRUE(mixer->VoiceOf(music).paused);
    music.UnPause();
    Step();
    EXPECT_FALSE(mixer->VoiceOf(music).paused);
    music.Stop();
    Step();
    EXPECT_FALSE(mixer->VoiceOf(music).playing);
    music.Play();
    Step();
    ASSERT_TRUE(mixer->VoiceOf(music).playing);
    music.Owner().SetActive(false);
    Step();
    EXPECT_FALSE(mixer->VoiceOf(music).playing) << "a switched-off source falls silent";
}

TEST_F(AudioMixerTest, HeardVolumeIsTheSourcesTimesTheListenersAndTheListenerPausesAll) {
    AudioSource& music = Source("music/menu", true);
    AudioSource& effect = Source("level_fail", false);
    struct Case {
        float source, listener;
        bool mute;
        int heard;
    } cases[] = {{1, 1, false, 128}, {0.5f, 1, false, 64}, {0.5f, 0.5f, false, 32}, {1, 1, true, 0}};
    music.Play();
    for (const Case& c : cases) {
        music.volume = c.source;
        music.mute = c.mute;
        engine().audio().SetVolume(c.listener);
        Step();
        EXPECT_NEAR(mixer->VoiceOf(music).volume, c.heard, 1) << c.source << " x " << c.listener;
    }
    effect.Play();
    engine().audio().SetPaused(true);
    Step();
    EXPECT_TRUE(mixer->VoiceOf(music).paused);
    EXPECT_TRUE(mixer->VoiceOf(effect).paused);
    engine().audio().SetPaused(false);
    Step();
    EXPECT_FALSE(mixer->VoiceOf(music).paused);
    EXPECT_FALSE(mixer->VoiceOf(effect).paused);
}

TEST_F(AudioMixerTest, PlayAgainRestartsAndAClipThatEndedStaysEndedUntilPlayed) {
    AudioSource& click = Source("button_click", false);
    click.Play();
    Step();
    ASSERT_TRUE(mixer->VoiceOf(click).playing);
    RunSeconds(0.5);  // the source's own clock says the clip is over
    // RunSeconds moves the engine but not the mixer, so the voice needs this update to learn that
    // the clip is over.
    mixer->Update(engine());
    EXPECT_FALSE(mixer->VoiceOf(click).playing);
    click.Play();
    Step();
    EXPECT_TRUE(mixer->VoiceOf(click).playing);
}

TEST_F(AudioMixerTest, TheDevicePlaysASourceAtItsPitchAndASlowedClipLastsLonger) {
    AudioSource& engineSound = Source("car_engine", true);
    engineSound.Play();
    Step();
    ASSERT_TRUE(mixer->VoiceOf(engineSound).playing);
    EXPECT_EQ(mixer->VoiceOf(engineSound).pitch, 1.0f);
    // Changed without another Play(), so the mixer has to pass on the pitch of a voice that is
    // already sounding.
    engineSound.pitch = 1.8f;  // revving while it plays
    Step();
    EXPECT_EQ(mixer->VoiceOf(engineSound).pitch, 1.8f);
    EXPECT_TRUE(mixer->VoiceOf(engineSound).playing);

    AudioSource& click = Source("button_click", false);
    click.pitch = 0.5f;
    click.Play();
    Step();
    const float length = click.clip->length;
    ASSERT_GT(length, 0.0f);
    // At pitch 0.5 the clip needs 2 lengths. This check falls at about 1.5, where it must still
    // sound, and the next at about 2.5, where it must have ended.
    RunSeconds(length * 1.5f);
    mixer->Update(engine());
    EXPECT_TRUE(mixer->VoiceOf(click).playing) << "at half speed a clip lasts twice its length";
    EXPECT_EQ(mixer->VoiceOf(click).pitch, 0.5f);
    RunSeconds(length);
    mixer->Update(engine());
    EXPECT_FALSE(mixer->VoiceOf(click).playing);
}

// A piece decoded beside the game starts where its source's clip is by then, not from its start;
// a one-shot is decoded at once, so it is heard when played.
TEST_F(AudioMixerTest, APieceDecodedBesideTheGameStartsWhereItsSourceIs) {
    AudioSource& music = Source("music/campus_day", true);
    music.Play();
    Frame();
    mixer->Update(engine());  // the decode begins
    RunSeconds(2);            // the game goes on meanwhile
    mixer->WaitForDecodes();
    mixer->Update(engine());
    ASSERT_TRUE(mixer->VoiceOf(music).playing);
    EXPECT_NEAR(mixer->VoiceOf(music).seconds, music.time(), 0.05);
    EXPECT_GT(music.time(), 1.9f);

    AudioSource& jingle = Source("music/menu", false);
    Frame();
    mixer->Update(engine());  // the mixer knows the source before its one-shot
    const int before = mixer->voicesPlaying();
    jingle.PlayOneShot(*jingle.clip.get());
    Frame();
    mixer->Update(engine());
    EXPECT_EQ(mixer->voicesPlaying(), before + 1) << "heard at once";
}

}  // namespace
