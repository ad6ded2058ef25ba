/*
 * Drives one draggable piece through its pointer trigger and checks where it goes, how it scales
 * and which events it fires. The fixture places the piece at kHome and the target at kGoal, counts
 * the events through listeners, and steps frames after each drag so that the piece can react. The
 * tests cover reaching the target, letting go elsewhere, grabbing the piece during its glide home
 * and the exact limits of the distance checks.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "activities/dragdrop/DragNDrop.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "ui/PointerTrigger.h"
#include "ui/UiLayout.h"

namespace {

using game::DragNDrop;
using platform::SceneObject;
using platform::Vec3;

// The two places are about 728 apart, far beyond the detect distance of 10, so the piece never
// starts on its target.
constexpr Vec3 kHome{200, 500, 0};
constexpr Vec3 kGoal{900, 300, 0};

// One piece on the overlay: the item starts at kHome, its target sits at kGoal.
class DragNDropTest : public testing_support::EngineFixture {
  protected:
    DragNDropTest() {
        SceneObject& overlay = engine().CreateObject("Overlay");
        item = &overlay.AddChild(std::make_unique<SceneObject>("Piece"));
        auto& layout = item->AddComponent<platform::UiLayout>();
        // With both anchors at the corner, the layout position is the same as the world position,
        // and At() can be compared with kHome directly.
        layout.anchorMin = layout.anchorMax = {0, 0};
        layout.position = {kHome.x, kHome.y};
        layout.size = {100, 80};
        target = &overlay.AddChild(std::make_unique<SceneObject>("Target"));
        target->transform().localPosition = kGoal;
        SceneObject& rules = engine().CreateObject("Rules");
        // Inactive until the fields and listeners are set, so the piece starts up with its full
        // configuration in the frame that follows activation.
        rules.SetActive(false);
        piece = &rules.AddComponent<DragNDrop>();
        piece->activityPerformer = item;
        piece->target = target;
        piece->disableTargetOnStart = true;
        // High enough for the glides to finish within the short waits of the tests, yet a glide
        // home still lasts longer than three frames.
        piece->moveSpeed = piece->towardTargetMoveSpeed = 2000;
        piece->scaleSpeed = 10;
        piece->rotationSpeed = piece->towardTargetRotationSpeed = 500;
        piece->onTargetTriggerEvent.AddListener([this] { ++triggered; });
        piece->onCompleteEvent.AddListener([this](Vec3 at) {
            ++completed;
            completedAt = at;
        });
        piece->onMouseDownEvent.AddListener([this](Vec3) { ++presses; });
        rules.SetActive(true);
        Frame();
    }
    // The trigger is looked up on each call; the fixture never adds one, so it must come from the
    // piece's own start-up.
    platform::PointerTrigger& Pointer() { return *item->GetComponent<platform::PointerTrigger>(); }
    Vec3 At() const { return item->transform().position(); }
    void DragTo(Vec3 p) {
        Pointer().Drag(p);
        Frame();
    }

    SceneObject* item = nullptr;
    SceneObject* target = nullptr;
    DragNDrop* piece = nullptr;
    int triggered = 0, completed = 0, presses = 0;
    Vec3 completedAt{0.0f};
};

TEST_F(DragNDropTest, StartsArmedAtItsLayoutPlaceWithTheTargetHidden) {
    EXPECT_EQ(At(), kHome);
    EXPECT_EQ(piece->initPosition, kHome);
    EXPECT_FALSE(target->activeSelf());
    EXPECT_NE(item->GetComponent<platform::PointerTrigger>(), nullptr);
}

TEST_F(DragNDropTest, ReachingTheTargetMidDragGlidesOntoItAndCompletesOnce) {
    Pointer().PointerDown(kHome);
    EXPECT_TRUE(target->activeSelf());
    // A press enlarges the piece by 1.3, and its layout size follows: 100 × 80 becomes 130 × 104.
    EXPECT_EQ(item->transform().localScale.value(), Vec3(1.3f));
    EXPECT_EQ(item->GetComponent<platform::UiLayout>()->size, platform::Vec2(130, 104));
    // Still about 412 away from the target, so nothing may trigger yet.
    DragTo({500, 400, 0});
    EXPECT_EQ(triggered, 0);
    DragTo(kGoal + Vec3(-9, 0, 0));  // within 10, finger still down
    EXPECT_TRUE(piece->targetTriggered());
    EXPECT_EQ(triggered, 1);
    DragTo({100, 100, 0});  // no longer followed
    EXPECT_TRUE(RunUntil([&] { return piece->completed(); }, 2));
    // The reported place is one unit lower in z than the target, so it is (900, 300, -1).
    EXPECT_EQ(completedAt, kGoal - Vec3(0, 0, 1));
    Pointer().PointerUp({100, 100, 0});
    RunSeconds(0.5);
    EXPECT_TRUE(target->activeSelf());  // the release is not heard
    EXPECT_NEAR(At().x, kGoal.x, 0.05f);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(completed, 1);

    // Re-arming gives the pointer back but not the one-shot events.
    piece->initialize();
    Pointer().PointerDown(At());
    DragTo(kGoal);
    RunSeconds(0.5);
    EXPECT_TRUE(piece->completed());
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(presses, 1);  // the press listeners went with the completion
}

TEST_F(DragNDropTest, ReleaseAwayFromTheTarget) {
    // Both cases share one fixture and its counters, which is why the position and scale are put
    // back at the end of each pass.
    for (bool reset : {true, false}) {
        SCOPED_TRACE(reset);
        piece->resetAfterTriggered = reset;
        const Vec3 dropped{600, 600, 0};
        Pointer().PointerDown(At());
        DragTo(dropped);
        Pointer().PointerUp(dropped);
        EXPECT_FALSE(target->activeSelf());
        RunSeconds(1);
        EXPECT_FALSE(piece->gliding());
        EXPECT_EQ(At(), reset ? kHome : dropped);
        // Without a reset the piece keeps the enlarged scale of the press as well as the place
        // where it was dropped.
        EXPECT_EQ(item->transform().localScale.value(), reset ? Vec3(1) : Vec3(1.3f));
        // The counters only go up, so a sum of zero means that neither event fired.
        EXPECT_EQ(triggered + completed, 0);
        // Back home for the next case.
        item->transform().SetPosition(kHome);
        item->transform().localScale = Vec3(1);
    }
}

TEST_F(DragNDropTest, APressDuringTheGlideHomeStopsItWhereThePieceIs) {
    Pointer().PointerDown(At());
    DragTo({700, 600, 0});
    Pointer().PointerUp({700, 600, 0});
    // Long enough to leave the drop point and too short to arrive, so the press lands in the
    // middle of the glide.
    Frames(3);
    ASSERT_TRUE(piece->gliding());
    const Vec3 halfway = At();
    EXPECT_NE(halfway, kHome);
    Pointer().PointerDown(halfway);
    EXPECT_FALSE(piece->gliding());
    Frames(10);
    EXPECT_EQ(At(), halfway);
}

TEST_F(DragNDropTest, ExactlyTheDetectDistanceCountsAsReached) {
    struct Case {
        float gap;
        bool reached;
    } const cases[] = {{10, true}, {10.01f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        item->transform().SetPosition(kHome);
        // Re-arms the piece, since the first case ends with the target triggered and would
        // otherwise carry over into the second.
        piece->initialize();
        Pointer().PointerDown(At());
        DragTo(kGoal + Vec3(0, c.gap, 0));
        // Read before the release, so the result comes from the drag alone.
        EXPECT_EQ(piece->targetTriggered(), c.reached);
        Pointer().PointerUp(At());
    }
}

// The limit is inclusive: a difference of 0.05 passes and 0.0501 does not. The function is static,
// so no engine fixture is needed.
TEST(DragNDropSettle, ExactlyFiveHundredthsCountsAsSettled) {
    EXPECT_TRUE(DragNDrop::ApproximatelyEqualVector3({0, 0, 0}, {0, 0.05f, 0}, 0.05f));
    EXPECT_FALSE(DragNDrop::ApproximatelyEqualVector3({0, 0, 0}, {0, 0.0501f, 0}, 0.05f));
}

}  // namespace
