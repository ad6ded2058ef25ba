#pragma once
#include "core/Component.h"
#include "core/Event.h"
#include "core/Math.h"
#include "core/Routine.h"
#include "core/RoutineHandle.h"
#include "mission/LevelActivity.h"
#include "reflect/Authored.h"

namespace platform {
class Animator;
class Camera;
class PointerTrigger;
class SceneObject;
class Transform;
}  // namespace platform

namespace game {

using EventVector3 = platform::Event<platform::Vec3>;

// Turns one UI item into a drag-and-drop piece: pressed and dragged toward its target, it glides
// onto the target once near enough; released away, it glides home. The piece and its target live
// on the screen overlay, where world x and y are reference-canvas pixels (y down): the piece's
// layout follows its transform, so it is drawn where the drag puts it.
class DragNDrop : public LevelActivity {
  public:
    platform::Vec3 initPosition{0.0f};
    platform::Vec3 initScale{1.0f};
    platform::Quat initRotation{1.0f, 0.0f, 0.0f, 0.0f};
    platform::Animator* itemAnimator = nullptr;
    platform::Event<> onTargetTriggerEvent;
    EventVector3 onMouseDownEvent;
    EventVector3 onCompleteEvent;
    bool disableTargetOnStart = false;
    bool resetAfterTriggered = true;
    platform::SceneObject* activityPerformer = nullptr;  // the dragged item
    platform::SceneObject* target = nullptr;
    float scaleSpeed = 1;
    float moveSpeed = 1;
    float rotationSpeed = 1;
    float pickedItemSize = 1.3f;
    float detectDistance = 10;
    float towardTargetMoveSpeed = 1;
    float towardTargetRotationSpeed = 1;
    platform::Camera* mainCamera = nullptr;
    platform::Vec3 dragObjectPosition{0.0f};
    platform::Transform* duringDragParent = nullptr;
    platform::Transform* initParent = nullptr;

    bool targetTriggered() const { return targetTriggered_; }
    bool completed() const { return completed_; }
    bool pressed() const { return pressed_; }
    bool gliding() const { return static_cast<bool>(glide_); }

    // Arms the piece; run at start, and again by a level that wants the piece back in play.
    void initialize();
    void setTriggeringTarget(platform::SceneObject* triggeringTarget) { target = triggeringTarget; }
    void setDuringDragParent(platform::Transform* parent) { duringDragParent = parent; }
    static bool ApproximatelyEqualVector3(const platform::Vec3& a, const platform::Vec3& b, float epsilon);

    // The pointer on the item (its pointer trigger calls these): pressed, moved, released.
    void OnPress(const platform::Vec3& pointer);
    void OnDrag(const platform::Vec3& pointer);
    void OnRelease(const platform::Vec3& pointer);

    // The board the piece lies on: the pause and a failure close it, so it never covers their screens.
    platform::SceneObject* ActivityScreen() const override;

    void Start() override;
    void Update() override;
    static void CheckAuthored(const DragNDrop& piece);
    static void Describe(platform::TypeBuilder<DragNDrop>& t);

    static constexpr float kSettleDistance = 0.05f;
    static constexpr float kGlideDone = 0.01f;

  private:
    platform::Routine Glide(platform::Vec3 position, platform::Quat rotation, platform::Vec3 scale,
                            float move, float turn, float grow);
    void StartGlide(platform::Vec3 position, platform::Quat rotation, platform::Vec3 scale, float move,
                    float turn, float grow);
    void StopGlide();
    void Trigger();
    void Complete();
    void RemovePointerEntries();
    platform::Transform* Item() const;
    // Moves the item and keeps its UI layout where the transform says.
    void PlaceItem(const platform::Vec3& position);
    void ScaleItem(const platform::Vec3& scale);
    void SyncLayout();

    bool targetTriggered_ = false;
    bool completed_ = false;
    bool pressed_ = false;
    platform::RoutineHandle glide_;
    platform::PointerTrigger* trigger_ = nullptr;
    std::uint64_t downEntry_ = 0, dragEntry_ = 0, upEntry_ = 0;
    bool entriesAdded_ = false;
    platform::Vec2 layoutSize_{0.0f};  // the item's authored layout size, at scale 1
};

}  // namespace game
