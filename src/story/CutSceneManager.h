#pragma once
#include <string>

#include "core/Event.h"
#include "core/Routine.h"
#include "mission/LevelActivity.h"
#include "reflect/Authored.h"

namespace platform {
class SceneObject;
}

namespace game {

class DialoguesSystem;

// Frames an authored cut scene (its cameras, characters and animations play while its object is
// on): announces the start, offers the skip button, runs the conversation on the same object if
// it has one, and at the end fades and hands the game back as its type says.
class CutSceneManager : public LevelActivity {
  public:
    enum class CutSceneType { GameStart = 0, LevelStart = 1, LevelComplete = 2, GameOver = 3, Custom = 4 };

    bool userCanSkip = false;
    CutSceneType cutSceneType = CutSceneType::GameStart;
    float cutSceneStartWaitTime = 1;
    float cutSceneEndWaitTime = 1;
    float fadingWaitTime = 1;
    DialoguesSystem* dialoguesSystem = nullptr;
    platform::Event<> OnCutSceneStart;
    platform::Event<> OnSkip;
    platform::Event<> OnEnds;
    // The pair ObjectsToEnableDisable() switches: one on, the other off (either may be left out).
    platform::SceneObject* forEnabling = nullptr;
    platform::SceneObject* forDisabling = nullptr;

    // Starts the ending. An ending asked for while one runs or after one ran (a skip after the
    // conversation closed, or the reverse) is dropped, so the scene hands over once.
    void OnCutSceneEnd();
    // Timed: clears the screen, waits fadingWaitTime, darkens it again.
    void FadingInOut();
    // Switches `forEnabling` on and `forDisabling` off: one scene's set hands over to another's.
    static void ObjectsToEnableDisable(platform::SceneObject* forEnabling,
                                       platform::SceneObject* forDisabling);
    // The same with the authored pair, for events.
    void ObjectsToEnableDisable() { ObjectsToEnableDisable(forEnabling, forDisabling); }
    bool EndingStarted() const { return endingStarted_; }
    // The HUD's skip: starts the ending and raises OnSkip; false, and nothing happens, once the
    // ending has begun.
    bool Skip();
    bool NameSkip(std::string& kind, std::string& placement) const override;

    // A lost level stops the scene where it stands; its ending (and what that hands over to) never comes.
    void OnLevelFailed() override;

    void Start() override;

    static void CheckAuthored(const CutSceneManager& c);
    static void Describe(platform::TypeBuilder<CutSceneManager>& t);

  private:
    platform::Routine StartSequence();
    platform::Routine Ending();
    platform::Routine FadeOutAndIn();
    platform::Routine OfferSkip();

    bool endingStarted_ = false;
};

// The type's authored name, as the skip analytics report it.
const char* CutSceneTypeName(CutSceneManager::CutSceneType type);

}  // namespace game

template <>
inline const platform::EnumNames platform::EnumNamesOf<game::CutSceneManager::CutSceneType> = {
    {"GameStart", 0}, {"LevelStart", 1}, {"LevelComplete", 2}, {"GameOver", 3}, {"Custom", 4}};
