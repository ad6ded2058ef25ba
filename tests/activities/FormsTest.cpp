// The screen activities of a level: typing an assignment, the financial-aid form, the interview's
// login and the poster, played on the gameplay scene as a level's steps start them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LevelSceneBuilder.h"
#include "activities/Assignment.h"
#include "activities/FinancialAidFormFilling.h"
#include "activities/Interview.h"
#include "activities/PosterDesigning.h"
#include "audio/AudioSource.h"
#include "audio/SoundCues.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelBasedParams.h"
#include "progress/PrefsHandler.h"
#include "screens/GamePlayUIManager.h"
#include "ui/Button.h"
#include "ui/InputField.h"
#include "ui/Text.h"

namespace {

using platform::SceneObject;

// GoogleTest builds a new fixture for each test, so each starts with its own level, already run to
// the start of the game. The activities are added to that running level and wired by hand, in
// place of a scene file.
class FormsTest : public testing_support::LevelSceneFixture {
  protected:
    FormsTest() {
        Build();
        RunToGameStart();
        level = &scene.Level(0, 0).Owner();
    }

    // A screen of the level, switched off until its activity starts.
    SceneObject& Screen(const std::string& name) {
        SceneObject& s = level->CreateChild(name);
        s.SetActive(false);
        return s;
    }
    // A message box whose first child carries the text.
    SceneObject& Notice(SceneObject& parent) {
        // The Text has to be the first child, since NoticeText looks it up by position. The box
        // starts switched off, so finding it active later shows that the activity opened it.
        SceneObject& box = parent.CreateChild("Notice");
        box.CreateChild("Text").AddComponent<platform::Text>();
        box.SetActive(false);
        return box;
    }
    // Expects a box built like the one from Notice; neither the child nor its Text is checked for
    // null.
    static std::string NoticeText(const SceneObject& box) {
        return box.Child(0).GetComponent<platform::Text>()->text;
    }
    // Completion is read from the log, not from a screen, so it can be checked after the
    // activity's canvas has closed.
    bool Completed() const { return LogHas("GameComplete"); }

    // The end panel and the typed text are children of the canvas, so they disappear with it. The
    // panel starts off because tests use its activation as the sign that the typing is finished.
    game::Assignment& MakeAssignment(const std::string& text) {
        auto& a = level->AddComponent<game::Assignment>();
        a.assignmentCanvas = &Screen("AssignmentCanvas");
        a.endPanel = &a.assignmentCanvas->CreateChild("EndPanel");
        a.endPanel->SetActive(false);
        a.assignmentText = &a.assignmentCanvas->CreateChild("Typed").AddComponent<platform::Text>();
        a.assignmentString = text;
        return a;
    }

    // Not owned: it points at the object of the scene's first level, and the constructor sets it
    // after the scene is built.
    SceneObject* level = nullptr;
};

TEST_F(FormsTest, HoldingTheTypeControlTypesAllButTheLastCharacterThenHandsTheWorkIn) {
    // Two Chinese characters of three bytes each plus three letters: 9 bytes but 5 characters, so
    // a count by bytes would show up below.
    auto& a = MakeAssignment("作业abc");
    a.StartAssignment();
    EXPECT_TRUE(a.assignmentCanvas->activeSelf());
    EXPECT_EQ(a.stringLength, 5) << "characters, not bytes";
    a.TextFilling(true);
    ASSERT_TRUE(RunUntil([&] { return a.endPanel->activeSelf(); }, 5));
    EXPECT_EQ(a.assignmentText->text, "作业ab") << "the last character is never typed";
    // The control was not released, so the activity itself has to clear the flag when it reaches
    // the end.
    EXPECT_FALSE(a.textFillingFlag);
    // The two waits fall on either side of the 2 s between the end panel and the hand-in: at 1.9 s
    // the canvas is still open, at 2.1 s it is closed and the level complete.
    RunSeconds(1.9);
    EXPECT_TRUE(a.assignmentCanvas->activeSelf());
    EXPECT_FALSE(Completed());
    RunSeconds(0.2);
    EXPECT_FALSE(a.assignmentCanvas->activeSelf());
    EXPECT_TRUE(Completed());
}

// A key is heard for each character typed, the three keys' sounds in turn.
TEST_F(FormsTest, EachCharacterTypedIsHeardAsAKey) {
    // Five characters, of which the last is not typed, give four key sounds. With three cues in
    // turn the order is key1, key2, key3, key1.
    auto& a = MakeAssignment("一二三四五");
    auto& sound = level->AddComponent<platform::AudioSource>();
    auto& keys = level->AddComponent<platform::SoundCues>();
    keys.source = &sound;
    for (int k = 1; k <= 3; ++k) {
        const std::string name = "key" + std::to_string(k);
        platform::AssetRef<platform::AudioClip> ref;
        // The clip is made in memory with its own file name, which lets the test tell from
        // lastOneShotFile which cue was played last.
        ref.data = std::make_shared<platform::AudioClip>(platform::AudioClip{name, 0.06f, {name + ".wav"}});
        keys.cues.push_back({name, ref});
    }
    a.StartAssignment();
    a.TextFilling(true);
    ASSERT_TRUE(RunUntil([&] { return a.endPanel->activeSelf(); }, 5));
    EXPECT_EQ(sound.oneShots(), 4u) << "one for each of the four characters typed";
    EXPECT_EQ(sound.lastOneShotFile(), "key1.wav") << "the fourth: round to the first key again";
}

TEST_F(FormsTest, AnAssignmentOfOneCharacterCompletesAtTheFirstPressWithNothingTyped) {
    auto& a = MakeAssignment("x");
    a.StartAssignment();
    a.TextFilling(true);
    // No frame runs after the press, so the panel has to open within the TextFilling call. All but
    // the last of one character is nothing, hence the empty text.
    EXPECT_TRUE(a.endPanel->activeSelf());
    EXPECT_EQ(a.assignmentText->text, "");
    RunSeconds(2.1);
    EXPECT_TRUE(Completed());
}

TEST_F(FormsTest, ReleasingStopsTheTypingAndPressingAgainGoesOnAtTheNextCharacter) {
    auto& a = MakeAssignment("一二三四五六");
    a.StartAssignment();
    a.TextFilling(true);
    RunSeconds(0.15);  // about one character every 0.1 s plus a frame
    a.TextFilling(false);
    RunSeconds(0.3);  // a step already waiting still types its character
    // Sampled after the 0.3 s wait, so that the step pending at the release has already added its
    // character and the next second shows whether typing really stopped.
    const std::string typed = a.assignmentText->text;
    ASSERT_FALSE(typed.empty());
    RunSeconds(1);
    EXPECT_EQ(a.assignmentText->text, typed) << "nothing is typed while the control is up";
    // Pressed and released with no frame between them: the press alone must start one step, and
    // the release must keep a second from following.
    a.TextFilling(true);
    a.TextFilling(false);
    RunSeconds(0.5);
    // Each character of this text takes three bytes in UTF-8, so the byte length of what is typed
    // is also the offset of the next character. If "一二" is typed, that is 6, and the three bytes
    // from there are "三".
    const std::string next = std::string("一二三四五六").substr(typed.size(), 3);
    EXPECT_EQ(a.assignmentText->text, typed + next) << "one press types the next character, once";
    EXPECT_FALSE(a.endPanel->activeSelf());
    EXPECT_FALSE(Completed());
}

// A level lost while the control is held (the clock ran out mid-speech) stays lost: the typing
// stops with it and never hands the work in behind the fail screen.
TEST_F(FormsTest, LosingTheLevelWhileTypingStopsTheTypingForGood) {
    // Long enough that the typing is still under way after 0.35 s, at roughly a character every
    // 0.1 s.
    auto& a = MakeAssignment("一二三四五六七八九十");
    a.StartAssignment();
    a.TextFilling(true);
    RunSeconds(0.35);
    game::GamePlayManager::instance(engine())->GameOver();
    // Taken right after the loss, before another frame runs, so a character added later would show
    // as a difference. The 5 s that follow would be enough to type the rest and hand it in.
    const std::string typed = a.assignmentText->text;
    RunSeconds(5);
    EXPECT_EQ(a.assignmentText->text, typed);
    EXPECT_FALSE(a.endPanel->activeSelf());
    EXPECT_FALSE(a.assignmentCanvas->activeSelf());
    EXPECT_FALSE(Completed());
}

TEST_F(FormsTest, TheThirdSubmittedRowFinishesTheFormWhateverTheRows) {
    auto& form = level->AddComponent<game::FinancialAidFormFilling>();
    // The form and its notice both sit inside this frame because finishing closes the form's
    // parent, not just the form. The frame is switched on so that its closing can be seen.
    SceneObject& frame = Screen("FormFrame");
    frame.SetActive(true);
    form.formCanvas = &frame.CreateChild("Form");
    form.formCanvas->SetActive(false);
    form.notification = &Notice(frame);
    for (int row = 0; row < 3; ++row) {
        // The reference is used only until the next row is added, as growing the list may move its
        // elements.
        auto& field = form.dataFields.emplace_back();
        for (int b = 0; b < 2; ++b)
            field.buttons.push_back(&frame.CreateChild("Choice").AddComponent<platform::Button>());
    }
    form.StartFilling();
    EXPECT_TRUE(form.formCanvas->activeSelf());

    // Submissions are counted, not distinct rows. Row 0 counts one, row 7 nothing, row 0 again
    // two, and row 2 three, which finishes the form although row 1 was never submitted.
    form.Submit(0);
    EXPECT_TRUE(form.dataFields[0].filledFlag);
    EXPECT_FALSE(form.dataFields[0].buttons[1]->interactable) << "a submitted row is locked";
    EXPECT_TRUE(form.dataFields[1].buttons[0]->interactable);
    form.Submit(7);  // a row the form lacks counts for nothing
    EXPECT_TRUE(LogHas("FinancialAidFormFilling: no row 7 to submit"));
    form.Submit(0);
    // Still closed after the second counted submission; had row 7 counted, the notice would be
    // open by now.
    EXPECT_FALSE(form.notification->activeSelf());
    form.Submit(2);
    EXPECT_TRUE(form.notification->activeSelf());
    EXPECT_EQ(NoticeText(*form.notification), "你已经提交了你的表格，恭喜！");
    // Just past the time the notice stays up; the frame closes and the controls return by then
    // too.
    RunSeconds(2.05);
    EXPECT_FALSE(form.notification->activeSelf());
    EXPECT_FALSE(frame.activeSelf()) << "the form's parent closes";
    EXPECT_TRUE(scene.hud->_HumanControlsScreen->activeSelf()) << "the player gets the controls back";
}

// One attempt at logging in; accepted decides which way each check in the loop goes.
struct LoginCase {
    const char* name;
    const char* user;
    const char* password;
    bool accepted;
};

TEST_F(FormsTest, ALoginMustMatchExactlyAndTheTextIsTakenAsItStands) {
    // The required password holds quotes, a percent sign, a semicolon, dashes and a final tab, so
    // trimming, escaping or pattern matching would change a result. The fifth case differs from
    // the accepted one only by the missing tab.
    const LoginCase cases[] = {
        {"exact", "li.ming", "Ab50%'\"; --\t", true},
        {"user differs in case", "Li.ming", "Ab50%'\"; --\t", false},
        {"password differs in case", "li.ming", "ab50%'\"; --\t", false},
        {"wildcard is no wildcard", "li.ming", "%", false},
        {"control character dropped", "li.ming", "Ab50%'\"; --", false},
        {"trailing blank", "li.ming ", "Ab50%'\"; --\t", false},
        {"empty fields", "", "", false},
    };
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own Interview, login screen and notice on the same level. The names
        // repeat, so the parts are reached through the pointers and not by path.
        auto& interview = level->AddComponent<game::Interview>();
        interview.interviewCanvas = &Screen("Login");
        interview.notification = &Notice(*level);
        interview.userNameField =
            &interview.interviewCanvas->CreateChild("User").AddComponent<platform::InputField>();
        interview.passwordField =
            &interview.interviewCanvas->CreateChild("Pass").AddComponent<platform::InputField>();
        interview.requiredUserNameString = "li.ming";
        interview.requiredPasswordString = "Ab50%'\"; --\t";
        int logins = 0;
        // The listener refers to a counter that lives for one pass of the loop, so this interview
        // must not log in after its pass ends.
        interview.OnLogin.AddListener([&] { ++logins; });
        interview.StartInterview();
        Frame();
        interview.userNameField->SetText(c.user);
        interview.passwordField->SetText(c.password);
        interview.LogIn();
        EXPECT_EQ(logins, c.accepted ? 1 : 0);
        // An accepted login closes the canvas without a notice; a refused one leaves it open, so
        // the player can correct the text.
        EXPECT_EQ(interview.interviewCanvas->activeSelf(), !c.accepted);
        EXPECT_EQ(interview.notification->activeSelf(), !c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(NoticeText(*interview.notification), "UserName or Password is incorrect.");
            EXPECT_EQ(interview.userNameField->text, c.user) << "the typed text stays";
            RunSeconds(2.05);
            EXPECT_FALSE(interview.notification->activeSelf());
        }
    }
}

TEST_F(FormsTest, HelpFillsTheFieldsLocksThemAndTheLoginThenSucceeds) {
    auto& interview = level->AddComponent<game::Interview>();
    interview.interviewCanvas = &Screen("Login");
    interview.notification = &Notice(*level);
    interview.userNameField =
        &interview.interviewCanvas->CreateChild("User").AddComponent<platform::InputField>();
    interview.passwordField =
        &interview.interviewCanvas->CreateChild("Pass").AddComponent<platform::InputField>();
    interview.requiredUserNameString = "王小明";
    interview.requiredPasswordString = "Campus2026";
    int logins = 0;
    interview.OnLogin.AddListener([&] { ++logins; });
    interview.StartInterview();
    Frame();
    // Puts wrong text in the field first, to show that Help replaces what was typed instead of
    // adding to it.
    interview.userNameField->Type("wrong");
    interview.Help();
    EXPECT_EQ(interview.userNameField->text, "王小明");
    EXPECT_EQ(interview.passwordField->text, "Campus2026");
    EXPECT_FALSE(interview.passwordField->Type("x")) << "a locked field takes no typing";
    EXPECT_EQ(interview.passwordField->text, "Campus2026");
    interview.LogIn();
    // Help fills the fields but does not log in by itself: the single login counted comes from the
    // LogIn call.
    EXPECT_EQ(logins, 1);
    EXPECT_FALSE(interview.interviewCanvas->activeSelf());
}

TEST_F(FormsTest, ThePosterCompletesOnTheEleventhStepFromZero) {
    auto& poster = level->AddComponent<game::PosterDesigning>();
    poster.designingCanvas = &Screen("Poster");
    poster.StartDesigning();
    // Ten steps from zero bring the counter to 10, which is not yet enough. The 1.5 s wait is
    // longer than the 1 s closing delay, so a completion begun on the tenth step would be noticed.
    for (int i = 0; i < 10; ++i) poster.DoCount();
    EXPECT_EQ(poster.Counter(), 10);
    RunSeconds(1.5);
    EXPECT_FALSE(Completed());
    poster.DoCount();
    // Checked just before the closing delay runs out; the next wait brings the total to 2.4 s, by
    // which time the canvas is closed and the level complete.
    RunSeconds(0.9);
    EXPECT_TRUE(poster.designingCanvas->activeSelf()) << "it closes after 1 s";
    RunSeconds(1.5);
    EXPECT_FALSE(poster.designingCanvas->activeSelf());
    EXPECT_TRUE(Completed());
}

TEST_F(FormsTest, APosterCounterSetToTenByTheLevelCompletesOnTheNextStep) {
    auto& poster = level->AddComponent<game::PosterDesigning>();
    poster.designingCanvas = &Screen("Poster");
    poster.StartDesigning();
    // With an argument Counter sets the value, without one it reads it. Starting from 10, a single
    // DoCount is the eleventh step.
    poster.Counter(10);
    poster.DoCount();
    RunSeconds(2.5);
    EXPECT_FALSE(poster.designingCanvas->activeSelf());
    EXPECT_TRUE(Completed());
}

TEST_F(FormsTest, PauseClosesTheStartedScreensResumeReopensThemAndALossClosesTypingAndForm) {
    auto& assignment = MakeAssignment("abc");
    // Only the canvases are wired for these activities, since the test opens and closes them but
    // submits nothing and logs in nowhere.
    auto& form = level->AddComponent<game::FinancialAidFormFilling>();
    form.formCanvas = &Screen("Form");
    auto& interview = level->AddComponent<game::Interview>();
    interview.interviewCanvas = &Screen("Login");
    auto& poster = level->AddComponent<game::PosterDesigning>();
    poster.designingCanvas = &Screen("Poster");
    SceneObject* screens[] = {assignment.assignmentCanvas, form.formCanvas, interview.interviewCanvas,
                              poster.designingCanvas};
    assignment.StartAssignment();
    form.StartFilling();
    interview.StartInterview();  // the poster is never started

    scene.hud->PauseBtnClick();
    // The poster's canvas was closed already, so for it this check gains meaning after the resume,
    // when it must not open with the others.
    for (SceneObject* s : screens) EXPECT_FALSE(s->activeSelf()) << s->name;
    // Button 0 of the pause screen resumes the game. The screens that were open before the pause
    // have to return, so each activity must keep track of having been started.
    scene.hud->PauseScreenBtnsClicked(0);
    EXPECT_TRUE(assignment.assignmentCanvas->activeSelf());
    EXPECT_TRUE(form.formCanvas->activeSelf());
    EXPECT_TRUE(interview.interviewCanvas->activeSelf());
    EXPECT_FALSE(poster.designingCanvas->activeSelf()) << "a screen never started stays closed";

    // The loss comes after the resume, so the three canvases are open at this point and finding
    // them closed below is the work of GameOver.
    scene.manager->GameOver();
    Frame();
    EXPECT_FALSE(assignment.assignmentCanvas->activeSelf());
    EXPECT_FALSE(form.formCanvas->activeSelf());
    EXPECT_FALSE(interview.interviewCanvas->activeSelf()) << "a lost level leaves no login to log in on";
}

}  // namespace
