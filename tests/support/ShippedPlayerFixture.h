/*
 * Loads scene 2 from the campus content before each test, then sets two non-owning pointers, to
 * the player and its animator, for the test to use.
 */
#pragma once
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "anim/Animator.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "game/ComponentTypes.h"
#include "scene/Scenes.h"

namespace testing_support {

// The shipped gameplay scene loaded, with its student switched on and its animator found.
class ShippedPlayerFixture : public EngineFixture {
  protected:
    void SetUp() override {
        game::RegisterComponentTypes();
        engine().SetContentRoot(CAMPUS_CONTENT_DIR);
        engine().scenes().Load(2);
        Frame();
        player = engine().Find("Player");
        ASSERT_NE(player, nullptr);
        player->SetActive(true);
        animator = player->GetComponent<platform::Animator>();
        ASSERT_NE(animator, nullptr);
        // Gives the player one frame while switched on, so the test body starts from a scene that
        // has run with it.
        Frame();
    }
    platform::SceneObject* player = nullptr;
    platform::Animator* animator = nullptr;
};

}  // namespace testing_support
