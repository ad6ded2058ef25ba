#include <gtest/gtest.h>

#include <memory>

#include "LevelSceneBuilder.h"
#include "activities/watergun/WaterGunPlay.h"
#include "audio/AudioSource.h"
#include "audio/SoundCues.h"
#include "characters/PlayerController.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "fx/ParticleEmitter.h"
#include "mission/GamePlayManager.h"
#include "mission/GenericActions.h"
#include "mission/LevelBasedParams.h"
#include "screens/GamePlayUIManager.h"

namespace {

using game::GenericActions;
using game::WaterGunPlay;
using platform::SceneObject;
using platform::Vec3;

TEST(WaterGunSprayCone, ReachesOnlyAheadAndWithinRange) {
    // The player at the origin facing +z; range 5, 35 degrees either side.
    struct Case {
        const char* what;
        Vec3 at;
        bool hit;
    } const cases[] = {
        {"straight ahead", {0, 0, 3}, true},
        {"at the range's edge", {0, 0, 5}, true},
        {"just beyond the range", {0, 0, 5.05f}, false},
        {"behind", {0, 0, -2}, false},
        {"to the side", {3, 0, 0}, false},
        {"30 degrees off", {1.5f, 0, 2.598f}, true},
        {"40 degrees off", {1.928f, 0, 2.298f}, false},
        {"ahead but raised: height does not count", {0, 2.5f, 4}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WaterGunPlay::InSpray(Vec3(0), Vec3(0, 0, 1), c.at, 5, 35), c.hit);
    }
}

// A started level with the water-gun timer, an armed player at the origin facing +z with the gun
// and its spray, and three friends' steps (the second and third still switched off).
class WaterGunSprayTest : public testing_support::LevelSceneFixture {
  protected:
    void SetUp() override {
        Build({.levelsPerMode = 1});
        RunToGameStart();
        SceneObject& level = scene.Level(0, 0).Owner();
        water = &level.AddComponent<WaterGunPlay>();
        water->_TimeBarParent = &level.CreateChild("TimeBar").transform();
        // The third stands in the first shot's spray, but its step is still off then.
        const Vec3 friends[] = {{0, 0, 3}, {4, 0, 0}, {0, 0, 4.5f}};
        for (int i = 0; i < 3; ++i) {
            SceneObject& step = level.CreateChild("Step" + std::to_string(i + 1));
            step.transform().SetPosition(friends[i]);
            step.AddComponent<GenericActions>().CustomEvent.AddListener([this, i] { ++splashes[i]; });
            step.SetActive(i == 0);
            water->splashTargets.push_back(&step);
        }
        gun = &scene.player->Owner().CreateChild("Gun");
        spray = &gun->CreateChild("Spray");
        gun->SetActive(false);
        spray->SetActive(false);
        scene.player->gun = gun;
        scene.player->gunParticles = spray;
        scene.player->transform().SetPosition(Vec3(0));
        scene.player->transform().SetEulerAngles(Vec3(0));
        water->StartTimeLevel(100);
        scene.manager->ApplyPlayerShootingSettings();
        RunSeconds(1.2);  // behind the fade the gun comes out
    }
    void FireButton() {
        scene.hud->ShootBtnClicked();
        Frame();
    }
    SceneObject& Step(int i) const { return *water->splashTargets.at(static_cast<std::size_t>(i)); }

    WaterGunPlay* water = nullptr;
    SceneObject* gun = nullptr;
    SceneObject* spray = nullptr;
    int splashes[3] = {0, 0, 0};
};

TEST_F(WaterGunSprayTest, TheFireButtonRaisesTheGunSpraysAndLowersItAgain) {
    ASSERT_TRUE(gun->activeSelf());
    EXPECT_FALSE(spray->activeSelf());  // armed in the idle pose
    FireButton();
    EXPECT_TRUE(spray->activeSelf());
    EXPECT_TRUE(water->spraying());
    RunSeconds(water->sprayTime - 0.15);
    EXPECT_TRUE(spray->activeSelf());
    RunSeconds(0.3);
    EXPECT_FALSE(spray->activeSelf());
    EXPECT_FALSE(water->spraying());
    EXPECT_TRUE(gun->activeSelf());  // lowered, still in hand
}

// The water leaves the muzzle while the gun sprays, flies the way the player faces, and stops with
// the spray; the drops already out fall on and are gone.
TEST_F(WaterGunSprayTest, TheStreamLeavesTheMuzzleWhileTheGunSpraysAndStopsWithIt) {
    auto& stream =
        scene.Level(0, 0).Owner().CreateChild("WaterStream").AddComponent<platform::ParticleEmitter>();
    stream.playOnEnable = false;
    stream.Stop();
    stream.direction = {0, 0, 1};
    stream.spread = 3;
    stream.speed = 9;
    stream.rate = 100;
    stream.lifetime = 0.5f;
    water->stream = &stream;
    scene.player->transform().SetEulerAngles(Vec3(0, 90, 0));  // facing +x
    RunSeconds(0.5);
    EXPECT_EQ(stream.liveCount(), 0) << "no water before a shot";
    FireButton();
    RunSeconds(0.3);
    ASSERT_TRUE(water->spraying());
    ASSERT_GT(stream.liveCount(), 10);
    const Vec3 muzzle =
        scene.player->transform().position() + Vec3(water->muzzle.z, water->muzzle.y, -water->muzzle.x);
    for (const auto& p : stream.particles()) {
        EXPECT_GT(p.velocity.x, 8.0f) << "along the way the player faces";
        EXPECT_GE(p.position.x, muzzle.x - 0.01f) << "from the muzzle on";
        EXPECT_NEAR(p.position.z, muzzle.z, 0.5f);
    }
    RunSeconds(water->sprayTime);
    EXPECT_FALSE(water->spraying());
    EXPECT_FALSE(stream.emitting());
    RunSeconds(0.6);
    EXPECT_EQ(stream.liveCount(), 0);
}

// Each shot is heard at the muzzle: the spray, and a splash for each friend it reaches.
TEST_F(WaterGunSprayTest, AShotSpraysAloudAndSplashesEachFriendHit) {
    SceneObject& streamObject = scene.Level(0, 0).Owner().CreateChild("WaterStream");
    auto& sound = streamObject.AddComponent<platform::AudioSource>();
    auto& cues = streamObject.AddComponent<platform::SoundCues>();
    const auto clip = [](const char* name) {
        platform::AssetRef<platform::AudioClip> ref;
        ref.data = std::make_shared<platform::AudioClip>(
            platform::AudioClip{name, 0.5f, {std::string(name) + ".wav"}});
        return ref;
    };
    cues.cues = {{"spray", clip("spray")}, {"splash", clip("splash")}};
    cues.source = &sound;
    water->stream = &streamObject.AddComponent<platform::ParticleEmitter>();
    const struct {
        const char* aim;
        Vec3 facing;
        std::uint32_t sounds;
        const char* last;
    } cases[] = {{"at the friend", {0, 0, 0}, 2, "splash.wav"},
                 {"away from everyone", {0, 180, 0}, 1, "spray.wav"}};
    for (const auto& c : cases) {
        scene.player->transform().SetEulerAngles(c.facing);
        const auto before = sound.oneShots();
        FireButton();
        EXPECT_EQ(sound.oneShots() - before, c.sounds) << c.aim;
        EXPECT_EQ(sound.lastOneShotFile(), c.last) << c.aim;
        RunSeconds(water->sprayTime + 0.1);
    }
}

TEST_F(WaterGunSprayTest, TheGunDoesNotFireOutsideTheRunningBar) {
    const auto fired = [&] {
        FireButton();
        const bool on = spray->activeSelf();
        RunSeconds(water->sprayTime + 0.1);
        return on;
    };
    water->PauseTimer();
    EXPECT_FALSE(fired()) << "paused";
    water->ResumeTimer();
    EXPECT_TRUE(fired()) << "resumed";
    water->StopTimerLevel();
    EXPECT_FALSE(fired()) << "after the end";
    EXPECT_EQ(splashes[0], 1);  // only the shot while running splashed
}

TEST_F(WaterGunSprayTest, AShotSplashesTheFriendInFrontOnceAndOnlyTheSwitchedOnStep) {
    FireButton();
    RunSeconds(0.1);
    EXPECT_EQ(splashes[0], 1);
    EXPECT_EQ(splashes[2], 0);           // in the spray, but not switched on yet
    EXPECT_FALSE(Step(0).activeSelf());  // the step is done
    // The second friend stands to the right; the step is on now but the player faces away.
    Step(1).SetActive(true);
    FireButton();
    RunSeconds(0.1);
    EXPECT_EQ(splashes[0], 1);
    EXPECT_EQ(splashes[1], 0);
    // Turned to face it, the shot reaches it.
    scene.player->transform().SetEulerAngles(Vec3(0, 90, 0));
    FireButton();
    RunSeconds(0.1);
    EXPECT_EQ(splashes[1], 1);
    EXPECT_EQ(splashes[2], 0);
}

}  // namespace
