/*
 * Once a frame this takes the live camera with the highest priority, walks the goal tree for the
 * live goal nearest to it, and lets PointToGoal decide whether the arrow shows and where. The
 * answer goes to the arrow's layout, sprite and active flag. A frame with no camera, no goal, or
 * the goal already in view ends in Hide, so an arrow from an earlier frame does not linger.
 */
#include "screens/GoalArrow.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "core/SceneObject.h"
#include "reflect/Reflection.h"
#include "render/Camera.h"
#include "render/CameraView.h"
#include "screens/GoalPointer.h"
#include "screens/StepGoal.h"
#include "ui/Image.h"
#include "ui/UiLayout.h"

namespace game {

namespace {

// The live goal nearest to `from` under `o`, or nullptr.
void NearestGoal(const platform::SceneObject& o, const platform::Vec3& from, const StepGoal*& best,
                 float& bestDistance) {
    // An inactive object ends the walk for its whole subtree, so goals below it do not count.
    if (!o.ActiveInHierarchy()) return;
    if (const auto* goal = o.GetComponent<StepGoal>(); goal && goal->IsLive()) {
        const platform::Vec3 d = o.transform().position() - from;
        // The squared distance orders goals as the true one does and spares a square root: an
        // offset of (0, 3, 4) gives 25.
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        if (distance < bestDistance) {
            best = goal;
            bestDistance = distance;
        }
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i) NearestGoal(o.Child(i), from, best, bestDistance);
}

}  // namespace

void GoalArrow::Hide() {
    if (arrow && arrow->activeSelf()) arrow->SetActive(false);
}

void GoalArrow::LateUpdate() {
    const platform::Camera* view = nullptr;
    // The comparison is strict, so of two live cameras with equal priority the one earlier in the
    // list stays.
    for (const platform::Camera* c : cameras)
        if (c && c->IsLive() && (!view || c->priority > view->priority)) view = c;
    if (!view || !goals || !arrow) return Hide();
    const platform::Vec3 eye = view->transform().position();
    const StepGoal* goal = nullptr;
    float distance = std::numeric_limits<float>::max();
    NearestGoal(*goals, eye, goal, distance);
    if (!goal) return Hide();
    constexpr float kWidth = platform::UiCanvas::kReferenceWidth;
    constexpr float kHeight = platform::UiCanvas::kReferenceHeight;
    const glm::mat4 viewProjection =
        platform::ProjectionOf(*view, kWidth / kHeight) * platform::ViewOf(*view);
    const GoalPointer p = PointToGoal(viewProjection, goal->transform().position(),
                                      {kWidth / 2 - margin, kHeight / 2 - margin});
    if (!p.shown) return Hide();
    if (auto* layout = arrow->GetComponent<platform::UiLayout>()) layout->position = p.offset;
    // Octant gives 0 to 7, so the size test keeps the index in range; 100 degrees rounds to step 2
    // (up), and -90 becomes -2 and wraps to 6 (down).
    if (auto* image = arrow->GetComponent<platform::Image>(); image && sprites.size() == 8)
        image->sprite = sprites[static_cast<std::size_t>(p.Octant())];
    // Switched on last, so the arrow does not appear at its old place or with its old picture.
    if (!arrow->activeSelf()) arrow->SetActive(true);
}

void GoalArrow::CheckAuthored(const GoalArrow& a) {
    // An empty list passes: LateUpdate then moves the arrow but leaves its picture alone.
    if (!a.sprites.empty() && a.sprites.size() != 8)
        throw std::runtime_error("sprites must hold eight pictures (one a direction), not " +
                                 std::to_string(a.sprites.size()));
}

void GoalArrow::Describe(platform::TypeBuilder<GoalArrow>& t) {
    using C = GoalArrow;
    t.Field("cameras", &C::cameras);
    t.Field("goals", &C::goals);
    t.Field("arrow", &C::arrow);
    t.Field("sprites", &C::sprites);
    t.Field("margin", &C::margin);
}

}  // namespace game
