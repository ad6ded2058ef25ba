// Footsteps from the walk and run clips' events: one a foot's contact, at the step rate of each
// gait, of the ground underfoot.
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "anim/Animator.h"
#include "anim/AnimatorController.h"
#include "audio/AudioSource.h"
#include "characters/Footsteps.h"
#include "characters/GroundSurface.h"
#include "core/SceneObject.h"
#include "game/ComponentTypes.h"
#include "physics/Collider.h"
#include "progress/PrefsHandler.h"
#include "scene/AssetCache.h"

namespace {

using game::GroundSurface;

// The student carries the audio source, the footsteps and the animator on one object. Tests never
// listen for sound: they read the source's count of one-shots and the file it played last.
class FootstepsTest : public testing_support::EngineFixture {
  protected:
    FootstepsTest() {
        frameTime = 1.0 / 60;
        game::RegisterComponentTypes();
        engine().SetContentRoot(CAMPUS_CONTENT_DIR);
        // Footsteps obey this preference, and the last test switches it off, so each test starts
        // by switching it on.
        game::PrefsHandler::SetBool(game::PrefsHandler::soundString, true);
        platform::SceneObject& student = engine().CreateObject("Student");
        source = &student.AddComponent<platform::AudioSource>();
        steps = &student.AddComponent<game::Footsteps>();
        const auto clip = [&](const char* name) {
            platform::AssetRef<platform::AudioClip> ref;
            ref.data =
                engine().assets().Load<platform::AudioClip>(std::string("audio/effects/") + name + ".json");
            return ref;
        };
        // Grass gets two clips so that taking turns can be seen. The other grounds get one each,
        // so the file expected there does not depend on how many steps came before.
        steps->grassSteps = {clip("step_grass_1"), clip("step_grass_2")};
        steps->pavingSteps = {clip("step_paving_1")};
        steps->indoorSteps = {clip("step_indoor_1")};
        animator = &student.AddComponent<platform::Animator>();
        animator->SetController(
            engine().assets().Load<platform::AnimatorController>("animators/player.json"));
    }
    // Steps heard over `seconds` at a ground speed of `speed`, after a second to settle in.
    int StepsAt(float speed, double seconds) {
        animator->SetFloat("Speed", speed);
        RunSeconds(1);
        // The count only grows, so the steps in the window are the difference between two
        // readings. Reading it after the settling second leaves out steps played while the gait
        // was still changing.
        const auto before = source->oneShots();
        RunSeconds(seconds);
        return static_cast<int>(source->oneShots() - before);
    }

    platform::AudioSource* source = nullptr;
    game::Footsteps* steps = nullptr;
    platform::Animator* animator = nullptr;
};

TEST_F(FootstepsTest, TheWalkAndRunClipsPlayAStepAtEachFootsContact) {
    const struct {
        const char* gait;
        float speed;
        double stepsPerSecond;  // two a cycle: a walk's cycle is 1 s, a run's 0.64 s
    } cases[] = {{"standing", 0, 0}, {"walking", 1.5f, 2.0}, {"running", 4, 2 / 0.64}};
    // Over 8 s, walking should give 2.0 * 8 = 16 steps and running 3.125 * 8 = 25. The tolerance
    // of one allows for a contact falling just inside or outside the window.
    for (const auto& c : cases) {
        const int heard = StepsAt(c.speed, 8);
        EXPECT_NEAR(heard, c.stepsPerSecond * 8, 1.0) << c.gait;
    }
}

TEST_F(FootstepsTest, TheGroundUnderfootChoosesTheStepsAndTheyTakeTurns) {
    platform::SceneObject& lawn = engine().CreateObject("Lawn");
    // The box is 0.2 thick and centred at y = -0.1, which puts its top at y = 0.
    lawn.AddComponent<platform::BoxCollider>().size = {20, 0.2f, 20};
    lawn.transform().SetPosition({0, -0.1f, 0});
    GroundSurface& surface = lawn.AddComponent<GroundSurface>();
    const struct {
        bool ground;
        GroundSurface::Kind kind;
        const char* step;
    } cases[] = {
        {true, GroundSurface::Kind::Grass, "audio/effects/step_grass_1.wav"},
        {true, GroundSurface::Kind::Indoor, "audio/effects/step_indoor_1.wav"},
        {true, GroundSurface::Kind::Paving, "audio/effects/step_paving_1.wav"},
        {false, GroundSurface::Kind::Grass, "audio/effects/step_paving_1.wav"}};  // none: the default
    // The last case leaves the kind at Grass but switches the lawn off, so paving there shows the
    // default was used rather than the inactive object's surface. The frame between the change and
    // the step lets the new ground take effect first.
    for (const auto& c : cases) {
        lawn.SetActive(c.ground);
        surface.surface = c.kind;
        Frame();
        steps->FootStep();
        EXPECT_EQ(source->lastOneShotFile(), c.step)
            << static_cast<int>(c.kind) << (c.ground ? "" : " with no ground");
    }
    lawn.SetActive(true);
    surface.surface = GroundSurface::Kind::Grass;
    Frame();
    steps->FootStep();
    // Only two steps in a row are compared, because the table above has already played a grass
    // step and the turn need not start at the first clip.
    const std::string first = source->lastOneShotFile();
    steps->FootStep();
    EXPECT_NE(source->lastOneShotFile(), first) << "the next step is the other one";

    game::PrefsHandler::SetBool(game::PrefsHandler::soundString, false);
    // The count is compared here because the last file's name would stay the same whether or not a
    // step was silenced.
    const auto heard = source->oneShots();
    steps->FootStep();
    EXPECT_EQ(source->oneShots(), heard) << "with Sound off no step plays";
}

}  // namespace
