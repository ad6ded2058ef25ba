#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "activities/fightclub/FightClubUIManager.h"
#include "activities/fightclub/KarateKid.h"
#include "activities/fightclub/KarateManager.h"
#include "activities/fightclub/KarateMatchCompleteScript.h"
#include "anim/Animator.h"
#include "core/SceneObject.h"
#include "device/TempFolder.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace fight_test {

using platform::SceneObject;

// What varies between the matches the tests build.
struct MatchOptions {
    int variant = 0;  // the stored level: 0 rounds, 1 survival, anything else as stored
    int opponentModels = 3;
    std::vector<float> difficulties = {-0.001f, -0.002f, -0.003f, -0.004f, -0.005f};
    float defaultDecValue = -0.0002f;
};

// A Fight Club built in code: the match controller, both fighter containers with animated models,
// the contest bar, the grab control, the screens with the complete screen's payout.
class MatchFixture : public testing_support::EngineFixture {
  public:
    MatchFixture();
    void TestBody() override {}  // also made per case inside a table's test
    using EngineFixture::clock;
    using EngineFixture::engine;
    using EngineFixture::Frame;
    using EngineFixture::Frames;
    using EngineFixture::RunSeconds;

    void Build(const MatchOptions& options = {});
    // The intro of the round now starting, up to the grab control.
    void RunIntro();
    // One round decided ('W' the player, 'L' the opponent) and its end played; then, unless the
    // match has ended, the next round's intro.
    void PlayRound(char outcome);
    void PlayRounds(const std::string& outcomes);

    bool Shown(const SceneObject* o) const { return o && o->ActiveInHierarchy(); }
    std::string StateOf(const platform::Animator* a) const {
        return a ? std::string(a->CurrentStateName(0)) : std::string();
    }
    // The progression events sent so far, as "status name".
    std::vector<std::string> ProgressionEvents();

    platform::TempFolder folder{"campus-fight-club"};
    game::KarateManager* match = nullptr;
    game::FightClubUIManager* ui = nullptr;
    game::KarateMatchCompleteScript* complete = nullptr;
    SceneObject* playerContainer = nullptr;
    SceneObject* opponentContainer = nullptr;
    platform::Animator* playerModel = nullptr;
    std::vector<platform::Animator*> opponentModels;
    platform::Slider* bar = nullptr;
    SceneObject* grab = nullptr;
    SceneObject* pause = nullptr;
    SceneObject* completeScreen = nullptr;
    SceneObject* gameOverScreen = nullptr;
    platform::Image* portrait = nullptr;
    platform::Animator* cameraAnimator = nullptr;
    SceneObject* blur = nullptr;
};

}  // namespace fight_test
