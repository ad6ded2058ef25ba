#pragma once
#include <string>
#include <vector>

#include "core/Component.h"

namespace platform {
class SceneObject;
}  // namespace platform

namespace game {

struct Difficulty;
class GamePlayManager;

// Anything that plays in a level and owns a screen, a clock or a sequence of its own: the
// mini-games, the forms, the shop, the conversations and cut scenes. The level controller knows
// them only through this: it finds them anywhere under the level's object (and takes those outside
// it that register while enabled), and tells them when the level pauses, resumes, fails or is
// completed, when the HUD's fire button is pressed, and the year's difficulty as the level is built.
//
// The default answers act on `ActivityScreen()`: a pause closes it when it is open and the resume
// reopens only what the pause closed; a failure ends the activity's sequences and closes it for good.
class LevelActivity : public platform::Component {
  public:
    // The screen the activity shows while it runs (null: none).
    virtual platform::SceneObject* ActivityScreen() const { return nullptr; }

    virtual void OnLevelPaused();
    virtual void OnLevelResumed();
    virtual void OnLevelFailed();
    virtual void OnLevelCompleted() {}
    // The HUD's fire button while the level plays; true when this activity took the press.
    virtual bool OnFireButton() { return false; }
    // A payment was refused for too few coins: the shop turns to its get-coins panel.
    virtual void OnPaymentRefused() {}
    // Once, as the level is built from its file.
    virtual void ApplyYearDifficulty(const Difficulty& /*difficulty*/) {}
    // How the analytics name this activity when the player skips it: a cut scene tells where it
    // plays, a conversation its kind. False, and nothing written, for what cannot be skipped.
    virtual bool NameSkip(std::string& /*kind*/, std::string& /*placement*/) const { return false; }

    // Every activity on `root` and its descendants, active or not, in tree order.
    static std::vector<LevelActivity*> Under(const platform::SceneObject& root);
    static bool IsUnder(const platform::SceneObject& object, const platform::SceneObject& root);

    // The level controller this activity plays under: the one running the level it sits in, the
    // one it registered with from outside a level, else the scene's own (null without one).
    GamePlayManager* Level() const;

  protected:
    // The screen was open when the level paused, and the pause closed it.
    bool ClosedByPause() const { return closedByPause_; }

  private:
    friend class GamePlayManager;
    bool closedByPause_ = false;
    GamePlayManager* registeredWith_ = nullptr;
};

}  // namespace game
