// Which camera the world is seen through: the live one of highest priority, the first in scene
// order among equals; a camera switched off or under an object switched off is not in view.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "core/SceneObject.h"
#include "render/Camera.h"

namespace {

using platform::Camera;

class CameraInViewTest : public testing_support::EngineFixture {};

TEST_F(CameraInViewTest, TheLiveCameraOfHighestPriorityIsTheView) {
    Camera& player = engine().CreateObject("PlayerCamera").AddComponent<Camera>();
    platform::SceneObject& scene = engine().CreateObject("CutScene");
    Camera& own = scene.CreateChild("Camera").AddComponent<Camera>();
    own.priority = 10;
    Camera& later = engine().CreateObject("LaterCamera").AddComponent<Camera>();
    const struct {
        const char* name;
        bool sceneOn, ownEnabled, playerEnabled;
        int laterPriority;
        Camera* wanted;
    } cases[] = {
        {"the scene's own camera takes over", true, true, true, 0, &own},
        {"handed back when the scene goes off, to the first of equals", false, true, true, 0, &player},
        {"a camera switched off does not count", true, false, true, 0, &player},
        {"a later camera above the rest", true, true, true, 20, &later},
        {"none live", false, true, false, -1, &later},
    };
    for (const auto& k : cases) {
        scene.SetActive(k.sceneOn);
        own.SetEnabled(k.ownEnabled);
        player.SetEnabled(k.playerEnabled);
        later.priority = k.laterPriority;
        EXPECT_EQ(Camera::InView(engine().Roots()), k.wanted) << k.name;
    }
    later.SetEnabled(false);
    EXPECT_EQ(Camera::InView(engine().Roots()), nullptr);
}

}  // namespace
