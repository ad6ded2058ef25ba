#pragma once
#include "core/Component.h"

namespace game {

// An activity that sits on a level object and owns a screen (a form, a login, a poster, ...). The
// level closes its screen when the level is lost or paused and opens it again on resume; each
// activity says which of its screens that is and whether it has started.
class LevelActivity : public platform::Component {
  public:
    virtual void OnLevelFailed() {}
    virtual void OnLevelPaused() {}
    virtual void OnLevelResumed() {}

    // Calls `hook` on every activity of the level object `level` (none when it is null).
    template <class Hook>
    static void ForEach(platform::SceneObject* level, Hook hook);
};

}  // namespace game

#include "core/SceneObject.h"

template <class Hook>
void game::LevelActivity::ForEach(platform::SceneObject* level, Hook hook) {
    if (!level) return;
    for (LevelActivity* activity : level->GetComponents<LevelActivity>()) hook(*activity);
}
