#pragma once
// The humanoid bones of a rig and the IK values an animator is given each frame.
#include <string>

#include "core/Math.h"
#include "reflect/Authored.h"

namespace platform {

enum class HumanBone {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
};
inline constexpr int kHumanBoneCount = 17;

// Which child of the rig plays each humanoid bone, by name (found anywhere under the animator's
// object). A name no child has leaves the bone out; a limb needs all three of its bones for IK.
struct HumanRig {
    std::string hips = "Hips";
    std::string spine = "Torso";
    std::string chest = "Chest";
    std::string neck = "Neck";
    std::string head = "Head";
    std::string leftUpperArm = "UpperArmL";
    std::string leftLowerArm = "LowerArmL";
    std::string leftHand = "HandL";
    std::string rightUpperArm = "UpperArmR";
    std::string rightLowerArm = "LowerArmR";
    std::string rightHand = "HandR";
    std::string leftUpperLeg = "UpperLegL";
    std::string leftLowerLeg = "LowerLegL";
    std::string leftFoot = "FootL";
    std::string rightUpperLeg = "UpperLegR";
    std::string rightLowerLeg = "LowerLegR";
    std::string rightFoot = "FootR";

    const std::string& NameOf(HumanBone bone) const;
    static void Describe(TypeBuilder<HumanRig>& t);
};

enum class IkGoal { LeftHand, RightHand, LeftFoot, RightFoot };
enum class IkHint { LeftElbow, RightElbow, LeftKnee, RightKnee };

struct IkGoalValues {
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    float positionWeight = 0;
    float rotationWeight = 0;
};

struct IkHintValues {
    Vec3 position{0.0f};
    float weight = 0;
};

struct IkLookAtValues {
    Vec3 position{0.0f};
    float weight = 0;
    float body = 0;
    float head = 1;
    float eyes = 0;
    float clamp = 0.5f;  // 0: the head turns as far as it must; 1: not at all
};

// Every IK value of one frame, as the components set them during OnAnimatorIK.
struct IkFrame {
    IkGoalValues goals[4];
    IkHintValues hints[4];
    IkLookAtValues lookAt;
    const IkGoalValues& Goal(IkGoal g) const { return goals[static_cast<int>(g)]; }
    const IkHintValues& Hint(IkHint h) const { return hints[static_cast<int>(h)]; }
};

}  // namespace platform
