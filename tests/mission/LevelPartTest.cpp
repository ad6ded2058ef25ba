// The level controller hands itself to the HUD, the characters and the car it holds, and neither
// side keeps a pointer to the other once that has gone, in whichever order they go.
#include <gtest/gtest.h>

#include "LevelSceneBuilder.h"
#include "characters/MyCarController.h"
#include "characters/PlayerController.h"
#include "core/SceneObject.h"
#include "mission/GamePlayManager.h"
#include "screens/GamePlayUIManager.h"

namespace {

using game::GamePlayManager;
using game::PlayerController;

class LevelPartTest : public testing_support::LevelSceneFixture {
  protected:
    void SetUp() override {
        Build({.levelsPerMode = 1, .car = true});
        RunToGameStart();
    }
};

TEST_F(LevelPartTest, WhatTheControllerHoldsReachesItAndACharacterTakenUpLaterToo) {
    EXPECT_EQ(scene.hud->Level(), scene.manager);
    EXPECT_EQ(scene.player->Level(), scene.manager);
    ASSERT_NE(scene.car, nullptr);
    EXPECT_EQ(scene.car->Level(), scene.manager);

    // A character added after the controller woke is told as the level swaps to it.
    auto& friendObject = engine().CreateObject("Friend");
    friendObject.SetActive(false);
    auto& friendPlayer = friendObject.AddComponent<PlayerController>();
    scene.manager->_Characters.push_back(&friendPlayer);
    EXPECT_EQ(friendPlayer.Level(), nullptr);
    scene.manager->ChangePlayer(1);
    EXPECT_EQ(friendPlayer.Level(), scene.manager);
}

TEST_F(LevelPartTest, ThePartsForgetAControllerThatHasGone) {
    engine().Destroy(scene.manager->Owner());
    Frame();
    EXPECT_EQ(scene.hud->Level(), nullptr);
    EXPECT_EQ(scene.player->Level(), nullptr);
    EXPECT_EQ(scene.car->Level(), nullptr);
}

TEST_F(LevelPartTest, AHudThatGoesFirstIsNoLongerReachedThroughTheController) {
    // The car fills the HUD's parking bar every frame through the controller: a HUD gone first
    // must not be reached there any more (the sanitizer build sees a touch of it).
    engine().Destroy(scene.hud->Owner());
    Frame();
    EXPECT_EQ(scene.manager->_UIManager, nullptr);
    Frame();
    engine().Destroy(scene.manager->Owner());
    Frame();
    EXPECT_EQ(scene.player->Level(), nullptr);
    EXPECT_EQ(scene.car->Level(), nullptr);
}

}  // namespace
