/*
 * Checks how the copy of an object tree is wired up. For each test the fixture loads a small scene
 * in which Template holds references and event bindings both into its own tree and out to Outside.
 * The tests copy Template or its Arm with Instantiate and compare addresses: what pointed into the
 * copied tree has to point at the counterpart in the copy, and what pointed elsewhere stays as it
 * was. The global wake counter is set back to zero after each load, so it counts the copies alone.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/Event.h"
#include "core/SceneObject.h"
#include "reflect/Reflection.h"
#include "scene/Instantiate.h"
#include "scene/SceneLoader.h"

namespace {
using platform::Component;
using platform::Event;
using platform::Instantiate;
using platform::SceneLoader;
using platform::SceneObject;
using platform::Transform;
using platform::TypeBuilder;
using platform::Vec3;

int g_awakes = 0;

// A plain record and not a component, so remapping its object reference means going through the
// vector and into the fields of each element.
struct Link {
    SceneObject* obj = nullptr;
    int n = 0;
    static void Describe(TypeBuilder<Link>& t) {
        t.Field("obj", &Link::obj);
        t.Field("n", &Link::n);
    }
};

// References of every kind, to the tree it sits in and to outside it.
struct CopyLink : Component {
    int value = 0;
    SceneObject* other = nullptr;
    Transform* anchor = nullptr;
    CopyLink* peer = nullptr;
    std::vector<SceneObject*> list;
    std::vector<CopyLink*> peers;
    std::vector<Link> links;
    Event<> onUse;
    void Awake() override { ++g_awakes; }
    void Bump(int n) { value += n; }
    // Bound in the scene with the path Template as its argument, which arrives here as the
    // CopyLink on that object.
    void Take(CopyLink* from) { peer = from; }
    // These names are the keys and method names the scene text uses, so a rename here has to be
    // made in the JSON as well.
    static void Describe(TypeBuilder<CopyLink>& t) {
        t.Field("value", &CopyLink::value);
        t.Field("other", &CopyLink::other);
        t.Field("anchor", &CopyLink::anchor);
        t.Field("peer", &CopyLink::peer);
        t.Field("list", &CopyLink::list);
        t.Field("peers", &CopyLink::peers);
        t.Field("links", &CopyLink::links);
        t.Field("onUse", &CopyLink::onUse);
        t.Method<&CopyLink::Bump>("Bump");
        t.Method<&CopyLink::Take>("Take");
    }
};

class InstantiateTest : public testing_support::EngineFixture {
  protected:
    // Runs first of the members, so the references below find the scene.
    bool LoadScene() {
        // The registry is shared by the whole process while the fixture is built anew for each
        // test, so the static keeps the registration to a single run.
        static const bool once = [] {
            platform::TypeRegistry::Instance().Register<CopyLink>("CopyLink");
            return true;
        }();
        (void)once;
        // The bindings run against Arm and Outside: Bump adds 5 to Arm and 1 to Outside, Take
        // hands Arm a component, and the last one names no component because SetActive belongs to
        // the object itself.
        for (auto& root : SceneLoader::LoadString(engine(), R"({"objects": [
          {"name": "Outside", "components": [{"type": "CopyLink"}]},
          {"name": "Template", "tag": "Enemy", "layer": 3, "transform": {"position": [1, 2, 3]},
           "components": [{"type": "CopyLink", "value": 4, "other": "Template/Arm", "anchor": "Template/Arm",
             "peer": "Template/Arm", "list": ["Template", "Outside"],
             "peers": ["Template/Arm", "Outside", null, "Template"],
             "links": [{"obj": "Template/Arm", "n": 2}, {"obj": "Outside"}],
             "onUse": [{"target": "Template/Arm", "component": "CopyLink", "method": "Bump", "arg": 5},
                       {"target": "Outside", "component": "CopyLink", "method": "Bump", "arg": 1},
                       {"target": "Template/Arm", "component": "CopyLink", "method": "Take",
                        "arg": "Template"},
                       {"target": "Template/Arm", "method": "SetActive", "arg": false}]}],
           "children": [{"name": "Arm",
                         "components": [{"type": "CopyLink", "other": "Outside", "peer": "Template"}]},
                        {"name": "Spare", "active": false, "components": [{"type": "CopyLink"}]}]}]})",
                                                  "scenes/instantiate.json")) {
            engine().AddRoot(std::move(root));
        }
        g_awakes = 0;
        return true;
    }
    // Returns a reference and is used in member initializers, so a missing path throws here
    // instead of letting a null go further.
    SceneObject& At(std::string_view path) {
        SceneObject* o = engine().Find(path);
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    // Needs an object that carries a CopyLink, as all four in the scene do; there is no null
    // check.
    static CopyLink& L(SceneObject& o) { return *o.GetComponent<CopyLink>(); }

    const bool loaded_ = LoadScene();
    SceneObject& outside = At("Outside");
    SceneObject& original = At("Template");
    SceneObject& originalArm = At("Template/Arm");
};

TEST_F(InstantiateTest, ReferencesIntoTheCopiedTreePointToTheCopiesAndOthersStay) {
    SceneObject& copy = Instantiate(original);
    ASSERT_NE(&copy, &original);
    ASSERT_EQ(copy.ChildCount(), 2u);
    // Children keep their order in the copy: 0 is Arm and 1 is Spare.
    SceneObject& arm = copy.Child(0);
    const CopyLink& root = L(copy);

    EXPECT_EQ(root.value, 4);
    EXPECT_EQ(root.other, &arm);
    EXPECT_EQ(root.anchor, &arm.transform());
    EXPECT_EQ(root.peer, &L(arm));
    EXPECT_EQ(root.list, (std::vector<SceneObject*>{&copy, &outside}));
    // Order and the null entry have to survive too, since each element is matched by its place.
    EXPECT_EQ(root.peers, (std::vector<CopyLink*>{&L(arm), &L(outside), nullptr, &L(copy)}))
        << "an array of component references is remapped element by element";
    ASSERT_EQ(root.links.size(), 2u);
    EXPECT_EQ(root.links[0].obj, &arm) << "records inside arrays are remapped too";
    EXPECT_EQ(root.links[0].n, 2);
    EXPECT_EQ(root.links[1].obj, &outside);
    EXPECT_EQ(L(arm).other, &outside);
    EXPECT_EQ(L(arm).peer, &root) << "a child's reference up to the copied root";

    EXPECT_EQ(L(original).other, &originalArm) << "the original is untouched";
    EXPECT_EQ(L(originalArm).peer, &L(original));
}

TEST_F(InstantiateTest, CopiedBindingsTargetTheCopiesAndCodeListenersStayWithTheOriginal) {
    int heard = 0;
    L(original).onUse.AddListener([&heard] { ++heard; });
    SceneObject& copy = Instantiate(original);
    SceneObject& arm = copy.Child(0);
    L(copy).onUse.Invoke();
    EXPECT_EQ(heard, 0) << "a subscriber of the original is not a subscriber of the copy";

    // Arm has no value in the scene, so it starts at 0 and the copied binding's 5 is all it holds.
    EXPECT_EQ(L(arm).value, 5);
    EXPECT_EQ(L(arm).peer, &L(copy)) << "a component argument inside the tree is remapped";
    EXPECT_FALSE(arm.activeSelf());
    // The original's event is never invoked, so this 1 comes from the copy's binding.
    EXPECT_EQ(L(outside).value, 1) << "a binding to outside the tree still reaches it";
    EXPECT_EQ(L(originalArm).value, 0);
    EXPECT_TRUE(originalArm.activeSelf());
}

TEST_F(InstantiateTest, TheCopyIsAttachedWithTheOriginalsSettingsAndActivated) {
    SceneObject& copy = Instantiate(original, &outside.transform());
    EXPECT_EQ(copy.Parent(), &outside);
    EXPECT_EQ(copy.name, "Template");
    EXPECT_EQ(copy.tag, "Enemy");
    EXPECT_EQ(copy.layer, 3);
    // The position is kept as a local one, now relative to the new parent.
    EXPECT_EQ(copy.transform().localPosition, Vec3(1, 2, 3));
    EXPECT_TRUE(copy.ActiveInHierarchy());
    EXPECT_FALSE(copy.Child(1).activeSelf()) << "an inactive part stays inactive";
    EXPECT_EQ(g_awakes, 2) << "the copy's root and arm wake; the inactive spare does not";

    // Without a parent the copy becomes a root of the engine, added after the existing ones.
    SceneObject& root = Instantiate(originalArm);
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_EQ(engine().Roots().back().get(), &root);
    // Template is outside the tree being copied this time, so the same peer reference that was
    // remapped in the first test now stays on the original.
    EXPECT_EQ(L(root).peer, &L(original)) << "copying a part keeps its references out to the rest";
}

}  // namespace
