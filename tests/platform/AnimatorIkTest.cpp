/*
 * Tests two-bone limb solving, first on the bare solver and then through the animator. In the
 * solver tests a chain and a goal go in, Turned applies the resulting turn, and the checks look at
 * the joint positions that come out. In the animator tests a callback stored in probe->ik sets
 * goals, hints, weights or a look-at target while a frame runs, and the bones' world transforms
 * are read afterwards. Positions used for comparison have to be read before that frame, because
 * the frame moves the bones.
 */
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "AnimatorTestSupport.h"
#include "anim/TwoBoneSolver.h"
#include "core/Transform.h"

namespace {
using namespace animator_test;
using platform::IkGoal;
using platform::IkHint;
using platform::SolveTwoBone;
using platform::TwoBoneChain;
using platform::TwoBoneTurn;

// ---- the solver on its own --------------------------------------------------------------------
TEST(TwoBoneSolverTest, AReachableGoalIsReachedAndAnUnreachableOneIsPointedAtFullyStretched) {
    struct Case {
        const char* what;
        TwoBoneChain chain;
        Vec3 goal;
    };
    const TwoBoneChain arm{{0, 0, 0}, {0, -0.3f, 0}, {0, -0.6f, 0}};     // hanging straight
    const TwoBoneChain bent{{0, 0, 0}, {0.3f, 0, 0}, {0.3f, 0, 0.25f}};  // elbow at a right angle
    // The upper bone is 0.5 long and the lower 0.2, so the end can only lie between 0.3 and 0.7
    // from the root. The goal 0.05 away is inside that hole, and the best the end can do is stop
    // 0.25 short of it.
    const TwoBoneChain uneven{{1, 1, 1}, {1, 1.5f, 1}, {1.2f, 1.5f, 1}};
    const Case cases[] = {
        {"straight arm, goal in front", arm, {0, -0.2f, 0.4f}},
        {"straight arm, goal right on the end", arm, {0, -0.6f, 0}},
        {"straight arm, goal out of reach", arm, {2, 1, 0}},
        {"bent arm, goal near the shoulder", bent, {0.05f, 0.1f, 0.1f}},
        {"bent arm, goal behind", bent, {-0.2f, 0.1f, -0.3f}},
        {"bent arm, goal far out of reach", bent, {10, -4, 3}},
        {"uneven bones, goal inside the dead zone", uneven, {1.05f, 1, 1}},
        {"uneven bones, goal out of reach", uneven, {1, 3, 1}},
    };
    for (const Case& c : cases) {
        const float upper = glm::length(c.chain.mid - c.chain.root);
        const float lower = glm::length(c.chain.end - c.chain.mid);
        // Hint weight 0 leaves the bend direction to the solver, which is why nothing below checks
        // where the joint sits on a reachable goal.
        const TwoBoneTurn turn = SolveTwoBone(c.chain, c.goal, {}, 0);
        const TwoBoneChain out = platform::Turned(c.chain, turn);
        EXPECT_NEAR(glm::length(out.mid - out.root), upper, 1e-4f)
            << c.what << ": the upper bone keeps its length";
        EXPECT_NEAR(glm::length(out.end - out.mid), lower, 1e-4f)
            << c.what << ": the lower bone keeps its length";
        const float distance = glm::length(c.goal - c.chain.root);
        // The end's distance from the root is bounded by the folded length, |upper - lower|, and
        // the stretched length, upper + lower. For the bent arm that is 0.05 to 0.55, so its goal
        // at about 0.15 must be met and the one at (10, -4, 3) can only be pointed at.
        if (distance <= upper + lower && distance >= std::fabs(upper - lower)) {
            EXPECT_LT(glm::length(out.end - c.goal), 1e-3f) << c.what << ": within a millimetre";
        } else if (distance > upper + lower) {
            // Fully stretched, along the line to the goal.
            EXPECT_NEAR(glm::length(out.end - out.root), upper + lower, 1e-3f) << c.what;
            const Vec3 along = glm::normalize(c.goal - c.chain.root);
            EXPECT_GT(glm::dot(glm::normalize(out.end - out.root), along), 0.99999f) << c.what;
            // Checking the joint as well as the end shows the elbow is straight. A dot product of
            // 0.99999 allows about a quarter of a degree.
            EXPECT_GT(glm::dot(glm::normalize(out.mid - out.root), along), 0.99999f) << c.what;
        } else {
            // Too near: as close as the bones fold.
            EXPECT_NEAR(glm::length(out.end - c.goal), std::fabs(upper - lower) - distance, 1e-3f) << c.what;
        }
    }
}

TEST(TwoBoneSolverTest, TheHintChoosesWhichWayTheJointBends) {
    const TwoBoneChain arm{{0, 0, 0}, {0, -0.3f, 0}, {0, -0.6f, 0}};
    // The goal is 0.4 from the root with 0.3 bones, so the elbow must sit at height -0.2 and about
    // 0.22 out from the vertical line, anywhere on that circle.
    const Vec3 goal{0, -0.4f, 0};  // straight below: the elbow may go any way round
    for (const Vec3 hint : {Vec3(0, -0.2f, 1), Vec3(-1, -0.2f, 0), Vec3(0, -0.2f, -1)}) {
        const TwoBoneChain out = platform::Turned(arm, SolveTwoBone(arm, goal, hint, 1));
        EXPECT_LT(glm::length(out.end - goal), 1e-3f);
        // Height is dropped because only the direction round the vertical line is free. 0.999 lets
        // the elbow stray about 2.6 degrees from the hint.
        const Vec3 side = glm::normalize(Vec3(hint.x, 0, hint.z));
        EXPECT_GT(glm::dot(glm::normalize(Vec3(out.mid.x, 0, out.mid.z)), side), 0.999f)
            << "hint " << hint.x << "," << hint.z;
    }
    // Without a hint the elbow keeps the side it already bent to.
    const TwoBoneChain bentForward{{0, 0, 0}, {0, -0.25f, 0.1f}, {0, -0.55f, 0.1f}};
    // The hint points backwards but has weight 0, so following it would put the elbow at negative
    // z and fail the check.
    const TwoBoneChain out =
        platform::Turned(bentForward, SolveTwoBone(bentForward, goal, Vec3(0, 0, -1), 0));
    EXPECT_GT(out.mid.z, 0.0f);
}

// The animator solves its limbs four at a time; each must come out as the one-limb solver has it,
// the awkward ones (which take another way through) included.
TEST(TwoBoneSolverTest, LimbsSolvedTogetherComeOutAsEachAlone) {
    const TwoBoneChain arm{{0, 0, 0}, {0, -0.3f, 0}, {0, -0.6f, 0}};
    const TwoBoneChain bent{{0, 0, 0}, {0.3f, 0, 0}, {0.3f, 0, 0.25f}};
    const TwoBoneChain folded{{0, 0, 0}, {0, -0.3f, 0}, {0, 0, 0}};  // the end back on the root
    // The joint lies on the root, so the upper bone has no direction to normalize.
    const TwoBoneChain noUpper{{1, 1, 1}, {1, 1, 1}, {1, 0.5f, 1}};
    const platform::TwoBoneProblem problems[] = {
        {arm, {0, -0.2f, 0.4f}, {}, 0},
        {bent, {0.05f, 0.1f, 0.1f}, {0, 1, 0}, 0.3f},  // a part-way hint
        {arm, {0, -0.4f, 0}, {-1, -0.2f, 0}, 1},       // straight below, the hint picks the side
        {arm, {0, -0.4f, 0}, {}, 0},                   // straight below with no side to bend to
        {arm, {0, 0, 0}, {}, 0},                       // the goal on the root
        {bent, {10, -4, 3}, {0, 0, 1}, 0.3f},          // out of reach
        {folded, {0, -0.5f, 0.1f}, {}, 0},
        {noUpper, {1, 0, 1}, {}, 0},
        {bent, {-0.2f, 0.1f, -0.3f}, {0, 0, -1}, 1},
    };
    // Nine problems make batches of 4, 4 and 1, so a batch that is not full is tested too.
    constexpr int n = static_cast<int>(std::size(problems));
    for (int from = 0; from < n; from += 4) {
        const int count = std::min(4, n - from);
        TwoBoneTurn together[4];
        // The last batch passes a count of 1, and only the first count results are read back.
        platform::SolveTwoBones(&problems[from], count, together);
        for (int i = 0; i < count; ++i) {
            const platform::TwoBoneProblem& p = problems[from + i];
            const TwoBoneChain alone =
                platform::Turned(p.chain, SolveTwoBone(p.chain, p.goal, p.hint, p.hintWeight));
            const TwoBoneChain out = platform::Turned(p.chain, together[i]);
            // Joint positions are compared, not the turns themselves. A NaN from an awkward chain
            // fails as well, since NaN is not less than anything.
            EXPECT_LT(glm::length(out.mid - alone.mid), 1e-5f) << "problem " << from + i;
            EXPECT_LT(glm::length(out.end - alone.end), 1e-5f) << "problem " << from + i;
        }
    }
}

// ---- the animator's IK pass -------------------------------------------------------------------
// A base layer with the IK pass, and an overlay layer without it.
const char* kIkController = R"({
  "layers": [
    { "name": "Base", "ikPass": true, "states": [ { "name": "Idle" } ] },
    { "name": "Overlay", "states": [ { "name": "Idle" } ] }
  ]
})";

using AnimatorIkTest = AnimatorFixture;

// The bone must exist in the rig: BoneTransform gives null for one it cannot find, and the result
// is used unchecked.
Vec3 WorldOf(Animator& a, platform::HumanBone b) {
    return a.BoneTransform(b)->position();
}

TEST_F(AnimatorIkTest, HandsAndFeetReachTheirGoalsWithTheirWeights) {
    Animator& a = Character(kIkController);
    a.Owner().transform().localPosition = Vec3(3, 0, -2);
    a.Owner().transform().SetLocalEulerAngles(Vec3(0, 40, 0));
    // Read after the character has been moved and turned, so the goals built from it are world
    // positions that already include both.
    const Vec3 shoulder = WorldOf(a, platform::HumanBone::LeftUpperArm);
    const Vec3 handGoal = shoulder + Vec3(0.2f, -0.1f, 0.35f);
    const Vec3 hip = WorldOf(a, platform::HumanBone::RightUpperLeg);
    const Vec3 footGoal = hip + Vec3(0, -0.6f, 0.4f);
    const Quat handTurn = platform::QuatFromEuler(Vec3(10, 20, 30));
    // The callback runs again in each later frame, which keeps the weights from lapsing. It
    // captures the goals by reference, so they must outlive the last frame run here.
    probe->ik = [&](Animator& an, int) {
        an.SetGoalPosition(IkGoal::LeftHand, handGoal);
        an.SetGoalPositionWeight(IkGoal::LeftHand, 1);
        an.SetGoalRotation(IkGoal::LeftHand, handTurn);
        an.SetGoalRotationWeight(IkGoal::LeftHand, 1);
        an.SetHintPosition(IkHint::LeftElbow, shoulder + Vec3(0, -0.3f, -0.5f));
        an.SetHintWeight(IkHint::LeftElbow, 1);
        an.SetGoalPosition(IkGoal::RightFoot, footGoal);
        an.SetGoalPositionWeight(IkGoal::RightFoot, 0.5f);
    };
    const Vec3 footBefore = WorldOf(a, platform::HumanBone::RightFoot);
    Frame();
    EXPECT_LT(glm::length(WorldOf(a, platform::HumanBone::LeftHand) - handGoal), 1e-3f);
    const Quat handNow = a.BoneTransform(platform::HumanBone::LeftHand)->rotation();
    // q and -q are the same rotation, hence the absolute value. 0.9999 allows about 1.6 degrees.
    EXPECT_GT(std::fabs(glm::dot(handNow, handTurn)), 0.9999f) << "the hand takes the goal's rotation";
    EXPECT_LT(glm::length(WorldOf(a, platform::HumanBone::RightFoot) - glm::mix(footBefore, footGoal, 0.5f)),
              1e-3f)
        << "half weight: halfway from the animated foot to the goal";
    // Frames later the pose is the same, not pushed further by the last frame's IK.
    Frames(5);
    EXPECT_LT(glm::length(WorldOf(a, platform::HumanBone::LeftHand) - handGoal), 1e-3f);
    // The untouched limbs stay where the clip put them.
    EXPECT_LT(glm::length(WorldOf(a, platform::HumanBone::RightHand) -
                          a.Owner().transform().TransformPoint(Vec3(0.2f, 1.5f - 0.6f, 0))),
              1e-4f);
}

TEST_F(AnimatorIkTest, GoalsAreReachedOnScaledCharactersAndARotationAloneTurnsOnlyTheHand) {
    struct Case {
        const char* what;
        float objectScale, chestScale;
        bool rotationOnly;  // then at half rotation weight, so the animated rotation counts too
    };
    const Case cases[] = {
        {"unit scale", 1, 1, false},
        {"the whole character scaled", 1.5f, 1, false},
        {"a bone above the arm scaled", 1, 0.5f, false},
        {"rotation goal without a position goal", 1, 1, true},
        {"rotation goal alone on a scaled character", 2, 0.75f, true},
    };
    const Quat handTurn = platform::QuatFromEuler(Vec3(-30, 15, 60));
    for (const Case& c : cases) {
        Animator& a = Character(kIkController);
        a.Owner().transform().localPosition = Vec3(1, 0, 2);
        a.Owner().transform().SetLocalEulerAngles(Vec3(0, -25, 0));
        a.Owner().transform().localScale = Vec3(c.objectScale);
        a.BoneTransform(platform::HumanBone::Chest)->localScale = Vec3(c.chestScale);
        a.Rebind();                                    // bone scales are read when the rig is bound
        // The goal offset grows with the arm, so it stays equally reachable. With the chest at
        // 0.5, s is 0.5 and the offset becomes (0.1, -0.05, 0.175).
        const float s = c.objectScale * c.chestScale;  // the arm's scale in the world
        const Vec3 shoulder = WorldOf(a, platform::HumanBone::LeftUpperArm);
        const Vec3 goal = shoulder + Vec3(0.2f, -0.1f, 0.35f) * s;
        const Vec3 handBefore = WorldOf(a, platform::HumanBone::LeftHand);
        const Quat turnBefore = a.BoneTransform(platform::HumanBone::LeftHand)->rotation();
        const float rotationWeight = c.rotationOnly ? 0.5f : 1.0f;
        // The callback refers to this pass's locals, so it must not be called after the pass has
        // ended.
        probe->ik = [&](Animator& an, int) {
            an.SetGoalPosition(IkGoal::LeftHand, goal);
            // The position is still set when its weight is 0, which shows that the weight decides
            // and not the mere presence of a goal.
            an.SetGoalPositionWeight(IkGoal::LeftHand, c.rotationOnly ? 0.0f : 1.0f);
            an.SetGoalRotation(IkGoal::LeftHand, handTurn);
            an.SetGoalRotationWeight(IkGoal::LeftHand, rotationWeight);
        };
        Frame();
        const Vec3 hand = WorldOf(a, platform::HumanBone::LeftHand);
        if (c.rotationOnly) {
            EXPECT_LT(glm::length(hand - handBefore), 1e-4f) << c.what << ": the hand stays where it was";
        } else {
            EXPECT_LT(glm::length(hand - goal), 1e-3f) << c.what << ": within a millimetre";
        }
        // At half weight the result is halfway along the arc from the animated rotation to the
        // goal, so ignoring either one fails.
        const Quat expected = c.rotationOnly ? glm::slerp(turnBefore, handTurn, rotationWeight) : handTurn;
        const Quat handNow = a.BoneTransform(platform::HumanBone::LeftHand)->rotation();
        EXPECT_GT(std::fabs(glm::dot(handNow, expected)), 0.9999f)
            << c.what << ": the goal's rotation by its weight";
        engine().Destroy(a.Owner());
    }
}

TEST_F(AnimatorIkTest, EveryValueIsRecordedEachFrameAndWeightsLapseWhenNotSetAgain) {
    Animator& a = Character(kIkController);
    bool set = true;
    probe->ik = [&](Animator& an, int) {
        if (!set) return;
        an.SetGoalPosition(IkGoal::RightHand, Vec3(1, 2, 3));
        an.SetGoalPositionWeight(IkGoal::RightHand, 0.25f);
        an.SetGoalRotationWeight(IkGoal::RightHand, 2);  // clamped to 1
        an.SetHintPosition(IkHint::LeftKnee, Vec3(0, 0.5f, 1));
        an.SetHintWeight(IkHint::LeftKnee, 0.75f);
        an.SetLookAtPosition(Vec3(0, 1.6f, 5));
        // The arguments are weight, body, head, eyes and clamp. Their values all differ, so two
        // swapped ones would show up in the checks.
        an.SetLookAtWeight(0.5f, 0.1f, 0.9f, 0.2f, 0.3f);
    };
    Frame();
    // Held as a reference so that the checks after the next frame read that frame's values through
    // it.
    const platform::IkFrame& ik = a.Ik();
    EXPECT_EQ(ik.Goal(IkGoal::RightHand).position, Vec3(1, 2, 3));
    EXPECT_EQ(ik.Goal(IkGoal::RightHand).positionWeight, 0.25f);
    EXPECT_EQ(ik.Goal(IkGoal::RightHand).rotationWeight, 1.0f);
    EXPECT_EQ(ik.Hint(IkHint::LeftKnee).position, Vec3(0, 0.5f, 1));
    EXPECT_EQ(ik.Hint(IkHint::LeftKnee).weight, 0.75f);
    EXPECT_EQ(ik.lookAt.position, Vec3(0, 1.6f, 5));
    EXPECT_EQ(ik.lookAt.weight, 0.5f);
    EXPECT_EQ(ik.lookAt.body, 0.1f);
    EXPECT_EQ(ik.lookAt.head, 0.9f);
    EXPECT_EQ(ik.lookAt.eyes, 0.2f);
    EXPECT_EQ(ik.lookAt.clamp, 0.3f);
    // Only the layer with the IK pass calls OnAnimatorIK, once a frame.
    EXPECT_EQ(probe->Count("ik 0"), 1);
    EXPECT_EQ(probe->Count("ik 1"), 0);
    set = false;
    Frame();
    EXPECT_EQ(ik.Goal(IkGoal::RightHand).positionWeight, 0.0f);
    EXPECT_EQ(ik.Hint(IkHint::LeftKnee).weight, 0.0f);
    EXPECT_EQ(ik.lookAt.weight, 0.0f);
    EXPECT_EQ(probe->Count("ik 0"), 2);
    // A switched-off component is not asked.
    probe->SetEnabled(false);
    Frame();
    EXPECT_EQ(probe->Count("ik 0"), 2);
}

TEST_F(AnimatorIkTest, LookAtTurnsTheHeadTowardTheTargetByItsWeightWithinTheClamp) {
    struct Case {
        const char* what;
        float weight, head, clamp;
        // The figures fit 90 * weight * head, cut off at (1 - clamp) * 180 degrees: clamp 0.75
        // leaves 45, clamp 1 leaves 0, and clamp 0 leaves 180, which does not bind.
        float expectedYaw;  // of the head, toward a target 90 degrees to the right
    };
    const Case cases[] = {
        {"full weight, no clamp", 1, 1, 0, 90},        {"half weight", 0.5f, 1, 0, 45},
        {"head weight halves it too", 1, 0.5f, 0, 45}, {"clamp 0.75 allows 45 degrees", 1, 1, 0.75f, 45},
        {"clamp 1 holds the head", 1, 1, 1, 0},        {"no weight", 0, 1, 0, 0},
    };
    // One character serves each case in turn, so a turn left over from the previous frame would
    // spoil the next case's yaw.
    Animator& a = Character(kIkController);
    for (const Case& c : cases) {
        probe->ik = [&](Animator& an, int) {
            an.SetLookAtPosition(WorldOf(an, platform::HumanBone::Head) + Vec3(5, 0, 0));
            // Body and eyes have weight 0, so the head alone has to make the whole turn.
            an.SetLookAtWeight(c.weight, 0, c.head, 0, c.clamp);
        };
        Frame();
        const Vec3 f = a.BoneTransform(platform::HumanBone::Head)->forward();
        // Yaw is 0 when facing +z and 90 when facing +x, the side the target is on.
        EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), c.expectedYaw, 0.05f) << c.what;
    }
}

}  // namespace
