// Named sounds played by authored events, when their object comes on, and at a trigger.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineFixture.h"
#include "audio/AudioSource.h"
#include "audio/SoundCues.h"
#include "core/SceneObject.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

namespace {

using platform::AudioSource;
using platform::SoundCues;

// The clip is built in memory, and its file path follows from its name: Clip("door_open") carries
// "audio/door_open.wav", which is the string the tests compare with lastOneShotFile().
platform::AssetRef<platform::AudioClip> Clip(const std::string& name) {
    platform::AssetRef<platform::AudioClip> ref;
    ref.data =
        std::make_shared<platform::AudioClip>(platform::AudioClip{name, 0.5f, {"audio/" + name + ".wav"}});
    return ref;
}

class SoundCuesTest : public testing_support::EngineFixture {
  protected:
    // A switched-off object with a source and two cues; `setUp` authors the rest before it wakes.
    template <class SetUp>
    SoundCues& Cues(SetUp setUp) {
        auto& o = engine().CreateObject("Door");
        // The object stays off until `setUp` has run, so that waking it finds the cue names
        // already set. If it woke earlier, a sound authored for coming on would be missed.
        o.SetActive(false);
        source = &o.AddComponent<AudioSource>();
        auto& cues = o.AddComponent<SoundCues>();
        cues.cues = {{"open", Clip("door_open")}, {"shut", Clip("door_close")}};
        setUp(cues);
        o.SetActive(true);
        return cues;
    }
    // Set by Cues() and owned by the object, so it is null until a test has called Cues().
    AudioSource* source = nullptr;
};

TEST_F(SoundCuesTest, ACueByNamePlaysItsClipAsAOneShotAndAnUnknownNameNothing) {
    SoundCues& cues = Cues([](SoundCues&) {});
    EXPECT_EQ(source->oneShots(), 0u) << "nothing plays on its own";
    // The rows share one source and run in order, so `shots` is a running total: 1 after "shut", 2
    // after "open". "knock" matches no cue, so both the count and the last file stay as "open"
    // left them.
    const struct {
        const char* name;
        const char* file;
        std::uint32_t shots;
    } cases[] = {{"shut", "audio/door_close.wav", 1},
                 {"open", "audio/door_open.wav", 2},
                 {"knock", "audio/door_open.wav", 2}};
    for (const auto& c : cases) {
        cues.Play(c.name);
        EXPECT_EQ(source->lastOneShotFile(), c.file) << c.name;
        EXPECT_EQ(source->oneShots(), c.shots) << c.name;
    }
    EXPECT_TRUE(LogHas("SoundCues on Door: no sound named \"knock\""));
}

TEST_F(SoundCuesTest, OnEnablePlaysEachTimeTheObjectComesOn) {
    SoundCues& cues = Cues([](SoundCues& c) { c.onEnable = "open"; });
    // Cues() ends by switching the object on, which already counts as one coming on. The off and
    // on below makes it two.
    EXPECT_EQ(source->oneShots(), 1u);
    cues.Owner().SetActive(false);
    cues.Owner().SetActive(true);
    EXPECT_EQ(source->oneShots(), 2u);
    EXPECT_EQ(source->lastOneShotFile(), "audio/door_open.wav");
}

TEST_F(SoundCuesTest, OnTriggerPlaysForTheTaggedOnly) {
    SoundCues& cues = Cues([](SoundCues& c) { c.onTrigger = "open"; });
    auto& zone = cues.Owner().AddComponent<platform::BoxCollider>();
    zone.size = platform::Vec3(2.0f);
    zone.isTrigger = true;
    const struct {
        const char* tag;
        std::uint32_t shots;
    } cases[] = {{"Untagged", 0}, {"Player", 1}};
    // Each walker spends one frame ten units away before it moves to the middle, so the second
    // frame sees it enter rather than start inside.
    for (const auto& c : cases) {
        auto& walker = engine().CreateObject(c.tag);
        walker.tag = c.tag;
        walker.transform().localPosition = {10, 0, 0};
        walker.AddComponent<platform::SphereCollider>().radius = 0.25f;
        Frame();
        walker.transform().localPosition = {0, 0, 0};
        Frame();
        EXPECT_EQ(source->oneShots(), c.shots) << c.tag;
        // Switched off so that the first walker is out of the zone before the next one comes.
        walker.SetActive(false);
    }
}

}  // namespace
