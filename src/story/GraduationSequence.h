#pragma once
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Routine.h"

namespace platform {
class SceneObject;
class Text;
class UiLayout;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class GamePlayManager;

// The story's close after the last level of the last year: the graduation cut scene (the caps
// thrown, the cast, a caption for each year) and then the credits rolling up the screen, once per
// installation, then the menu. The cut scene is an authored CutSceneManager object whose end (or
// skip) calls RollCredits; the credits' own skip button and the end of the roll call Finish.
class GraduationSequence : public platform::Component {
  public:
    platform::SceneObject* _CutScene = nullptr;
    platform::SceneObject* _Credits = nullptr;   // the credits screen
    platform::UiLayout* _CreditsRoll = nullptr;  // moved up the screen while the credits show
    platform::Text* _Caption = nullptr;          // the cut scene's caption line
    std::vector<std::string> captions;           // shown in turn, one every captionSeconds
    float captionSeconds = 3;
    float creditsSeconds = 12;  // how long the roll takes before the menu opens by itself
    float creditsSpeed = 80;    // reference pixels a second
    // How far below its authored place (a page that fits the screen) the roll starts, in reference
    // pixels; 0: the page shows at once and then rolls up.
    float creditsFrom = 0;

    // Plays the sequence unless it has been seen before; false (and nothing shown) then, so the
    // caller goes straight to the menu. Marked seen as it starts: leaving during it skips it next time.
    // `level` is the controller whose last level just ended (its screens make way for the ceremony).
    bool Play(GamePlayManager* level);
    // The cut scene is over: the credits come on and roll.
    void RollCredits();
    // The credits are over or skipped: the menu opens (once).
    void Finish();
    bool Playing() const { return playing_; }

    static constexpr const char* kSeenKey = "GraduationSeen";
    static constexpr double kRollStep = 1.0 / 60.0;

    static void Describe(platform::TypeBuilder<GraduationSequence>& t);

  private:
    platform::Routine ShowCaptions();
    platform::Routine Roll();
    platform::Routine EndCreditsAfter(float seconds);

    bool playing_ = false;
    GamePlayManager* level_ = nullptr;  // the controller Play was given; the scene's, as this is
    bool rolling_ = false;
    bool finished_ = false;
};

}  // namespace game
