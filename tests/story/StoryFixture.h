/*
 * Builds the scene for the story tests and turns short lists of lines into conversations ready to
 * run. BuildStory comes first: it fills participants, which Point and CutScene then hand to each
 * conversation they make. Lines produces the dialogue entries and the speaker sequence side by
 * side, so the two match in length. The tests start the result themselves and read it back through
 * the small helpers for boxes, portraits, visibility, time and skip events.
 */
#pragma once
#include <string>
#include <vector>

#include "LevelSceneBuilder.h"
#include "analytics/Analytics.h"
#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "core/SceneObject.h"
#include "mission/GamePlayManager.h"
#include "screens/GamePlayUIManager.h"
#include "story/CutSceneManager.h"
#include "story/DialoguesPoint.h"
#include "story/DialoguesSystem.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace story_test {

struct Line {
    std::string text;
    float duration = 0;
    // Index into participants, so 0 or 1 after one BuildStory.
    int speaker = 0;
    float clipSeconds = 0;  // cut-scene conversations: the voice clip's length
};

// The gameplay scene with a dialogue screen of two participants (portrait and text box each) and
// a voice source for each, and builders for conversations and cut scenes wired as content wires
// them: each announcing event calls the operation of the same name.
class StoryFixture : public testing_support::LevelSceneFixture {
  protected:
    void BuildStory(const testing_support::LevelSceneOptions& options = {}) {
        Build(options);
        platform::SceneObject& screen = *scene.hud->_DialoguesScreen;
        for (int i = 0; i < 2; ++i) {
            game::DialogueEntity who;
            who.characterImage =
                &screen.CreateChild("Portrait" + std::to_string(i)).AddComponent<platform::Image>();
            // Portraits start hidden, so one that is seen later was switched on by a conversation.
            who.characterImage->Owner().SetActive(false);
            who.dialogueText = &screen.CreateChild("Text" + std::to_string(i)).AddComponent<platform::Text>();
            who.characterSprite = {"pictures/portrait_" + std::to_string(i) + ".png"};
            who._AudioSource =
                &engine().CreateObject("Voice" + std::to_string(i)).AddComponent<platform::AudioSource>();
            // Entries are appended. A second BuildStory without clearing the list first would
            // leave the earlier scene's entries at 0 and 1, where Box and the speaker indexes
            // look.
            participants.push_back(who);
        }
    }

    static platform::AssetRef<platform::AudioClip> Clip(const std::string& name, float seconds) {
        // The clip is made in memory with just a name and a length, so no recording is needed.
        // Tests compare the name with what the voice source last played.
        auto clip = std::make_shared<platform::AudioClip>();
        clip->name = name;
        clip->length = seconds;
        return {clip, "audio/voices/" + name + ".json"};
    }

    // Speakers are appended to sequence, so it should be empty on entry, as a newly added
    // component's is. Lines spoken by 0, 0 and 1 give the sequence [0, 0, 1].
    static std::vector<game::Dialouge> Lines(const std::vector<Line>& lines, std::vector<int>& sequence) {
        std::vector<game::Dialouge> out;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            game::Dialouge d;
            d.dialogueString = lines[i].text;
            d.dialogueDuration = lines[i].duration;
            // With zero seconds the line keeps its default dialogueClip. Clips are named by
            // position, so the first line's is line0.
            if (lines[i].clipSeconds > 0)
                d.dialogueClip = Clip("line" + std::to_string(i), lines[i].clipSeconds);
            out.push_back(d);
            sequence.push_back(lines[i].speaker);
        }
        return out;
    }

    game::DialoguesPoint& Point(const std::vector<Line>& lines, bool userCanSkip) {
        platform::SceneObject& object = engine().CreateObject("Point");
        auto& p = object.AddComponent<game::DialoguesPoint>();
        p.userCanSkip = userCanSkip;
        p.participants = participants;
        p.dialoguesData = Lines(lines, p.sequence);
        // The lambdas hold the component by reference; the events belong to that same component.
        // Without these listeners an announcement would not reach the operation of its name.
        p.onDialoguesStart.AddListener([&p] { p.OnDialoguesStart(); });
        p.onOneDialogueComplete.AddListener([&p] { p.OneDialogueComplete(); });
        p.onAllDialoguesComplete.AddListener([&p] { p.AllDialoguesComplete(); });
        return p;
    }

    // A cut scene on `object` (inactive until the test switches it on), with a conversation when
    // `lines` holds any.
    game::CutSceneManager& CutScene(platform::SceneObject& object, game::CutSceneManager::CutSceneType type,
                                    bool userCanSkip, const std::vector<Line>& lines = {}) {
        auto& c = object.AddComponent<game::CutSceneManager>();
        c.cutSceneType = type;
        c.userCanSkip = userCanSkip;
        if (!lines.empty()) {
            // Added to the cut scene's own object, the same placement that scene loading demands
            // of dialoguesSystem.
            auto& d = object.AddComponent<game::DialoguesSystem>();
            d.participants = participants;
            d.dialogues = Lines(lines, d.sequence);
            d.onOneDialogueComplete.AddListener([&d] { d.OneDialogueComplete(); });
            d.onAllDialoguesComplete.AddListener([&d] { d.AllDialoguesComplete(); });
            c.dialoguesSystem = &d;
        }
        return c;
    }

    // at throws for an index outside the list, such as before BuildStory has run.
    platform::Text& Box(int participant) { return *participants.at(participant).dialogueText; }
    bool PortraitShown(int participant) {
        return participants.at(participant).characterImage->Owner().activeSelf();
    }
    // A null object counts as not shown. Only the object's own switch is asked, so a text box can
    // count as shown while the screen above it is off.
    bool Shown(const platform::SceneObject* object) { return object && object->activeSelf(); }
    double Now() { return clock().time; }
    // The skip design events sent so far.
    std::vector<std::string> SkipEvents() {
        std::vector<std::string> names;
        for (const auto& r : engine().analytics().Records()) {
            // Both tests are needed to leave out other kinds of record and design events that are
            // not about skipping.
            if (r.kind == "design" && r.name.find("CutSceneType") != std::string::npos)
                names.push_back(r.name);
        }
        return names;
    }

    // Holds plain pointers into the scene, so tests that destroy the roots and build again clear
    // it in between.
    std::vector<game::DialogueEntity> participants;
};

}  // namespace story_test
