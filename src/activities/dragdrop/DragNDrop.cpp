/*
 * Runs a drag-and-drop piece from pick-up to placement. Start reads the authored layout and calls
 * initialize, which records the home pose and listens to the item's pointer trigger. Presses and
 * drags then move the item, while Update compares its position with the target's: near enough,
 * Trigger cuts off the pointer and glides the item to the target, and Complete follows on arrival.
 * A release before that glides it home. Both glides share glide_, so one replaces the other, and
 * moves and scalings go through PlaceItem and ScaleItem to keep the layout in step.
 */
#include "activities/dragdrop/DragNDrop.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "anim/Animator.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/Wait.h"
#include "reflect/Reflection.h"
#include "render/Camera.h"
#include "ui/PointerTrigger.h"
#include "ui/UiLayout.h"

namespace game {
namespace {

// Goes at most step along the straight line and returns the goal itself once it is within reach,
// so it cannot overshoot: from 0 to 10 in steps of 4 it gives 4, 8 and 10.
platform::Vec3 MoveTowards(const platform::Vec3& from, const platform::Vec3& to, float step) {
    const platform::Vec3 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length <= step || length == 0) return to;
    return from + d * (step / length);
}

void SetAnimator(platform::Animator* animator, bool on) {
    if (animator) animator->SetEnabled(on);
}

// On the overlay an element's layout position is its place: the transform starts there.
void TakeLayoutPosition(platform::SceneObject* object) {
    if (!object) return;
    if (const auto* layout = object->GetComponent<platform::UiLayout>()) {
        const platform::Vec3 p = object->transform().localPosition;
        // The layout has no depth, so the transform keeps its own z.
        object->transform().localPosition = platform::Vec3(layout->position.x, layout->position.y, p.z);
    }
}

}  // namespace

bool DragNDrop::ApproximatelyEqualVector3(const platform::Vec3& a, const platform::Vec3& b, float epsilon) {
    // Squared, so a distance of exactly epsilon counts whatever the square root rounds to.
    const platform::Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z <= epsilon * epsilon;
}

platform::Transform* DragNDrop::Item() const {
    return activityPerformer ? &activityPerformer->transform() : nullptr;
}

platform::SceneObject* DragNDrop::ActivityScreen() const {
    // Where the piece lies at rest; while it is dragged it hangs under another parent.
    if (initParent) return &initParent->Owner();
    return activityPerformer ? activityPerformer->Parent() : nullptr;
}

void DragNDrop::Start() {
    itemAnimator = activityPerformer ? activityPerformer->GetComponent<platform::Animator>() : nullptr;
    if (!mainCamera) {
        for (const auto& root : engine().Roots()) {
            if (auto* camera = root->GetComponentInChildren<platform::Camera>()) {
                mainCamera = camera;
                break;
            }
        }
    }
    // initialize switches the animator back on after it has stored the home pose.
    SetAnimator(itemAnimator, false);
    // Both positions must be taken before initialize runs, as it records the item's place as home.
    TakeLayoutPosition(activityPerformer);
    TakeLayoutPosition(target);
    if (activityPerformer) {
        // Read once here and not in initialize: SyncLayout overwrites layout->size with the scaled
        // size, and reading that back when the piece is armed again would apply the scale twice.
        if (const auto* layout = activityPerformer->GetComponent<platform::UiLayout>())
            layoutSize_ = layout->size;
    }
    if (disableTargetOnStart && target) target->SetActive(false);
    initialize();
}

void DragNDrop::initialize() {
    platform::Transform* item = Item();
    if (!item) return;
    // Home is wherever the item stands at this call, parent included, so arming the piece again
    // takes the pose of that moment and not the authored one.
    initPosition = item->position();
    initScale = item->localScale;
    initRotation = item->rotation();
    initParent = item->Parent();
    targetTriggered_ = false;
    completed_ = false;
    pressed_ = false;
    SetAnimator(itemAnimator, true);

    // Without this, a second call would leave the earlier listeners in place and each press would
    // be handled twice.
    RemovePointerEntries();
    trigger_ = activityPerformer->GetComponent<platform::PointerTrigger>();
    if (!trigger_) trigger_ = &activityPerformer->AddComponent<platform::PointerTrigger>();
    dragEntry_ = trigger_->onDrag.AddListener([this](platform::Vec3 p) { OnDrag(p); });
    downEntry_ = trigger_->onPointerDown.AddListener([this](platform::Vec3 p) { OnPress(p); });
    upEntry_ = trigger_->onPointerUp.AddListener([this](platform::Vec3 p) { OnRelease(p); });
    entriesAdded_ = true;
}

void DragNDrop::RemovePointerEntries() {
    if (!entriesAdded_ || !trigger_) return;
    trigger_->onDrag.RemoveListener(dragEntry_);
    trigger_->onPointerDown.RemoveListener(downEntry_);
    trigger_->onPointerUp.RemoveListener(upEntry_);
    entriesAdded_ = false;
}

void DragNDrop::OnPress(const platform::Vec3& pointer) {
    SetAnimator(itemAnimator, false);
    // A glide home may still be running when the item is caught again; left alive, it would pull
    // against the pointer.
    StopGlide();
    pressed_ = true;
    // The overlay's world point is the pointer's place on the canvas, at screen depth 0.
    onMouseDownEvent.Invoke(platform::Vec3(pointer.x, pointer.y, 0));
    // The picked size replaces the item's scale and does not multiply it: an item resting at scale
    // 2 goes to 1.3 with the default.
    ScaleItem(platform::Vec3(pickedItemSize));
    if (duringDragParent && activityPerformer)
        activityPerformer->transform().SetParent(duringDragParent, true);
    if (target) target->SetActive(true);
}

void DragNDrop::OnDrag(const platform::Vec3& pointer) {
    if (targetTriggered_) return;
    // The item keeps its home depth while dragged, and the target test measures in three
    // dimensions. With a detectDistance of 10, a target 6 away in z leaves 8 for x and y.
    dragObjectPosition = platform::Vec3(pointer.x, pointer.y, initPosition.z);
    PlaceItem(dragObjectPosition);
}

void DragNDrop::OnRelease(const platform::Vec3& /*pointer*/) {
    SetAnimator(itemAnimator, true);
    pressed_ = false;
    if (target) target->SetActive(false);
    // The item returns to its home parent before the glide starts, because initScale is a local
    // scale taken under that parent.
    if (duringDragParent && activityPerformer) activityPerformer->transform().SetParent(initParent, true);
    // With resetAfterTriggered off, the item stays where it was dropped, at its picked size.
    if (targetTriggered_ || !resetAfterTriggered) return;
    StartGlide(initPosition, initRotation, initScale, moveSpeed, rotationSpeed, scaleSpeed);
}

void DragNDrop::Update() {
    platform::Transform* item = Item();
    // setTriggeringTarget can replace the target at run time, with null too, so it is tested on
    // each frame.
    if (!item || !target) return;
    const platform::Vec3 goal = target->transform().position();
    // A press is required, so an item gliding home past the target does not trigger. At a
    // detectDistance of 10, an offset of (6, 8, 0) gives 36 + 64 = 100 and just counts.
    if (!targetTriggered_ && pressed_ && ApproximatelyEqualVector3(item->position(), goal, detectDistance)) {
        onTargetTriggerEvent.Invoke();
        onTargetTriggerEvent.RemoveAllListeners();  // it fires once
        Trigger();
    }
    // Position alone decides, so turning and scaling may still be going on when the piece
    // completes. Glide waits a frame after each move before it can end, which lets Update see the
    // arrival while glide_ is still set.
    if (!completed_ && glide_ && ApproximatelyEqualVector3(item->position(), goal, kSettleDistance))
        Complete();
}

void DragNDrop::Trigger() {
    SetAnimator(itemAnimator, false);
    // From here this flag, and not pressed_, keeps Update from triggering again, since the release
    // that would clear pressed_ is no longer heard.
    targetTriggered_ = true;
    // No more pointer input: the release of this press is not heard, so the target stays shown.
    RemovePointerEntries();
    const platform::Transform& goal = target->transform();
    // The item is still under duringDragParent if one is set, so the target's local scale is
    // applied under that parent.
    StartGlide(goal.position(), goal.rotation(), goal.localScale, towardTargetMoveSpeed,
               towardTargetRotationSpeed, scaleSpeed);
}

void DragNDrop::Complete() {
    completed_ = true;
    // Listeners get a point one unit lower in z than the target: (300, 200, 5) is passed as (300,
    // 200, 4).
    onCompleteEvent.Invoke(target->transform().position() - platform::Vec3(0, 0, 1));
    onCompleteEvent.RemoveAllListeners();
    onMouseDownEvent.RemoveAllListeners();
    SetAnimator(itemAnimator, false);
}

void DragNDrop::StartGlide(platform::Vec3 position, platform::Quat rotation, platform::Vec3 scale, float move,
                           float turn, float grow) {
    // Two glides at once would move the item toward different goals in the same frame.
    StopGlide();
    glide_ = StartRoutine(Glide(position, rotation, scale, move, turn, grow));
}

void DragNDrop::StopGlide() {
    if (glide_) StopRoutine(glide_);
    glide_ = {};
}

// The goal is copied in when the glide starts, so a target that moves later is not followed. The
// copies are also needed because the routine outlives the temporaries its caller passes.
platform::Routine DragNDrop::Glide(platform::Vec3 position, platform::Quat rotation, platform::Vec3 scale,
                                   float move, float turn, float grow) {
    // The three angles are moved as one vector, so turn limits them together: from (0, 0, 0) to
    // (30, 40, 0) is a distance of 50 and takes one second at a turn of 50.
    const platform::Vec3 goalAngles = platform::EulerFromQuat(rotation);
    // The item is looked up anew after each wait. The loop ends when position, angles and scale
    // have all arrived, so a part with speed 0 that is not yet there keeps it running until
    // StopGlide.
    while (platform::Transform* item = Item()) {
        const platform::Vec3 angles = item->eulerAngles();
        if (ApproximatelyEqualVector3(item->position(), position, kGlideDone) &&
            ApproximatelyEqualVector3(angles, goalAngles, kGlideDone) &&
            ApproximatelyEqualVector3(item->localScale, scale, kGlideDone)) {
            break;
        }
        const float dt = engine().clock().deltaTime;
        PlaceItem(MoveTowards(item->position(), position, move * dt));
        ScaleItem(MoveTowards(item->localScale, scale, grow * dt));
        // Each angle moves on its own, in degrees, without taking the shorter way round.
        item->SetEulerAngles(MoveTowards(angles, goalAngles, turn * dt));
        co_await platform::NextFrame();
    }
    // Clearing the handle makes gliding() false and keeps StopGlide from stopping a routine that
    // has already ended.
    glide_ = {};
}

void DragNDrop::PlaceItem(const platform::Vec3& position) {
    if (platform::Transform* item = Item()) item->SetPosition(position);
    SyncLayout();
}

void DragNDrop::ScaleItem(const platform::Vec3& scale) {
    if (platform::Transform* item = Item()) item->localScale = scale;
    SyncLayout();
}

void DragNDrop::SyncLayout() {
    platform::Transform* item = Item();
    auto* layout = activityPerformer ? activityPerformer->GetComponent<platform::UiLayout>() : nullptr;
    if (!item || !layout) return;
    const platform::Vec3 p = item->localPosition;
    const platform::Vec3 s = item->localScale;
    layout->position = platform::Vec2(p.x, p.y);
    // Worked out from the authored size each time, so repeated calls do not compound: 120 by 80 at
    // scale 1.3 gives 156 by 104.
    layout->size = platform::Vec2(layoutSize_.x * s.x, layoutSize_.y * s.y);
}

void DragNDrop::CheckAuthored(const DragNDrop& piece) {
    if (!piece.activityPerformer)
        throw std::runtime_error("a piece needs the item it drags (\"activityPerformer\")");
    // Without a target the piece could never be placed, and its level would not end.
    if (!piece.target) throw std::runtime_error("a piece needs a drop \"target\"");
}

void DragNDrop::Describe(platform::TypeBuilder<DragNDrop>& t) {
    using D = DragNDrop;
    using platform::FieldBound;
    // initialize overwrites this, initScale and initParent with the item's own pose and parent,
    // and Start replaces itemAnimator, so values read into them do not last.
    t.Field("initPosition", &D::initPosition);
    t.Field("initScale", &D::initScale);
    t.Field("itemAnimator", &D::itemAnimator);
    t.Field("onTargetTriggerEvent", &D::onTargetTriggerEvent);
    t.Field("onMouseDownEvent", &D::onMouseDownEvent);
    t.Field("onCompleteEvent", &D::onCompleteEvent);
    t.Field("disableTargetOnStart", &D::disableTargetOnStart);
    t.Field("resetAfterTriggered", &D::resetAfterTriggered);
    t.Field("activityPerformer", &D::activityPerformer);
    t.Field("target", &D::target);
    t.Field("scaleSpeed", &D::scaleSpeed, FieldBound::NotNegative);
    t.Field("moveSpeed", &D::moveSpeed, FieldBound::NotNegative);
    t.Field("rotationSpeed", &D::rotationSpeed, FieldBound::NotNegative);
    // Zero is excluded here, unlike for the speeds: it would shrink the held item and its layout
    // to nothing.
    t.Field("pickedItemSize", &D::pickedItemSize, FieldBound::Positive);
    t.Field("detectDistance", &D::detectDistance, FieldBound::NotNegative);
    t.Field("towardTargetMoveSpeed", &D::towardTargetMoveSpeed, FieldBound::NotNegative);
    t.Field("towardTargetRotationSpeed", &D::towardTargetRotationSpeed, FieldBound::NotNegative);
    t.Field("mainCamera", &D::mainCamera);
    t.Field("dragObjectPosition", &D::dragObjectPosition);
    t.Field("duringDragParent", &D::duringDragParent);
    t.Field("initParent", &D::initParent);
    t.Method<&D::initialize>("initialize");
    t.Method<&D::setTriggeringTarget>("setTriggeringTarget");
    t.Method<&D::setDuringDragParent>("setDuringDragParent");
}

}  // namespace game
