/*
 * Checks two pieces that hang on an Animator: the messages a state sends when it is entered, and a
 * component that switches the animator off and brings it back. Both tests build a character from
 * the same states and set public fields by hand. The first then runs frames and reads what arrived
 * from the fixture's probe; the second needs no frames and reads the animator's enabled flag.
 */
#include <gtest/gtest.h>

#include "../platform/AnimatorTestSupport.h"
#include "mission/AnimatorDisablor.h"
#include "mission/MessageBehaviour.h"

namespace {

using game::MessageBehaviour;

// "Reach" and "Give" carry a MessageBehaviour each; the probe on the character answers "Step".
constexpr const char* kStates = R"({ "clips": [ { "name": "Idle", "length": 1, "loop": true } ],
  "layers": [ { "name": "Base", "states": [ { "name": "Idle", "clip": "Idle" },
      { "name": "Reach", "behaviours": ["MessageBehaviour"] },
      { "name": "Give", "behaviours": ["MessageBehaviour"] } ] } ] })";

class AnimatorStepsTest : public animator_test::AnimatorFixture {};

TEST_F(AnimatorStepsTest, EnteringAStateSendsItsTwoMessagesWithTheirFloats) {
    platform::Animator& animator = Character(kStates);
    auto& reach = animator.Owner().AddComponent<MessageBehaviour>();
    reach.stateName = "Reach";
    reach.firstMethodName = "Step";
    reach.firstMethodDelay = 1.5f;
    reach.secondMethodName = "Other";
    reach.secondMethodDelay = 0.25f;
    auto& give = animator.Owner().AddComponent<MessageBehaviour>();
    give.stateName = "Give";
    give.firstMethodName = "NobodyAnswersThis";  // no receiver is no error
    Frame();

    animator.Play("Reach");
    Frame();
    // Asserted, not just expected: the searches below are dereferenced, so both calls must be in
    // the list.
    ASSERT_EQ(probe->Count("Step"), 1);
    ASSERT_EQ(probe->Count("Other"), 1);
    const auto step =
        std::find_if(probe->calls.begin(), probe->calls.end(), [](auto& c) { return c.what == "Step"; });
    const auto other =
        std::find_if(probe->calls.begin(), probe->calls.end(), [](auto& c) { return c.what == "Other"; });
    EXPECT_EQ(step->arg, 1.5f);
    EXPECT_EQ(other->arg, 0.25f);
    // Both are iterators into probe->calls, so this compares positions in the order of arrival.
    EXPECT_LT(step, other);  // first, then second

    animator.Play("Give");  // its own behaviour only; the empty second name sends nothing
    // The counts are running totals, so staying at 1 shows that Reach's behaviour did not answer
    // for Give.
    Frames(3);
    EXPECT_EQ(probe->Count("Step"), 1);
    EXPECT_EQ(probe->Count("Other"), 1);
}

TEST_F(AnimatorStepsTest, AnimatorDisablorSwitchesTheAnimatorOffAndBackOnWhenEnabled) {
    platform::Animator& animator = Character(kStates);
    platform::SceneObject& holder = engine().CreateObject("Holder");
    auto& disablor = holder.AddComponent<game::AnimatorDisablor>();
    disablor.animator = &animator;
    disablor.DisableAnimator();
    EXPECT_FALSE(animator.enabled());
    // Switching the holder off and on is what enables the component again; the animator sits on
    // another object, whose active state stays untouched.
    holder.SetActive(false);
    holder.SetActive(true);
    EXPECT_TRUE(animator.enabled());
}

}  // namespace
