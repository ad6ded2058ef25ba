/*
 * Tests the sound controller against real audio source components with made-up clips. The fixture
 * wires four sources into one controller; effects share a single source, while menu and gameplay
 * music have one each. Calls to the controller read the stored "Sound" and "Music" options when
 * they are made, and the tests judge the result by each source's clip, position and playing state.
 * The second fixture adds the other pieces that take turns on the gameplay source, and a mini-game
 * screen that swaps them as it is activated and deactivated.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineFixture.h"
#include "audio/AudioSource.h"
#include "core/SceneObject.h"
#include "services/ActivityMusic.h"
#include "services/SoundController.h"
#include "store/SettingsStore.h"

namespace {
using game::SoundController;
using platform::AudioSource;

// Fills the reference directly, so no file is read. The length matters: it decides when a clip
// that does not loop ends by itself.
platform::AssetRef<platform::AudioClip> Clip(const std::string& name, float length) {
    platform::AssetRef<platform::AudioClip> ref;
    ref.data = std::make_shared<platform::AudioClip>(platform::AudioClip{name, length});
    ref.path = "sounds/" + name + ".json";
    return ref;
}

class SoundControllerTest : public testing_support::EngineFixture {
  protected:
    SoundControllerTest() {
        auto& object = engine().CreateObject("SoundController");
        // Sources first, so the controller finds them wired when it wakes.
        effects = &object.AddComponent<AudioSource>();
        // Wired so that the controller is complete; the tests do not look at this source, so the
        // fixture keeps no pointer to it.
        auto& extra = object.AddComponent<AudioSource>();
        menuMusic = &object.AddComponent<AudioSource>();
        gameMusic = &object.AddComponent<AudioSource>();
        // Music must not run out during a test, while effects end at the length of their clip.
        menuMusic->loop = gameMusic->loop = true;
        sound = &object.AddComponent<SoundController>();
        sound->btnClickSound = Clip("click", 0.2f);
        sound->gameCompleteSound = Clip("complete", 3);
        sound->gameOverSound = Clip("gameover", 3);
        sound->pickUpSound = Clip("pickup", 0.5f);
        sound->buySound = Clip("buy", 0.5f);
        sound->mainMenuBackgroundMusic = Clip("menu", 60);
        sound->gamePlayBackgroundMusic = Clip("gameplay", 60);
        sound->_soundAudioSource = effects;
        sound->_extraSoundAudioSource = &extra;
        sound->_bgAudioSource = menuMusic;
        sound->_gamePlayBgAudioSource = gameMusic;
        // Both options are stored explicitly, so no test depends on the controller's default for a
        // missing key.
        SetOption("Sound", true);
        SetOption("Music", true);
    }
    void SetOption(const char* key, bool on) { engine().Settings().SetInt(key, on ? 1 : 0); }
    // Gives an empty string when the source has no clip, so comparisons need no null check.
    std::string EffectClip() const { return effects->clip ? effects->clip->name : ""; }

    // These point at components owned by the engine's object. Once that object is destroyed, as in
    // the first test, they must not be used.
    SoundController* sound = nullptr;
    AudioSource* effects = nullptr;
    AudioSource* menuMusic = nullptr;
    AudioSource* gameMusic = nullptr;
};

TEST_F(SoundControllerTest, FirstControllerIsTheLiveOneAndSurvives) {
    EXPECT_EQ(SoundController::instance(engine()), sound);
    EXPECT_TRUE(sound->Owner().survivesSceneLoad);

    auto& later = engine().CreateObject("SoundControllerOfNextScene");
    later.AddComponent<SoundController>();
    EXPECT_EQ(SoundController::instance(engine()), sound);
    EXPECT_FALSE(later.survivesSceneLoad);

    engine().Destroy(sound->Owner());
    Frame();
    // The later controller still exists but does not move up: it was turned down when it woke, and
    // there is no live controller until a new one is created.
    EXPECT_EQ(SoundController::instance(engine()), nullptr);
}

TEST_F(SoundControllerTest, EachEffectPlaysItsClipWhenIdle) {
    struct Case {
        // Lambdas without captures convert to plain function pointers, so each row can name a
        // different method.
        void (*play)(SoundController&);
        const char* clip;
    };
    const Case cases[] = {
        {[](SoundController& s) { s.PlayBtnClickSound(); }, "click"},
        {[](SoundController& s) { s.PlayGameCompleteSound(); }, "complete"},
        {[](SoundController& s) { s.PlayGameOverSound(); }, "gameover"},
        {[](SoundController& s) { s.PlayBuySound(); }, "buy"},
        {[](SoundController& s) { s.PlayPickUpSound(); }, "pickup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        // Frees the source before each row. The chime does not replace a clip that is still
        // playing, so without this the last row would find "buy".
        sound->MuteSound();
        c.play(*sound);
        EXPECT_TRUE(effects->isPlaying());
        EXPECT_EQ(EffectClip(), c.clip);
    }
}

TEST_F(SoundControllerTest, ChimeDuringAJingleRestartsTheJingle) {
    sound->PlayGameOverSound();
    RunSeconds(1);
    // Confirms that the jingle has moved on, so a position of zero below can only mean a restart.
    // The tolerance allows for the frame steps.
    ASSERT_NEAR(effects->time(), 1.0f, 0.03f);

    // The request restarts the source with the clip it already holds, so the pickup sound itself
    // is not heard while the jingle runs.
    sound->PlayPickUpSound();
    EXPECT_EQ(EffectClip(), "gameover");
    EXPECT_NEAR(effects->time(), 0.0f, 1e-6f);
    EXPECT_TRUE(effects->isPlaying());
}

TEST_F(SoundControllerTest, ClickCutsOffTheEffectInProgress) {
    sound->PlayGameCompleteSound();
    RunSeconds(0.5);
    sound->PlayBtnClickSound();
    EXPECT_EQ(EffectClip(), "click");
    // The click lasts 0.2 s, so the source is silent after 0.3 s. The 3 s jingle would still be
    // playing had it not been replaced.
    RunSeconds(0.3);
    EXPECT_FALSE(effects->isPlaying());
}

TEST_F(SoundControllerTest, SoundOffPlaysNoEffectAndLeavesARunningOneAlone) {
    sound->PlayGameOverSound();
    // Turning the option off only affects later requests. The position of 0.5 s below shows that
    // the running jingle was neither stopped nor restarted.
    SetOption("Sound", false);
    RunSeconds(0.5);
    sound->PlayBtnClickSound();
    sound->PlayPickUpSound();
    EXPECT_EQ(EffectClip(), "gameover");
    EXPECT_NEAR(effects->time(), 0.5f, 0.03f);

    // Stopping is a separate call that works with the option off. The request after it starts
    // nothing.
    sound->MuteSound();
    sound->PlayBuySound();
    EXPECT_FALSE(effects->isPlaying());
}

TEST_F(SoundControllerTest, MissingClipPlaysNothing) {
    // An empty reference stands for a sound that was not assigned; the request has to pass without
    // touching a clip.
    sound->buySound = {};
    sound->PlayBuySound();
    EXPECT_FALSE(effects->isPlaying());
}

TEST_F(SoundControllerTest, MusicFollowsItsOptionAndMuteStopsItRegardless) {
    struct Case {
        const char* clip;
        void (*play)(SoundController&);
        void (*mute)(SoundController&);
        AudioSource* source;
        AudioSource* other;
    };
    const Case cases[] = {
        {"menu", [](SoundController& s) { s.PlayMainMenuBackgroundMusic(); },
         [](SoundController& s) { s.MuteMainMenuBackgroundMusic(); }, menuMusic, gameMusic},
        {"gameplay", [](SoundController& s) { s.PlayGamePlayBackgroundMusic(); },
         [](SoundController& s) { s.MuteGamePlayBackgroundMusic(); }, gameMusic, menuMusic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        // The off case comes first, while the source is still idle; a request with music on would
        // leave it playing and hide the result.
        SetOption("Music", false);
        c.play(*sound);
        EXPECT_FALSE(c.source->isPlaying());

        SetOption("Music", true);
        c.play(*sound);
        ASSERT_TRUE(c.source->isPlaying());
        EXPECT_EQ(c.source->clip->name, c.clip);
        EXPECT_FALSE(c.other->isPlaying());
        // Asking again while it plays does not start the music over.
        RunSeconds(1);
        c.play(*sound);
        // One second in, the position is still 1.0; a restart would have put it back to 0.
        EXPECT_NEAR(c.source->time(), 1.0f, 0.03f);

        SetOption("Music", false);
        // Called with the option off to show that stopping does not depend on it. The clip is
        // released too, which tells a muted source from one that has merely ended.
        c.mute(*sound);
        EXPECT_FALSE(c.source->isPlaying());
        EXPECT_FALSE(c.source->clip);
    }
}

TEST_F(SoundControllerTest, SetSoundAndSetMusicStoreOneOrZero) {
    sound->SetSound(false);
    sound->SetMusic(true);
    // The default of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(engine().Settings().GetInt("Sound", -1), 0);
    EXPECT_EQ(engine().Settings().GetInt("Music", -1), 1);
    sound->SetSound(true);
    sound->SetMusic(false);
    EXPECT_EQ(engine().Settings().GetInt("Sound", -1), 1);
    EXPECT_EQ(engine().Settings().GetInt("Music", -1), 0);
}

}  // namespace

namespace {

// The gameplay source's pieces: the tension piece over the mini-games', the campus's back after
// either, a mini-game's screen leaving a stopped source alone, and the "Music" option obeyed.
class SoundPiecesTest : public SoundControllerTest {
  protected:
    // The base fixture has already run, so the controller and its sources exist and only the extra
    // pieces are filled in.
    SoundPiecesTest() {
        sound->miniGameBackgroundMusic = Clip("minigames", 90);
        sound->tensionMusic = Clip("tension", 90);
        sound->fightClubBackgroundMusic = Clip("fightclub", 90);
        sound->graduationMusic = Clip("graduation", 90);
        screen = &engine().CreateObject("MiniGameScreen");
        // Kept inactive while the component is added, so the music changes only when a test opens
        // the screen.
        screen->SetActive(false);
        screen->AddComponent<game::ActivityMusic>();
    }
    // Empty when the gameplay source is stopped or holds no clip, so one comparison checks both
    // the piece and that it is heard.
    std::string Playing() const {
        return gameMusic->isPlaying() && gameMusic->clip ? gameMusic->clip->name : "";
    }

    platform::SceneObject* screen = nullptr;
};

TEST_F(SoundPiecesTest, AMiniGameScreenPlaysItsPieceAndGivesTheCampusBack) {
    sound->PlayGamePlayBackgroundMusic();
    screen->SetActive(true);
    EXPECT_EQ(Playing(), "minigames");
    // The number of starts is compared because the clip name alone would look the same after a
    // restart.
    const std::uint32_t plays = gameMusic->plays();
    sound->PlayMiniGameMusic();
    EXPECT_EQ(gameMusic->plays(), plays) << "asked again, the piece playing goes on";
    screen->SetActive(false);
    EXPECT_EQ(Playing(), "gameplay");

    sound->PlayTensionMusic();
    screen->SetActive(true);
    EXPECT_EQ(Playing(), "tension") << "the last seconds keep their piece";
    screen->SetActive(false);
    // Closing gives the campus music back only when the mini-games' piece is the one playing. Here
    // it is the tension piece, so the screen leaves it alone.
    EXPECT_EQ(Playing(), "tension");

    // A direct request for the campus piece does replace the tension piece, and the next screen
    // can take over again.
    sound->PlayCampusMusic();
    screen->SetActive(true);
    EXPECT_EQ(Playing(), "minigames");
    sound->MuteGamePlayBackgroundMusic();  // leaving the level
    screen->SetActive(false);
    EXPECT_EQ(Playing(), "") << "a closing screen does not start stopped music";
}

TEST_F(SoundPiecesTest, EachPieceFollowsTheMusicOption) {
    const struct {
        void (*play)(SoundController&);
        const char* piece;
    } cases[] = {{[](SoundController& s) { s.PlayFightClubBackgroundMusic(); }, "fightclub"},
                 {[](SoundController& s) { s.PlayTensionMusic(); }, "tension"},
                 {[](SoundController& s) { s.PlayGraduationMusic(); }, "graduation"},
                 {[](SoundController& s) { s.PlayMiniGameMusic(); }, "minigames"},
                 {[](SoundController& s) { s.PlayCampusMusic(); }, "gameplay"}};
    for (const auto& c : cases) {
        // Silences the piece left from the row before; with music off a request starts nothing,
        // but it would not stop that piece either.
        sound->MuteGamePlayBackgroundMusic();
        SetOption("Music", false);
        c.play(*sound);
        EXPECT_EQ(Playing(), "") << c.piece << " with music off";
        SetOption("Music", true);
        c.play(*sound);
        EXPECT_EQ(Playing(), c.piece);
    }
}

}  // namespace
