// The engine's tables of services and of published components: what one engine keeps is its own,
// and it goes with the engine in a known order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/SceneObject.h"

namespace {

using platform::Component;
using platform::Engine;

// Services that say when they end.
struct First {
    int value = 0;
    std::vector<std::string>* ended = nullptr;
    ~First() {
        if (ended) ended->push_back("first");
    }
};
struct Second {
    int value = 0;
    std::vector<std::string>* ended = nullptr;
    ~Second() {
        if (ended) ended->push_back("second");
    }
};

TEST(ServiceTable, EachEngineHasItsOwnAndTheyEndLastMadeFirst) {
    std::vector<std::string> ended;
    {
        Engine a;
        Engine b;
        a.services().Get<First>() = {1, &ended};
        a.services().Get<Second>() = {2, &ended};
        EXPECT_EQ(b.services().Get<First>().value, 0) << "another engine starts fresh";
        b.services().Get<First>().ended = &ended;
        EXPECT_EQ(b.services().Find<Second>(), nullptr);
        EXPECT_EQ(a.services().Get<First>().value, 1);

        // An installed one replaces the one there, which ends at once.
        auto replacement = std::make_unique<Second>();
        replacement->value = 5;
        replacement->ended = &ended;
        ended.clear();
        a.services().Install(std::move(replacement));
        EXPECT_EQ(ended, std::vector<std::string>{"second"});
        EXPECT_EQ(a.services().Find<Second>()->value, 5);
        ended.clear();
    }
    // b ended first (made last): its First; then a's Second, then a's First.
    EXPECT_EQ(ended, (std::vector<std::string>{"first", "second", "first"}));
}

struct Named : Component {
    bool keepFirst = false;
    void Awake() override { engine().published().Publish(*this, keepFirst); }
    void OnDestroy() override { engine().published().Withdraw(*this); }
};

TEST(PublishedComponents, OneEnginesNamedComponentIsNotAnothers) {
    Engine a;
    Engine b;
    auto& inA = a.CreateObject("A").AddComponent<Named>();
    EXPECT_EQ(a.published().Get<Named>(), &inA);
    EXPECT_EQ(b.published().Get<Named>(), nullptr);

    const struct {
        const char* what;
        bool keepFirst;
        bool secondWins;
    } cases[] = {{"the newest is the one", false, true}, {"the first stays the one", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        auto& first = e.CreateObject("First").AddComponent<Named>();
        platform::SceneObject& later = e.CreateObject("Second");
        later.SetActive(false);
        auto& second = later.AddComponent<Named>();
        second.keepFirst = c.keepFirst;
        later.SetActive(true);
        EXPECT_EQ(e.published().Get<Named>(), c.secondWins ? &second : &first);
        // The one that is not published leaving takes nothing out; the published one leaving does.
        Named& other = c.secondWins ? first : second;
        Named& shown = c.secondWins ? second : first;
        e.Destroy(other.Owner());
        e.Tick(0.02);
        EXPECT_EQ(e.published().Get<Named>(), &shown);
        e.Destroy(shown.Owner());
        e.Tick(0.02);
        EXPECT_EQ(e.published().Get<Named>(), nullptr);
    }
}

}  // namespace
