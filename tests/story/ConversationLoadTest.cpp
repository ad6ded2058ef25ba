// Conversations are checked as their scene loads: a fault is an error naming the file and the
// place, never a surprise in play.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EngineFixture.h"
#include "scene/AssetCache.h"
#include "scene/SceneError.h"
#include "scene/SceneLoader.h"

namespace story_test {
namespace {

class ConversationLoadTest : public testing_support::EngineFixture {
  protected:
    // Set before any load, because the cases name their voice files by relative paths such as
    // audio/voice.json.
    ConversationLoadTest() { engine().SetContentRoot(CAMPUS_TEST_DATA_DIR); }

    // A scene of one object with `component` and two voice sources for its participants.
    static std::string Scene(const std::string& component) {
        // The component is spliced in unescaped, so it must be one complete JSON object. It
        // becomes the first component of the first object, which is why the expected messages say
        // /objects/0/components/0. Voice has a DialoguesSystem of its own so that the cut scene
        // case can name one that exists but sits on another object.
        return R"({"objects": [{"name": "Talk", "components": [)" + component + R"(],
            "children": [{"name": "Voice", "components": [{"type": "AudioSource"}, {"type": "DialoguesSystem"}]}]}]})";
    }
};

TEST_F(ConversationLoadTest, BadSpeakersAndVoicesAreLoadErrorsNamingFileAndPlace) {
    const std::string two =
        R"("participants": [{"_AudioSource": "Talk/Voice"}, {"_AudioSource": "Talk/Voice"}])";
    const struct {
        const char* name;
        std::string component;
        std::vector<std::string> wanted;  // "" for a scene that loads
    } cases[] = {
        {"well formed",
         R"({"type": "DialoguesSystem", "sequence": [0, 1], )" + two +
             R"(, "dialogues": [{"dialogueString": "你好", "dialogueClip": "audio/voice.json"},
                                {"dialogueString": "再见", "dialogueClip": "audio/voice.json"}]})",
         {}},
        {"speaker without participant",
         R"({"type": "DialoguesPoint", "sequence": [0, 2], )" + two +
             R"(, "dialoguesData": [{"dialogueString": "一"}, {"dialogueString": "二"}]})",
         {"scenes/talk.json: /objects/0/components/0: DialoguesPoint: sequence/1 names participant 2, but "
          "there "
          "are 2 participants"}},
        {"fewer speakers than lines",
         R"({"type": "DialoguesPoint", "sequence": [0], )" + two +
             R"(, "dialoguesData": [{"dialogueString": "一"}, {"dialogueString": "二"}]})",
         {"scenes/talk.json: /objects/0/components/0: DialoguesPoint: sequence has 1 speakers for 2 lines"}},
        {"line without its voice",
         R"({"type": "DialoguesSystem", "sequence": [0, 1], )" + two +
             R"(, "dialogues": [{"dialogueString": "你好", "dialogueClip": "audio/voice.json"},
                                {"dialogueString": "再见"}]})",
         {"scenes/talk.json: /objects/0/components/0: DialoguesSystem: dialogues/1 has no dialogueClip"}},
        {"voice asset missing",
         R"({"type": "DialoguesSystem", "sequence": [0], )" + two +
             R"(, "dialogues": [{"dialogueString": "你好", "dialogueClip": "audio/none.json"}]})",
         {"scenes/talk.json: /objects/0/components/0/dialogues/0/dialogueClip", "audio/none.json"}},
        {"voice recording missing",
         R"({"type": "DialoguesSystem", "sequence": [0], )" + two +
             R"(, "dialogues": [{"dialogueString": "你好", "dialogueClip": "audio/lost.json"}]})",
         {"scenes/talk.json: /objects/0/components/0/dialogues/0/dialogueClip", "audio/lost.json",
          "nothing.ogg"}},
        {"cut scene talking through another object",
         R"({"type": "CutSceneManager", "dialoguesSystem": "Talk/Voice"})",
         {"scenes/talk.json: /objects/0/components/0: CutSceneManager: dialoguesSystem must sit on the cut "
          "scene's own object"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        engine().assets().Clear();
        try {
            const auto roots =
                platform::SceneLoader::LoadString(engine(), Scene(k.component), "scenes/talk.json");
            EXPECT_TRUE(k.wanted.empty()) << "loaded";
            EXPECT_EQ(roots.size(), 1u);
        } catch (const platform::SceneError& e) {
            EXPECT_FALSE(k.wanted.empty()) << e.what();
            for (const std::string& w : k.wanted)
                EXPECT_NE(std::string(e.what()).find(w), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace story_test
