// The settings screen's sound and graphics rules, and the graphics choice applied in a scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LevelSceneBuilder.h"
#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "mission/FPSCounter.h"
#include "mission/GamePlayManager.h"
#include "progress/PrefsHandler.h"
#include "render/PostProcessVolume.h"
#include "render/Quality.h"
#include "screens/GraphicsSettings.h"
#include "screens/SettingsScript.h"
#include "services/SoundController.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace {
using game::GameQuality;
using game::PrefsHandler;

// Pairs an in-memory clip with an asset path made from the same name, so the tests can tell sounds
// apart by clip name without reading a file.
platform::AssetRef<platform::AudioClip> Clip(const std::string& name, float length) {
    return {std::make_shared<platform::AudioClip>(platform::AudioClip{name, length}),
            "audio/" + name + ".json"};
}

// Adds a hand-wired sound controller and settings screen to the level scene fixture. Tests press
// the screen's methods directly and then read the stored prefs, the audio sources and the engine's
// quality level.
class SettingsTest : public testing_support::LevelSceneFixture {
  protected:
    // Three audio sources sit on one object, and the controller gets each by pointer, so a test
    // can ask the effects, the menu music and the gameplay music separately what they are playing.
    SettingsTest() {
        auto& so = engine().CreateObject("SoundController");
        effects = &so.AddComponent<platform::AudioSource>();
        menuMusic = &so.AddComponent<platform::AudioSource>();
        gameMusic = &so.AddComponent<platform::AudioSource>();
        sound = &so.AddComponent<game::SoundController>();
        sound->btnClickSound = Clip("click", 0.2f);
        sound->gameOverSound = Clip("gameover", 3);
        sound->pickUpSound = Clip("pickup", 0.5f);
        sound->mainMenuBackgroundMusic = Clip("menu", 60);
        sound->gamePlayBackgroundMusic = Clip("gameplay", 60);
        sound->_soundAudioSource = effects;
        sound->_bgAudioSource = menuMusic;
        sound->_gamePlayBgAudioSource = gameMusic;
        // Both switches are stored as on before the screen is activated. The switch tests depend
        // on this: their first click must turn a switch off and the second turn it on again.
        PrefsHandler::SetBool("Sound", true);
        PrefsHandler::SetBool("Music", true);

        auto& screen = engine().CreateObject("Settings");
        // The screen stays inactive until its slider and mark images are wired, so its first
        // opening already finds them.
        screen.SetActive(false);
        auto& slider = screen.CreateChild("VolumeSlider");
        settings = &screen.AddComponent<game::SettingsScript>();
        settings->_VolumeSlider = &slider.AddComponent<platform::Slider>();
        // The order matters: index 0 is the Low mark, 1 Medium and 2 High, and Marks() prints them
        // in the same order.
        for (int i = 0; i < 3; ++i)
            settings->graphicsBtnsImageObjects.push_back(
                &screen.CreateChild("Mark" + std::to_string(i)).AddComponent<platform::Image>());
        screen.SetActive(true);
    }
    // Gives one digit per mark in button order, 1 for a shown mark. "010" means that only the
    // Medium mark is on.
    std::string Marks() const {
        std::string s;
        for (auto* m : settings->graphicsBtnsImageObjects) s += m->Owner().activeSelf() ? '1' : '0';
        return s;
    }
    // Switches the same screen object off and on, which makes it read its state again. The
    // component and its children survive, so a test can compare what they show before and after.
    void Reopen() {
        settings->Owner().SetActive(false);
        settings->Owner().SetActive(true);
    }

    // These point at components that belong to engine objects; the fixture only borrows them.
    game::SoundController* sound = nullptr;
    platform::AudioSource *effects = nullptr, *menuMusic = nullptr, *gameMusic = nullptr;
    game::SettingsScript* settings = nullptr;
};

TEST_F(SettingsTest, SoundSwitchClicksBeforeItFlips) {
    settings->SoundBtnClicked();  // on -> off: the click is heard
    EXPECT_FALSE(PrefsHandler::GetBool("Sound"));
    EXPECT_TRUE(effects->isPlaying());
    EXPECT_EQ(effects->lastPlayedName(), "click");
    // Stopping the first click means that isPlaying() below can be true only if the second press
    // starts a sound of its own.
    effects->Stop();
    settings->SoundBtnClicked();  // off -> on: silent
    EXPECT_TRUE(PrefsHandler::GetBool("Sound"));
    EXPECT_FALSE(effects->isPlaying());
}

TEST_F(SettingsTest, SoundOffSilencesClicksAndAChimeRestartsAJingle) {
    sound->PlayGameOverSound();
    // One second of the three-second jingle passes, so without a restart the source would stand
    // near 1.0, far above the 0.05 limit below.
    RunSeconds(1);
    sound->PlayPickUpSound();
    // The chime does not take over the source's clip. The jingle stays assigned, and only its
    // position shows that the chime had an effect.
    EXPECT_EQ(effects->clip->name, "gameover");
    EXPECT_LT(effects->time(), 0.05f) << "the jingle started over";
    PrefsHandler::SetBool("Sound", false);
    sound->PlayBtnClickSound();
    EXPECT_EQ(effects->clip->name, "gameover") << "a click while sound is off changes nothing";
}

TEST_F(SettingsTest, MusicSwitchedOnInALevelStartsTheMenuMusic) {
    Build();
    RunToGameStart();
    ASSERT_TRUE(gameMusic->isPlaying());
    // The stored value starts as on, so this press turns music off and the next one turns it on.
    // The second press starts the menu track even though a level is running.
    settings->MusicBtnClicked();
    EXPECT_FALSE(PrefsHandler::GetBool("Music"));
    EXPECT_FALSE(menuMusic->isPlaying());
    settings->MusicBtnClicked();
    EXPECT_TRUE(PrefsHandler::GetBool("Music"));
    EXPECT_TRUE(menuMusic->isPlaying());
    EXPECT_EQ(menuMusic->clip->name, "menu");
}

TEST_F(SettingsTest, VolumeSliderSetsTheMasterVolumeForTheRun) {
    EXPECT_EQ(settings->_VolumeSlider->value, 1.0f);
    settings->_VolumeSlider->value = 0;
    // The test assigns the slider value itself and then calls the handler, which carries the value
    // to the engine's listener.
    settings->UpdateVolume();
    EXPECT_EQ(engine().audio().volume(), 0.0f);
    // The master volume reaches each source through its effective volume, so the gameplay source
    // falls to zero although nothing was set on it.
    EXPECT_EQ(gameMusic->EffectiveVolume(), 0.0f);
    // Opening the screen again must keep the slider at 0, the volume in force, and not return it
    // to the full 1.0 it had at the start.
    Reopen();
    EXPECT_EQ(settings->_VolumeSlider->value, 0.0f);
}

// Each bus slider is stored and heard; the master slider and the switches keep their meaning.
TEST_F(SettingsTest, BusSlidersStoreTheirVolumeAndTheNextStartHearsIt) {
    using Bus = platform::AudioSource::Bus;
    auto& screen = settings->Owner();
    const struct {
        // A pointer to member lets one loop drive three different slider fields, each tied to its
        // storage key and its audio bus.
        platform::Slider* game::SettingsScript::*slider;
        const char* key;
        Bus bus;
    } buses[] = {
        {&game::SettingsScript::_MusicVolumeSlider, PrefsHandler::musicVolumeString, Bus::Music},
        {&game::SettingsScript::_EffectsVolumeSlider, PrefsHandler::effectsVolumeString, Bus::Effects},
        {&game::SettingsScript::_VoicesVolumeSlider, PrefsHandler::voicesVolumeString, Bus::Voices}};
    // The constructor wires only the master slider. These three are added after the first opening,
    // so the Reopen() below is what fills in their values.
    for (const auto& b : buses)
        settings->*b.slider = &screen.CreateChild(b.key).AddComponent<platform::Slider>();
    Reopen();
    for (const auto& b : buses) EXPECT_EQ((settings->*b.slider)->value, 1.0f) << b.key << " starts full";
    // The buses get 0.2, 0.5 and 0.8. Since the values differ, a slider wired to another bus or
    // key would fail the check.
    float v = 0.2f;
    for (const auto& b : buses) {
        (settings->*b.slider)->value = v;
        settings->UpdateVolume();
        EXPECT_FLOAT_EQ(PrefsHandler::GetVolume(b.key), v) << b.key;
        EXPECT_FLOAT_EQ(engine().audio().busVolume(b.bus), v) << b.key;
        v += 0.3f;
    }
    EXPECT_EQ(engine().audio().volume(), 1.0f) << "the master volume is the master slider's";
    EXPECT_TRUE(PrefsHandler::GetBool("Sound"));
    EXPECT_TRUE(PrefsHandler::GetBool("Music"));
    // A new run starts with the stored volumes.
    platform::AudioListener fresh;
    // The new listener has heard nothing from the sliders, so the volumes checked below can come
    // only from the stored prefs.
    game::SoundController::ApplyStoredVolumes(fresh);
    v = 0.2f;
    for (const auto& b : buses) {
        EXPECT_FLOAT_EQ(fresh.busVolume(b.bus), v) << b.key;
        v += 0.3f;
    }
    Reopen();
    EXPECT_FLOAT_EQ(settings->_MusicVolumeSlider->value, 0.2f) << "reopened, the sliders show what is stored";
}

TEST_F(SettingsTest, GraphicsButtonsPickLevelsOneToThreeAndMarkTheirButton) {
    // Rows run in order on one screen, and button n sets engine level n + 1. The last row depends
    // on the one before it: High is still the choice because button 2 stored it, while no mark is
    // lit.
    const struct {
        int no;
        int level;
        GameQuality state;
        const char* marks;
    } cases[] = {{0, 1, GameQuality::Low, "100"},
                 {1, 2, GameQuality::Medium, "010"},
                 {2, 3, GameQuality::High, "001"},
                 {3, 4, GameQuality::High, "000"}};  // not a button: the level moves, the choice stays
    for (const auto& c : cases) {
        settings->SetGraphicSettings(c.no);
        EXPECT_EQ(engine().quality().level(), c.level) << c.no;
        EXPECT_EQ(PrefsHandler::QualityState(engine()), c.state) << c.no;
        EXPECT_EQ(Marks(), c.marks) << c.no;
    }
}

// Reopened, the screen marks the level in force, the run's choice, whatever engine level the scene
// runs at: a low-memory device, whose splash chose Low, never opens Settings with High marked.
TEST_F(SettingsTest, ReopenedTheScreenMarksTheGraphicsLevelInForce) {
    // Engine level and choice are mixed on purpose. High gives "001" at level 1 and at level 5, so
    // the marks can follow only the stored choice.
    const struct {
        GameQuality state;
        int engineLevel;
        const char* marks;
    } cases[] = {{GameQuality::Low, 3, "100"},  // the gameplay scene's Low is engine level 3
                 {GameQuality::Low, 5, "100"},
                 {GameQuality::Medium, 4, "010"},
                 {GameQuality::High, 1, "001"},
                 {GameQuality::High, 5, "001"}};
    for (const auto& c : cases) {
        // QualityState returns a reference, so this writes the choice without pressing a button.
        // The marks change only when Reopen() runs.
        PrefsHandler::QualityState(engine()) = c.state;
        engine().quality().SetLevel(c.engineLevel);
        Reopen();
        EXPECT_EQ(Marks(), c.marks) << static_cast<int>(c.state) << " at level " << c.engineLevel;
    }
}

// Each switch looks as its stored key says, when the screen opens and after every click.
TEST_F(SettingsTest, ASwitchsLookFollowsItsStoredKey) {
    // The fixture leaves the switch images and labels unset, so this test creates them and then
    // reopens the screen to have them drawn.
    auto& music = settings->Owner().CreateChild("MusicBtn");
    auto& soundBtn = settings->Owner().CreateChild("SoundBtn");
    settings->musicBtnImage = &music.AddComponent<platform::Image>();
    settings->soundBtnImage = &soundBtn.AddComponent<platform::Image>();
    settings->musicStateText = &music.CreateChild("Label").AddComponent<platform::Text>();
    settings->soundStateText = &soundBtn.CreateChild("Label").AddComponent<platform::Text>();
    // Joins both switches into one string, music first, so a single comparison covers label and
    // colour of both.
    const auto looks = [&] {
        const auto one = [](const platform::Image* image, const platform::Text* text) {
            // Any blue channel above 0.7 counts as the lit look, so the exact shade may change
            // without breaking the test.
            return text->text + (image->color.b > 0.7f ? " blue" : " grey");
        };
        return one(settings->musicBtnImage, settings->musicStateText) + ", " +
               one(settings->soundBtnImage, settings->soundStateText);
    };
    // All four combinations of the two keys are listed, which shows that neither switch's look
    // leaks into the other. The last row leaves both off for the clicks that follow.
    const struct {
        bool music, sound;
        const char* look;
    } stored[] = {{true, true, "音乐：开 blue, 音效：开 blue"},
                  {false, true, "音乐：关 grey, 音效：开 blue"},
                  {true, false, "音乐：开 blue, 音效：关 grey"},
                  {false, false, "音乐：关 grey, 音效：关 grey"}};
    for (const auto& c : stored) {
        PrefsHandler::SetBool("Music", c.music);
        PrefsHandler::SetBool("Sound", c.sound);
        Reopen();
        EXPECT_EQ(looks(), c.look) << c.music << c.sound;
    }
    // Both off now: each click flips its own switch and its look.
    settings->MusicBtnClicked();
    EXPECT_EQ(looks(), "音乐：开 blue, 音效：关 grey");
    settings->SoundBtnClicked();
    EXPECT_EQ(looks(), "音乐：开 blue, 音效：开 blue");
    settings->MusicBtnClicked();
    EXPECT_EQ(looks(), "音乐：关 grey, 音效：开 blue");
    EXPECT_FALSE(PrefsHandler::GetBool("Music"));
}

// The scene component maps Low, Medium and High to engine levels 3, 4 and 5, unlike the settings
// buttons, which set 1, 2 and 3 for the same choices.
TEST_F(SettingsTest, TheNextSceneAppliesTheChoiceAtLevelsThreeToFive) {
    const struct {
        GameQuality state;
        int level;
        bool occlusion;
    } rows[] = {{GameQuality::High, 5, true}, {GameQuality::Medium, 4, false}, {GameQuality::Low, 3, false}};
    for (const auto& r : rows) {
        PrefsHandler::QualityState(engine()) = r.state;
        auto& o = engine().CreateObject("Graphics");
        // The volume must be in place before the graphics component wakes, so the object is
        // activated only after both have been added.
        o.SetActive(false);
        auto& volume = o.AddComponent<platform::PostProcessVolume>();
        // The starting values differ from the expected quality 0 and intensity 0.3, and occlusion
        // starts enabled. High must therefore rewrite the numbers, and Medium and Low must switch
        // the effect off.
        volume.ambientOcclusion = {true, 2, 1.0f};
        o.AddComponent<game::GraphicsSettings>();
        o.SetActive(true);
        EXPECT_EQ(engine().quality().level(), r.level);
        EXPECT_EQ(volume.ambientOcclusion.enabled, r.occlusion);
        if (r.occlusion) {
            EXPECT_EQ(volume.ambientOcclusion.quality, 0);
            EXPECT_FLOAT_EQ(volume.ambientOcclusion.intensity, 0.3f);
        }
        EXPECT_TRUE(volume.colorGrading.enabled);
        engine().Destroy(o);
        // A frame runs after the destroy so that the old object is gone before the next row adds
        // its own volume.
        Frame();
    }
    // Without a volume the level is still set.
    PrefsHandler::QualityState(engine()) = GameQuality::Medium;
    // The last row left level 3, so reading 4 proves a change. No frame runs in between: adding
    // the component to an active object is enough.
    engine().CreateObject("Bare").AddComponent<game::GraphicsSettings>();
    EXPECT_EQ(engine().quality().level(), 4);
}

TEST_F(SettingsTest, TwentyNineFramesASecondDropsAPlayingSceneToLow) {
    // The two rates sit on either side of the limit: 29 must drop to Low and 30 must stay at High.
    for (const int fps : {29, 30}) {
        SCOPED_TRACE(fps);
        // Each rate gets a freshly built scene, so the level and the choice lowered at 29 do not
        // carry over to 30.
        engine().DestroyAllButSurvivors();
        Build();
        // Pins the counter's reading, so the outcome does not depend on how fast the test machine
        // runs.
        scene.fps->fixedFps = fps;
        PrefsHandler::QualityState(engine()) = GameQuality::High;
        auto& o = engine().CreateObject("Graphics");
        auto& volume = o.AddComponent<platform::PostProcessVolume>();
        // The component is given the level's manager, which ties its frame-rate check to the
        // playing scene.
        o.AddComponent<game::GraphicsSettings>()._Level = scene.manager;
        Frame();
        EXPECT_EQ(engine().quality().level(), 5);
        // One frame plus 1.9 seconds stays just short of the two-second mark, and the further 0.2
        // seconds crosses it.
        RunSeconds(1.9);
        EXPECT_EQ(engine().quality().level(), 5) << "judged only two seconds in";
        RunSeconds(0.2);
        // At 29 the drop changes three things together: the engine level goes from 5 to 3,
        // occlusion goes off and the run's choice becomes Low. At 30 all three stay as they were.
        EXPECT_EQ(engine().quality().level(), fps < 30 ? 3 : 5);
        EXPECT_EQ(volume.ambientOcclusion.enabled, fps >= 30);
        EXPECT_EQ(PrefsHandler::QualityState(engine()), fps < 30 ? GameQuality::Low : GameQuality::High);
    }
}

}  // namespace
