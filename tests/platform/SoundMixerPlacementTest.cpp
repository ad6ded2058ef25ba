// What the sound device hears from the sources: placed against the camera, under the bus volumes,
// ducked under voices, music faded, and the loudest kept when voices run out. Mixed offline, so
// the samples are the ones a device would have played.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "audio/mixer/SoundMixer.h"
#include "core/SceneObject.h"
#include "render/Camera.h"
#include "scene/AssetCache.h"

namespace {

using platform::AudioSource;
using Bus = platform::AudioSource::Bus;

// Tests arrange sources in the engine, call Step() to let the mixer take them in, and then ask
// either VoiceOf() for the gains or Heard() for the mixed samples.
class SoundMixerPlacementTest : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        // Has to be set before the mixer opens, as SDL reads the driver name when its audio
        // starts. The final 1 replaces a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        mixer =
            std::make_unique<platform::SoundMixer>(CAMPUS_CONTENT_DIR, platform::SoundMixer::Output::Offline);
        // A skip returns from SetUp and the test body does not run, so no test sees the camera
        // pointer still null. TearDown runs all the same.
        if (!mixer->open()) GTEST_SKIP() << "no dummy sound device";
        engine().assets().SetContentRoot(CAMPUS_CONTENT_DIR);
        camera = &engine().CreateObject("Camera");
        camera->AddComponent<platform::Camera>();
    }
    void TearDown() override { mixer.reset(); }

    // Loads "audio/<clip>.json" and returns the source without playing it. It loops unless told
    // otherwise, so a voice does not end by itself while a test lets time pass.
    AudioSource& Source(const std::string& clip, Bus bus = Bus::Effects, bool loop = true) {
        auto& s = engine().CreateObject(clip).AddComponent<AudioSource>();
        s.clip.data = engine().assets().Load<platform::AudioClip>("audio/" + clip + ".json");
        s.loop = loop;
        s.bus = bus;
        return s;
    }
    // The frame comes first, so the mixer reads the state the engine has just reached. A test that
    // lets time pass with RunSeconds calls this afterwards, before it looks at the voices again.
    void Step() {
        Frame();
        mixer->Update(engine());
    }
    // The loudness of each ear over a tenth of a second.
    std::pair<double, double> Heard() {
        // Left and right samples alternate, so 4410 frames need 8820 floats, and the loop below
        // steps by two.
        std::vector<float> out(std::size_t{4410} * 2);
        mixer->Render(out.data(), 4410);
        double l = 0, r = 0;
        for (std::size_t i = 0; i < out.size(); i += 2) {
            l += out[i] * out[i];
            r += out[i + 1] * out[i + 1];
        }
        // The root of the mean square scales directly with gain: a voice at 0.2 measures two
        // fifths of the same voice at 0.5, which lets tests compare loudness as ratios.
        return {std::sqrt(l / 4410), std::sqrt(r / 4410)};
    }

    std::unique_ptr<platform::SoundMixer> mixer;
    platform::SceneObject* camera = nullptr;
};

TEST_F(SoundMixerPlacementTest, APlacedSourceIsHeardAtTheAuthoredLoudnessForItsDistance) {
    AudioSource& engineSound = Source("car_engine");
    engineSound.placed = true;
    engineSound.rolloff = {{2, 1.0f}, {4, 0.5f}, {8, 0.2f}};
    engineSound.Play();
    // Between two curve points the gain is linear: 3 m is halfway from 2 m to 4 m, so (1.0 + 0.5)
    // / 2 = 0.75. Nearer than the first point keeps its 1.0, and beyond the last keeps its 0.2, as
    // at 16 m.
    struct Case {
        float distance, gain;
    } cases[] = {{1, 1.0f}, {2, 1.0f}, {3, 0.75f}, {4, 0.5f}, {8, 0.2f}, {16, 0.2f}};
    for (const Case& c : cases) {
        engineSound.transform().SetPosition({0, 0, c.distance});  // straight ahead
        Step();
        const auto v = mixer->VoiceOf(engineSound);
        ASSERT_TRUE(v.playing) << c.distance;
        EXPECT_NEAR(v.left, c.gain, 1e-4f) << "at " << c.distance << " m";
        EXPECT_NEAR(v.right, c.gain, 1e-4f) << "at " << c.distance << " m";
    }
    // Twice the distance, as mixed: the curve's 0.5 at 4 m against its 0.2 at 8 m.
    engineSound.transform().SetPosition({0, 0, 4});
    Step();
    Heard();  // the gain change ramps across one mix
    const double near = Heard().first;
    engineSound.transform().SetPosition({0, 0, 8});
    Step();
    Heard();
    const double far = Heard().first;
    ASSERT_GT(near, 0.0);
    EXPECT_NEAR(far / near, 0.2 / 0.5, 0.05);
    // The source is still 8 m away, where the curve gave 0.2, so a gain of exactly 1 shows that
    // neither distance nor direction counts any more.
    engineSound.placed = false;
    Step();
    EXPECT_EQ(mixer->VoiceOf(engineSound).left, 1.0f) << "a source not placed is heard the same anywhere";
}

TEST_F(SoundMixerPlacementTest, ASourceToTheListenersRightIsLouderOnTheRightAndTurningSwapsTheEars) {
    AudioSource& engineSound = Source("car_engine");
    engineSound.placed = true;
    engineSound.rolloff = {};
    engineSound.transform().SetPosition({5, 0, 0});
    engineSound.Play();
    Step();
    Heard();
    auto [left, right] = Heard();
    EXPECT_GT(right, 2 * left) << "the camera's right is +x";
    // Half a turn about the vertical axis points the camera's right along -x, so the source, which
    // has not moved, is now on its left.
    camera->transform().SetEulerAngles({0, 180, 0});  // now facing the other way
    Step();
    Heard();
    std::tie(left, right) = Heard();
    EXPECT_GT(left, 2 * right);
    camera->transform().SetPosition({5, 0, -5});  // the source straight ahead again
    Step();
    Heard();
    std::tie(left, right) = Heard();
    EXPECT_NEAR(left, right, 1e-3 * left);
}

TEST_F(SoundMixerPlacementTest, MusicAndEffectsDuckUnderAVoicedLineAndComeBackAfter) {
    AudioSource& music = Source("music/menu", Bus::Music);
    AudioSource& effect = Source("car_engine", Bus::Effects);
    // Not looped, since the second half of the test needs the line to end by itself.
    AudioSource& line = Source("voices/l4_friend_1", Bus::Voices, false);
    const platform::AudioListener& listener = engine().audio();
    music.Play();
    effect.Play();
    Step();
    // The music has to finish fading in first. Otherwise its gain under the line would be the fade
    // times the duck, and could not be compared with duckGain alone.
    RunSeconds(listener.musicFadeSeconds + 0.1);
    Step();
    ASSERT_NEAR(mixer->VoiceOf(music).left, 1.0f, 1e-4f) << "faded in";
    line.Play();
    RunSeconds(listener.duckSeconds + 0.05);
    Step();
    EXPECT_NEAR(mixer->VoiceOf(music).left, listener.duckGain, 1e-4f);
    EXPECT_NEAR(mixer->VoiceOf(effect).left, listener.duckGain, 1e-4f);
    EXPECT_NEAR(mixer->VoiceOf(line).left, 1.0f, 1e-4f) << "the voice itself is not ducked";
    // Still down while the line plays, then back up once it has ended.
    RunSeconds(line.clip->length - listener.duckSeconds - 0.2);
    // The two waits add up to the line's length less 0.15 s, so the line is close to its end but
    // still playing.
    Step();
    EXPECT_TRUE(line.isPlaying());
    EXPECT_NEAR(mixer->VoiceOf(music).left, listener.duckGain, 1e-4f);
    // Carries time from about 0.15 s before the line's end to about 0.15 s after it, early enough
    // to catch the gain on its way up. This needs unduckSeconds to be longer than that remainder.
    RunSeconds(0.3);
    Step();
    EXPECT_FALSE(line.isPlaying());
    EXPECT_LT(mixer->VoiceOf(music).left, 1.0f) << "coming back gradually";
    RunSeconds(listener.unduckSeconds);
    Step();
    EXPECT_NEAR(mixer->VoiceOf(music).left, 1.0f, 1e-4f);
    EXPECT_NEAR(mixer->VoiceOf(effect).left, 1.0f, 1e-4f);
}

TEST_F(SoundMixerPlacementTest, ABusVolumeOfZeroSilencesOnlyItsBus) {
    AudioSource& music = Source("music/menu", Bus::Music);
    AudioSource& effect = Source("car_engine", Bus::Effects);
    AudioSource& line = Source("voices/l4_friend_1", Bus::Voices);
    AudioSource* sources[] = {&music, &effect, &line};
    engine().audio().duckGain = 1.0f;  // ducking aside, to see the buses alone
    // All three loop, so each bus still has a playing voice in every round below.
    for (AudioSource* s : sources) s->Play();
    Step();
    RunSeconds(engine().audio().musicFadeSeconds + 0.1);
    for (const Bus silenced : {Bus::Music, Bus::Effects, Bus::Voices}) {
        // Every bus goes back to full first, so the zero from the round before does not carry
        // over.
        for (const Bus b : {Bus::Music, Bus::Effects, Bus::Voices}) engine().audio().SetBusVolume(b, 1.0f);
        engine().audio().SetBusVolume(silenced, 0.0f);
        // The overall volume multiplies the bus volume: an open bus gives 1.0 * 0.5 = 0.5, and the
        // silenced one stays at 0.
        engine().audio().SetVolume(0.5f);
        Step();
        for (const AudioSource* s : sources) {
            const float want = s->bus == silenced ? 0.0f : 0.5f;
            EXPECT_NEAR(mixer->VoiceOf(*s).left, want, 1e-4f)
                << s->Owner().name << " with bus " << static_cast<int>(silenced) << " at 0";
        }
    }
}

TEST_F(SoundMixerPlacementTest, PastTheVoiceLimitTheQuietestAreDroppedAndComeBackWhereTheirClipIs) {
    engine().audio().maxVoices = 3;
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 5; ++i) {
        AudioSource& s = Source("car_engine");
        // Volumes run from 0.1 to 0.5, so with room for three voices the sources at index 2, 3 and
        // 4 are heard.
        s.volume = 0.1f * static_cast<float>(i + 1);
        s.Play();
        sources.push_back(&s);
    }
    Step();
    EXPECT_EQ(mixer->voicesPlaying(), 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(mixer->VoiceOf(*sources[i]).playing, i >= 2) << "source of volume " << sources[i]->volume;
    RunSeconds(0.3);
    sources[0]->volume = 1.0f;  // the quietest is now the loudest
    // The volumes are now 1.0, 0.2, 0.3, 0.4 and 0.5. The loudest three are 1.0, 0.5 and 0.4, so
    // index 0 takes the place of index 2.
    Step();
    EXPECT_TRUE(mixer->VoiceOf(*sources[0]).playing);
    EXPECT_FALSE(mixer->VoiceOf(*sources[2]).playing);
    EXPECT_EQ(mixer->voicesPlaying(), 3);
}

TEST_F(SoundMixerPlacementTest, MusicFadesInAndOutAndAChangeOfPieceCrossesOver) {
    AudioSource& music = Source("music/menu", Bus::Music);
    const float fade = engine().audio().musicFadeSeconds;
    music.Play();
    Step();
    const float first = mixer->VoiceOf(music).left;
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 0.1f) << "it starts quiet";
    RunSeconds(fade / 2);
    Step();
    // The tolerance leaves room for the frames that the Step() calls add to the half fade.
    EXPECT_NEAR(mixer->VoiceOf(music).left, 0.5f, 0.05f);
    RunSeconds(fade / 2);
    Step();
    // Compared exactly: the fade has to stop at 1 even though the steps carry time a little past
    // its end.
    EXPECT_EQ(mixer->VoiceOf(music).left, 1.0f);

    // Another piece on the same source: the old one plays on, fading, beside the new one.
    music.clip.data = engine().assets().Load<platform::AudioClip>("audio/music/campus_day.json");
    music.Play();
    Step();
    // One source accounts for two voices here, so voicesPlaying() can exceed the number of sources
    // playing.
    EXPECT_EQ(mixer->voicesPlaying(), 2);
    RunSeconds(fade + 0.1);
    Step();
    EXPECT_EQ(mixer->voicesPlaying(), 1) << "the old piece has faded out";
    music.Stop();
    Step();
    EXPECT_EQ(mixer->voicesPlaying(), 1) << "a stopped piece fades out too";
    // VoiceOf() reports the source as no longer playing, while the fading remainder still counts
    // in voicesPlaying().
    EXPECT_FALSE(mixer->VoiceOf(music).playing);
    // Switching the object off in the middle of the fade must not leave its voice behind: the
    // count still has to reach 0.
    music.Owner().SetActive(false);
    RunSeconds(fade + 0.1);
    Step();
    EXPECT_EQ(mixer->voicesPlaying(), 0);
}

}  // namespace

namespace {

// Music decoded is large: a piece no voice has played for half a minute is let go, an effect kept,
// and a piece let go plays again when asked.
TEST_F(SoundMixerPlacementTest, MusicNotHeardForAWhileIsLetGoAndComesBackWhenPlayed) {
    AudioSource& music = Source("music/menu", Bus::Music);
    AudioSource& click = Source("button_click", Bus::Effects, false);
    music.Play();
    click.Play();
    Step();
    EXPECT_EQ(mixer->clipsHeld(), 2u);
    music.Stop();
    RunSeconds(20);
    // Letting go is looked for after a mixer update, so each wait is followed by a Step() before
    // the count is read.
    Step();
    EXPECT_EQ(mixer->clipsHeld(), 2u) << "not yet";
    // 20 + 15 = 35 seconds since the stop, now past the half minute that the first wait fell short
    // of.
    RunSeconds(15);
    Step();
    EXPECT_EQ(mixer->clipsHeld(), 1u) << "the music is let go, the click kept";
    music.Play();
    // A single step is enough both to hold the piece again, taking the count from 1 to 2, and to
    // have it playing.
    Step();
    EXPECT_TRUE(mixer->VoiceOf(music).playing);
    EXPECT_EQ(mixer->clipsHeld(), 2u);
}

}  // namespace
