/*
 * Opens the design canvas on StartDesigning and ends the level from within DoCount, so completion
 * depends on that call and on no per-frame check.
 */
#include "activities/PosterDesigning.h"

#include "core/SceneObject.h"
#include "mission/GamePlayManager.h"
#include "reflect/Reflection.h"

namespace game {

void PosterDesigning::StartDesigning() {
    isDesigningStarted = true;
    if (designingCanvas) designingCanvas->SetActive(true);
}

void PosterDesigning::DoCount() {
    // Tested before the increment: calls one to ten raise counter from 0 to 10, and the eleventh
    // finds 10 and completes the level without counting further.
    if (counter >= 10) {
        if (GamePlayManager* manager = Level()) {
            manager->DisableObject(designingCanvas);
            manager->GameComplete(1);
        }
        return;
    }
    ++counter;
}

void PosterDesigning::Describe(platform::TypeBuilder<PosterDesigning>& t) {
    t.Field("isDesigningStarted", &PosterDesigning::isDesigningStarted);
    t.Field("counter", &PosterDesigning::counter);
    t.Field("designingCanvas", &PosterDesigning::designingCanvas);
    t.Method<&PosterDesigning::StartDesigning>("StartDesigning");
    t.Method<&PosterDesigning::DoCount>("DoCount");
    t.Method<&PosterDesigning::SetCounter>("Counter");
}

}  // namespace game
