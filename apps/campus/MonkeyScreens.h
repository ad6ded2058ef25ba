#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/UiPointer.h"

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace campus {

// What the monkey reads off the screen as a finger would find it: the modal screens shown, the
// buttons a tap at their centre would reach, and the screens that open and close.
class MonkeyScreens {
  public:
    // The modal screen shown on top (pause, fail, completion, hint, loading, the Fight Club's) and
    // the buttons on it a tap reaches, as the engine's UI bands have it.
    static platform::ModalScreen TopModal(platform::Engine& engine);

    // The hint screen when it shows (a modal screen the player reads and closes), else null.
    static platform::SceneObject* HintShown(const platform::Engine& engine);
    // A pause screen shows.
    static bool PauseShown(const platform::Engine& engine);
    // `object` belongs to a level or an activity, not to the HUD or the Fight Club's screens.
    static bool OfLevel(const platform::Engine& engine, const platform::SceneObject& object);
    // A button always on the HUD that does not move the play on: pausing, the hint, food for a video.
    static bool Helper(const platform::SceneObject& button);
    // The fail screen shows.
    static bool FailScreenShown(const platform::Engine& engine);
    // A loading screen shows: the level is being left for another scene (or itself again).
    static bool Leaving(const platform::Engine& engine);
    // The live controls under `root` (every root when null), in tree order: interactable buttons,
    // hold-to-act controls, text fields and sliders.
    static std::vector<platform::SceneObject*> ShownControls(platform::Engine& engine,
                                                             const platform::SceneObject* root = nullptr);
    // Those of them that a pointer pressed at their centre would reach.
    static std::vector<platform::SceneObject*> ReachableControls(platform::Engine& engine,
                                                                 const platform::SceneObject* root = nullptr);
    // The control `control` is live and answers a tap at its centre.
    static bool Reachable(platform::Engine& engine, const platform::SceneObject& button);
    // A pointer pressed at the centre of `object` reaches it (it answers the pointer itself).
    static bool Answers(platform::Engine& engine, const platform::SceneObject& object);
    // What a tap at the centre of `object` lands on, for messages ("nothing" when no element).
    static std::string CoveredBy(platform::Engine& engine, const platform::SceneObject& object);
    // The first live object of that name, in tree order; null when none.
    static platform::SceneObject* FindNamed(platform::Engine& engine, std::string_view name,
                                            const platform::SceneObject* root = nullptr);
    // A tap at the centre of `object` (pointer down and up), as the window's mouse does it.
    static void Tap(platform::Engine& engine, const platform::SceneObject& object);

    // After each frame: true when a screen opened or closed since the last call. A screen is a UI
    // panel: an element with a picture and elements under it, or a top UI element of its tree.
    bool Changed(platform::Engine& engine);
    // The screens shown after the last call, in tree order.
    const std::vector<const platform::SceneObject*>& shown() const { return screens_; }
    // The screen that changed last, for messages ("opened Levels/.../CompletePopUp").
    const std::string& lastChange() const { return lastChange_; }

  private:
    std::vector<const platform::SceneObject*> screens_;  // shown at the last change, in tree order
    std::uint64_t collectedAt_ = ~std::uint64_t{0};      // the engine's live count when screens_ was built
    std::string lastChange_;
};

}  // namespace campus
