#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/Event.h"
#include "core/SceneObject.h"
#include "device/TempFolder.h"
#include "reflect/Reflection.h"
#include "scene/AssetCache.h"
#include "scene/SceneLoader.h"
#include "scene/Scenes.h"

#include <sys/stat.h>

namespace {
// The values have a gap, so Angry is 5 and not its position 2. A loader that took a number as an
// index into the names would fail on 5.
enum class Mood { Calm = 0, Happy = 1, Angry = 5 };
}  // namespace

// This sits between two blocks of the unnamed namespace because a specialization must be declared
// in a namespace that encloses the primary template. The order of the names matters too: the
// UnknownEnumName case expects "Calm, Happy, Angry" in the message.
template <>
inline const platform::EnumNames platform::EnumNamesOf<Mood> = {{"Calm", 0}, {"Happy", 1}, {"Angry", 5}};

namespace {
using platform::AssetCache;
using platform::AssetPath;
using platform::AssetRef;
using platform::Color;
using platform::Component;
using platform::Event;
using platform::SceneError;
using platform::SceneLoader;
using platform::SceneObject;
using platform::Scenes;
using platform::Transform;
using platform::TypeBuilder;
using platform::Vec3;

std::vector<std::string> g_calls;      // bound methods, as "Owner.Method(arg)"
std::vector<std::string> g_awake;      // recorders waking, as "Owner:note"
std::vector<std::string> g_destroyed;  // recorders' OnDestroy, by owner
// Counts Recorder objects that exist now. Unlike the vectors it is not reset for each test, so a
// test compares it with a value it took earlier.
int g_liveRecorders = 0;

std::string Num(float v) {
    char text[32];
    // %g drops trailing zeros, so 0.25 gives "0.25" where std::to_string would give "0.250000".
    // The cast only spells out the promotion that a variadic call makes anyway.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// Every bindable argument kind, each call written down with its argument.
struct Probe : Component {
    Event<> onFire;
    // Logs the owner's bare name and not its path, so a call on Panel/Label appears as
    // "Label.SetSpeed(0.25)".
    void Call(const std::string& what) { g_calls.push_back(Owner().name + "." + what); }
    void SetFlag(bool v) { Call(std::string("SetFlag(") + (v ? "true" : "false") + ")"); }
    void SetCount(int v) { Call("SetCount(" + std::to_string(v) + ")"); }
    void SetSpeed(float v) { Call("SetSpeed(" + Num(v) + ")"); }
    void SetLabel(std::string v) { Call("SetLabel(" + v + ")"); }
    // A null reference is logged as "null" and not followed; SetAnchor and SetPeer do the same.
    void SetTarget(SceneObject* o) { Call("SetTarget(" + (o ? o->name : std::string("null")) + ")"); }
    void SetAnchor(Transform* t) { Call("SetAnchor(" + (t ? t->Owner().name : std::string("null")) + ")"); }
    void SetPeer(Probe* p) { Call("SetPeer(" + (p ? p->Owner().name : std::string("null")) + ")"); }
    void Ping() { Call("Ping()"); }
    // The strings here are what scene files write as field and method names, so renaming one
    // breaks the JSON in the tests. A method left out of this list cannot be bound, which is how
    // the UnknownMethod case gets its error for "Fly".
    static void Describe(TypeBuilder<Probe>& t) {
        t.Field("onFire", &Probe::onFire);
        t.Method<&Probe::SetFlag>("SetFlag");
        t.Method<&Probe::SetCount>("SetCount");
        t.Method<&Probe::SetSpeed>("SetSpeed");
        t.Method<&Probe::SetLabel>("SetLabel");
        t.Method<&Probe::SetTarget>("SetTarget");
        t.Method<&Probe::SetAnchor>("SetAnchor");
        t.Method<&Probe::SetPeer>("SetPeer");
        t.Method<&Probe::Ping>("Ping");
    }
};

// The innermost record, reached through Round's steps. Keys a file leaves out keep the defaults
// here: {"text": "Hello", "delay": 1} leaves mood at Calm.
struct Step {
    std::string text;
    float delay = 0;
    Mood mood = Mood::Calm;
    static void Describe(TypeBuilder<Step>& t) {
        t.Field("text", &Step::text);
        t.Field("delay", &Step::delay);
        t.Field("mood", &Step::mood);
    }
};

// Holds an array of records and an object reference, so a load has to go down several levels and
// still resolve paths there, as in /rounds/0/stage.
struct Round {
    std::string title;
    std::vector<Step> steps;
    SceneObject* stage = nullptr;
    static void Describe(TypeBuilder<Round>& t) {
        t.Field("title", &Round::title);
        t.Field("steps", &Round::steps);
        t.Field("stage", &Round::stage);
    }
};

// One entry of a Catalog. It has no field "cost", which is what the bad catalog case relies on for
// its unknown field error.
struct Item {
    std::string name;
    int price = 0;
    static void Describe(TypeBuilder<Item>& t) {
        t.Field("name", &Item::name);
        t.Field("price", &Item::price);
    }
};

// The root record of a data asset file. Components reach it through an AssetRef, so several of
// them can share one loaded copy.
struct Catalog {
    std::string title;
    int version = 1;
    std::vector<Item> items;
    static void Describe(TypeBuilder<Catalog>& t) {
        t.Field("title", &Catalog::title);
        t.Field("version", &Catalog::version);
        t.Field("items", &Catalog::items);
    }
};

// One field of every authored kind.
struct Fields : Component {
    bool b = false;
    int i = 0;
    // A default other than zero lets a test tell a field that was left alone from one that was
    // reset.
    float f = 2.5f;
    std::string s;
    Vec3 v{0.0f};
    Color c;
    Mood mood = Mood::Calm;
    // Lets one object read an enum by name in mood and by number in this field.
    Mood mood2 = Mood::Calm;
    SceneObject* obj = nullptr;
    Transform* xf = nullptr;
    // References to components are written as object paths, and the field's type picks the
    // component: peer takes the Fields on the named object, probe takes its Probe.
    Fields* peer = nullptr;
    Probe* probe = nullptr;
    AssetPath picture;
    AssetRef<Catalog> catalog;
    std::vector<int> numbers;
    // An entry may be null, and it keeps its place in the array.
    std::vector<SceneObject*> targets;
    Round main;
    std::vector<Round> rounds;
    static void Describe(TypeBuilder<Fields>& t) {
        t.Field("b", &Fields::b);
        t.Field("i", &Fields::i);
        t.Field("f", &Fields::f);
        t.Field("s", &Fields::s);
        t.Field("v", &Fields::v);
        t.Field("c", &Fields::c);
        t.Field("mood", &Fields::mood);
        t.Field("mood2", &Fields::mood2);
        t.Field("obj", &Fields::obj);
        t.Field("xf", &Fields::xf);
        t.Field("peer", &Fields::peer);
        t.Field("probe", &Fields::probe);
        t.Field("picture", &Fields::picture);
        t.Field("catalog", &Fields::catalog);
        t.Field("numbers", &Fields::numbers);
        t.Field("targets", &Fields::targets);
        t.Field("main", &Fields::main);
        t.Field("rounds", &Fields::rounds);
    }
};

// Writes down when it wakes, with a field value: proof that fields are set before activation.
struct Recorder : Component {
    std::string note;
    Recorder() { ++g_liveRecorders; }
    // The copy constructor has to count as well. The implicit one would add nothing while the
    // destructor still subtracts, and g_liveRecorders would drift below the true number.
    Recorder(const Recorder& other) : Component(other), note(other.note) { ++g_liveRecorders; }
    ~Recorder() override { --g_liveRecorders; }
    // The note is read at waking time, so an entry such as "A:a" shows that the field had its
    // value before Awake ran.
    void Awake() override { g_awake.push_back(Owner().name + ":" + note); }
    void OnDestroy() override { g_destroyed.push_back(Owner().name); }
    static void Describe(TypeBuilder<Recorder>& t) { t.Field("note", &Recorder::note); }
};

// Names its own "Spot" child and the scene's "Lobby" unless a file says otherwise.
struct Seat : Component {
    SceneObject* spot = nullptr;
    Transform* hall = nullptr;
    Probe* probe = nullptr;
    static void Describe(TypeBuilder<Seat>& t) {
        t.Field("spot", &Seat::spot).DefaultPath("./Spot");
        t.Field("hall", &Seat::hall).DefaultPath("Lobby");
        t.Field("probe", &Seat::probe).DefaultPath("./Spot/Bell");
    }
};

struct Survivor : Component {
    // The flag is set on waking and not in the file, so only an object that has been woken
    // survives the next scene load because of this component.
    void Awake() override { Owner().survivesSceneLoad = true; }
};

void RegisterTestTypes() {
    static const bool once = [] {
        auto& r = platform::TypeRegistry::Instance();
        r.Register<Probe>("TestProbe");
        r.Register<Fields>("TestFields");
        r.Register<Recorder>("TestRecorder");
        r.Register<Survivor>("TestSurvivor");
        r.Register<Seat>("TestSeat");
        return true;
    }();
    (void)once;
}

class SceneLoaderTest : public testing_support::EngineFixture {
  protected:
    SceneLoaderTest() {
        RegisterTestTypes();
        // The fixture files sit in tests/platform/data.
        engine().SetContentRoot(CAMPUS_TEST_DATA_DIR);
        g_calls.clear();
        g_awake.clear();
        g_destroyed.clear();
    }

    // Builds a scene from text and adds its roots to the world, as a scene load does.
    void Open(std::string_view json) {
        for (auto& root : SceneLoader::LoadString(engine(), json, "scenes/test.json"))
            engine().AddRoot(std::move(root));
    }
    SceneObject& At(std::string_view path) {
        SceneObject* o = engine().Find(path);
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    template <class T>
    T& Get(std::string_view path) {
        T* c = At(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + std::string(path));
        return *c;
    }
    std::vector<std::string> RootNames() {
        std::vector<std::string> names;
        for (const auto& r : engine().Roots()) names.push_back(r->name);
        return names;
    }
};

TEST_F(SceneLoaderTest, BindingsCallTheirMethodsWithTheirArgumentsInOrderThenCodeListeners) {
    // Button comes first in the file although its bindings name Panel and Panel/Label, so targets
    // and reference arguments must resolve to objects written later.
    Open(R"({"objects": [
      {"name": "Button", "components": [{"type": "TestProbe", "onFire": [
        {"target": "Panel", "component": "TestProbe", "method": "SetFlag", "arg": true},
        {"target": "Panel", "component": "TestProbe", "method": "SetCount", "arg": 3},
        {"target": "Panel/Label", "component": "TestProbe", "method": "SetSpeed", "arg": 0.25},
        {"target": "Panel", "component": "TestProbe", "method": "SetLabel", "arg": "Go!"},
        {"target": "Panel", "component": "TestProbe", "method": "SetTarget", "arg": "Panel/Label"},
        {"target": "Panel", "component": "TestProbe", "method": "SetAnchor", "arg": "Button"},
        {"target": "Panel", "component": "TestProbe", "method": "SetPeer", "arg": "Panel/Label"},
        {"target": "Panel/Label", "method": "SetActive", "arg": false},
        {"target": "Panel", "component": "TestProbe", "method": "Ping"}]}]},
      {"name": "Panel", "components": [{"type": "TestProbe"}],
       "children": [{"name": "Label", "components": [{"type": "TestProbe"}]}]}]})");
    Event<>& onFire = Get<Probe>("Button").onFire;
    // Checked before the event fires, so that the later inactive state can only come from the
    // binding.
    ASSERT_TRUE(At("Panel/Label").activeSelf());
    // Eight entries for nine bindings: the SetActive one names no component, so it acts on the
    // object itself and writes nothing to g_calls.
    const std::vector<std::string> bound = {
        "Panel.SetFlag(true)",    "Panel.SetCount(3)",       "Label.SetSpeed(0.25)", "Panel.SetLabel(Go!)",
        "Panel.SetTarget(Label)", "Panel.SetAnchor(Button)", "Panel.SetPeer(Label)", "Panel.Ping()"};

    onFire.Invoke();
    EXPECT_EQ(g_calls, bound);
    EXPECT_FALSE(At("Panel/Label").activeSelf()) << "the SetActive binding switched the label off";

    g_calls.clear();
    onFire.AddListener([] { g_calls.push_back("listener"); });
    // The label is already inactive in this second round, yet the same list is expected,
    // Label.SetSpeed included: a binding still calls a component on an inactive object.
    onFire.Invoke();
    std::vector<std::string> withListener = bound;
    withListener.push_back("listener");
    EXPECT_EQ(g_calls, withListener) << "code listeners run after the authored bindings";
}

TEST_F(SceneLoaderTest, FieldsOfEveryKindAreReadIncludingNestedRecordsArraysAndEnums) {
    // Holder refers to Stage and its child before either is written, while Left refers back to
    // Holder, so references must work in both directions. Stage has two children named Left, told
    // apart by f: 4 on the first and 9 on the second.
    Open(R"({"objects": [
      {"name": "Holder", "components": [{"type": "TestFields",
        "b": true, "i": 2, "s": "Freshman", "v": [1, 2.5, -3], "c": [0.5, 0.25, 1],
        "mood": "Angry", "mood2": 1,
        "obj": "Stage/Left", "xf": "Stage", "peer": "Stage/Left", "picture": "pictures/cap.png",
        "numbers": [3, 1, 2], "targets": ["Stage", null, "Stage/Left"],
        "main": {"title": "Warm-up", "stage": "Stage",
                 "steps": [{"text": "Hello", "delay": 1}, {"text": "Bye", "mood": "Happy"}]},
        "rounds": [{"title": "One"}, {"title": "Two", "steps": [{"text": "x", "mood": 5}]}]}]},
      {"name": "Stage", "children": [
        {"name": "Left", "components": [
          {"type": "TestFields", "f": 4, "obj": "Holder", "probe": "Stage/Left"},
                                        {"type": "TestProbe"}]},
        {"name": "Left", "components": [{"type": "TestFields", "f": 9}]}]}]})");
    const Fields& h = Get<Fields>("Holder");
    SceneObject& stage = At("Stage");
    SceneObject& left = At("Stage/Left");

    EXPECT_TRUE(h.b);
    EXPECT_EQ(h.i, 2);
    EXPECT_EQ(h.f, 2.5f) << "an unwritten field keeps its declared default";
    EXPECT_EQ(h.s, "Freshman");
    EXPECT_EQ(h.v, Vec3(1, 2.5f, -3));
    // The file gives three numbers, 0.5, 0.25 and 1; the fourth component, alpha, becomes 1.
    EXPECT_EQ(h.c, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(h.mood, Mood::Angry);
    // Written as the number 1, which is the value of Happy.
    EXPECT_EQ(h.mood2, Mood::Happy);
    EXPECT_EQ(h.obj, &left) << "references may name objects further down the file";
    EXPECT_EQ(h.xf, &stage.transform());
    EXPECT_EQ(h.peer, left.GetComponent<Fields>());
    EXPECT_EQ(h.picture.path, "pictures/cap.png");
    EXPECT_EQ(h.numbers, (std::vector<int>{3, 1, 2}));
    // The null in the middle stays as an entry, so the third path keeps index 2.
    EXPECT_EQ(h.targets, (std::vector<SceneObject*>{&stage, nullptr, &left}));
    EXPECT_EQ(left.GetComponent<Fields>()->f, 4.0f)
        << "a float field takes a whole number; a path takes the first "
           "of same-named siblings";
    EXPECT_EQ(left.GetComponent<Fields>()->obj, &At("Holder")) << "a reference back up the file";
    EXPECT_EQ(left.GetComponent<Fields>()->probe, left.GetComponent<Probe>())
        << "a component listed after the field's own on the same object";

    EXPECT_EQ(h.main.title, "Warm-up");
    EXPECT_EQ(h.main.stage, &stage);
    // These size checks use ASSERT because the lines after them index into the vector; going on
    // with a short one would read past its end.
    ASSERT_EQ(h.main.steps.size(), 2u);
    EXPECT_EQ(h.main.steps[0].text, "Hello");
    EXPECT_EQ(h.main.steps[0].delay, 1.0f);
    EXPECT_EQ(h.main.steps[1].mood, Mood::Happy);
    // This step writes no delay, so the record's default holds; the 1 of the step before it must
    // not carry over.
    EXPECT_EQ(h.main.steps[1].delay, 0.0f);
    ASSERT_EQ(h.rounds.size(), 2u);
    EXPECT_EQ(h.rounds[0].title, "One");
    EXPECT_TRUE(h.rounds[0].steps.empty());
    ASSERT_EQ(h.rounds[1].steps.size(), 1u);
    EXPECT_EQ(h.rounds[1].steps[0].mood, Mood::Angry) << "an enum by number";
}

TEST_F(SceneLoaderTest, ObjectSettingsAndTransformsAreReadAndInactiveObjectsStayAsleep) {
    Open(R"(// People write these files: comments are allowed anywhere.
      {"objects": [{"name": "Sign", "tag": "Player", "layer": 5, "active": false, /* hidden at first */
      "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
      "components": [{"type": "TestRecorder", "note": "on"},
                     {"type": "TestRecorder", "note": "off", "enabled": false}],
      "children": [{"name": "Post"}]}]})");
    SceneObject& sign = At("Sign");
    EXPECT_EQ(sign.tag, "Player");
    EXPECT_EQ(sign.layer, 5);
    EXPECT_FALSE(sign.activeSelf());
    // Post has no "active" key of its own. It counts as inactive because its parent Sign is.
    EXPECT_FALSE(At("Sign/Post").ActiveInHierarchy());
    EXPECT_TRUE(g_awake.empty()) << "an inactive authored object is not woken by the load";

    const Transform& t = sign.transform();
    EXPECT_EQ(t.localPosition, Vec3(1, 2, 3));
    EXPECT_EQ(t.localScale, Vec3(2, 2, 2));
    const Vec3 forward = t.forward();
    // The rotation goes through float trigonometry, so the components are compared within 1e-5 and
    // not for equality.
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f) << "rotation is Euler degrees: a 90 degree yaw turns +z to +x";
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);

    // From here the object is active, so what separates the two recorders is their own enabled
    // flag. The second one has "enabled": false and must stay out of the live state.
    sign.SetActive(true);
    const auto recorders = sign.GetComponents<Recorder>();
    // The order is that of the file: index 0 is the recorder with note "on", index 1 the one with
    // "off".
    ASSERT_EQ(recorders.size(), 2u);
    EXPECT_TRUE(recorders[0]->IsLive());
    EXPECT_FALSE(recorders[1]->enabled());
    EXPECT_FALSE(recorders[1]->IsLive());
}

TEST_F(SceneLoaderTest, DataAssetsAreReadOnceAndSharedByPath) {
    // The two shops spell the same file differently, one with a "./" step in the middle, so
    // sharing a copy depends on the path being normalised before the lookup.
    Open(R"({"objects": [
      {"name": "ShopA", "components": [{"type": "TestFields", "catalog": "assets/catalog.json"}]},
      {"name": "ShopB", "components": [{"type": "TestFields", "catalog": "assets/./catalog.json"}]}]})");
    const AssetRef<Catalog>& a = Get<Fields>("ShopA").catalog;
    const AssetRef<Catalog>& b = Get<Fields>("ShopB").catalog;
    ASSERT_TRUE(a);
    EXPECT_EQ(a.get(), b.get()) << "one shared copy per file, however the path is spelled";
    EXPECT_EQ(a.path, "assets/catalog.json");
    // Asking the cache directly gives the same object, so a load from code shares its copy with
    // scene references.
    EXPECT_EQ(platform::Engine::Current().assets().Load<Catalog>("assets/catalog.json").get(), a.get());

    EXPECT_EQ(a->title, "Campus shop");
    EXPECT_EQ(a->version, 1);
    ASSERT_EQ(a->items.size(), 2u);
    EXPECT_EQ(a->items[1].name, "Scarf");
    EXPECT_EQ(a->items[1].price, 65);
}

// Scene and prefab trees are kept between loads, but never past an edit: each load reads the file
// again and parses it again when its text differs, even by one byte of the same length.
TEST_F(SceneLoaderTest, ParsedFilesAreSharedBetweenLoadsUntilTheirTextChanges) {
    platform::TempFolder folder{"campus-reparse"};
    std::filesystem::create_directory(folder.path() / "prefabs");
    engine().SetContentRoot(folder.path().string());
    const auto write = [&](const std::string& text) {
        std::ofstream(folder.path() / "prefabs/p.json") << text;
    };
    const auto load = [this] {
        auto roots = SceneLoader::LoadString(engine(), R"({"objects": [{"prefab": "prefabs/p.json"}]})",
                                             "scenes/a.json");
        return roots.at(0)->name;
    };
    AssetCache& assets = engine().assets();
    const std::filesystem::path full = folder.path() / "prefabs/p.json";

    write(R"({"objects": [{"name": "Anna"}]})");
    EXPECT_EQ(load(), "Anna");
    const auto first = assets.Document(full, "prefabs/p.json");
    EXPECT_EQ(assets.Document(full, "prefabs/p.json"), first) << "an unchanged file is parsed once";

    write(R"({"objects": [{"name": "Emma"}]})");
    EXPECT_EQ(load(), "Emma") << "an edit of the same length is seen";
    EXPECT_NE(assets.Document(full, "prefabs/p.json"), first);

    write(R"({"objects": [{"name": "Emma"})");
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        try {
            (void)load();
            ADD_FAILURE() << "a broken prefab must not load from an older copy";
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find("prefabs/p.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("the prefab used at scenes/a.json"), std::string::npos)
                << e.what();
        }
    }

    write(R"({"objects": [{"name": "Anna"}]})");
    EXPECT_EQ(load(), "Anna");

    // Runs one after another share one set: the next engine parses nothing again, and sees an edit.
    const auto shared = std::make_shared<platform::ParsedFiles>();
    AssetCache next;
    assets.ShareParsedFiles(shared);
    next.ShareParsedFiles(shared);
    const auto kept = assets.Document(full, "prefabs/p.json");
    EXPECT_EQ(next.Document(full, "prefabs/p.json"), kept);
    write(R"({"objects": [{"name": "Emma"}]})");
    EXPECT_EQ(load(), "Emma");
    EXPECT_NE(next.Document(full, "prefabs/p.json"), kept);
}

// What is made from a whole file (a model's animations) is kept while its bytes stay the same:
// made again after any edit, after a make that threw, and never kept for a file that is not there.
TEST(ParsedFilesKept, MadeAgainOnlyWhenTheBytesChange) {
    platform::TempFolder folder{"campus-kept"};
    const std::filesystem::path file = folder.path() / "rig.glb";
    platform::ParsedFiles files;
    int made = 0, fromFile = 0;
    bool fail = false;
    const auto get = [&] {
        return files.Kept<std::string>(
            file,
            [&](const std::string& bytes) {
                ++made;
                if (fail) throw std::runtime_error("damaged");
                return "made of " + bytes;
            },
            [&](const std::filesystem::path&) {
                ++fromFile;
                return std::string("no file");
            });
    };
    const auto write = [&](const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; };

    EXPECT_EQ(*get(), "no file");
    EXPECT_EQ(*get(), "no file");
    EXPECT_EQ(fromFile, 2) << "a missing file is not kept";
    write("abc");
    const auto first = get();
    EXPECT_EQ(*first, "made of abc");
    EXPECT_EQ(get(), first) << "unchanged bytes: the same value";
    EXPECT_EQ(made, 1);
    write("abd");
    EXPECT_EQ(*get(), "made of abd") << "an edit of the same length is seen";
    fail = true;
    write("xyz");
    EXPECT_THROW(get(), std::runtime_error);
    fail = false;
    EXPECT_EQ(*get(), "made of xyz") << "a make that threw kept nothing";
    std::filesystem::remove(file);
    EXPECT_EQ(*get(), "no file");
    EXPECT_EQ(made, 4);
}

TEST_F(SceneLoaderTest, PrefabInstancesTakeTheirOverridesAndResolveDotPathsInsideEachCopy) {
    // The scene root named Panel is a decoy: each door has a part of that name too, so a "./Panel"
    // path resolved from the scene's roots would land on the wrong object without any error. The
    // last instance gives no name and shows which one it gets.
    Open(R"({"objects": [
      {"name": "Lobby"},
      {"name": "Panel"},
      {"name": "DoorA", "prefab": "prefabs/door.json"},
      {"prefab": "prefabs/door.json", "name": "DoorB", "transform": {"position": [5, 0, 0]},
       "overrides": {"Panel/Handle": {"active": false, "components": {"TestFields": {"i": 7}}}}},
      {"prefab": "prefabs/door.json"}]})");
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Lobby", "Panel", "DoorA", "DoorB", "Door"}))
        << "an instance keeps the prefab root's name unless it gives one";

    // Both copies go through the same checks with their own root name, so a reference that leaked
    // from one door into the other would fail for at least one of them.
    for (const char* door : {"DoorA", "DoorB"}) {
        SCOPED_TRACE(door);
        const std::string root = door;
        const Fields& f = Get<Fields>(root);
        EXPECT_EQ(f.obj, &At(root + "/Panel/Handle")) << "\"./\" starts at this instance's root";
        EXPECT_EQ(f.xf, &At(root).transform());
        // One array mixes both kinds of target: Lobby is a root of the scene, while Panel belongs
        // to this instance.
        EXPECT_EQ(f.targets, (std::vector<SceneObject*>{&At("Lobby"), &At(root + "/Panel")}));
        EXPECT_EQ(Get<Fields>(root + "/Panel/Handle").xf, &At(root + "/Panel").transform())
            << "a \"./\" path to a part already built is the prefab's, not the scene root of that name";
    }
    EXPECT_EQ(At("DoorB").transform().localPosition, Vec3(5, 0, 0));

    const Fields& handleA = Get<Fields>("DoorA/Panel/Handle");
    const Fields& handleB = Get<Fields>("DoorB/Panel/Handle");
    EXPECT_TRUE(At("DoorA/Panel/Handle").activeSelf());
    // DoorA keeps the prefab's values next to DoorB's overridden ones, so an override must change
    // its own copy and not data shared by later or earlier instances.
    EXPECT_EQ(handleA.i, 1);
    EXPECT_FALSE(At("DoorB/Panel/Handle").activeSelf());
    EXPECT_EQ(handleB.i, 7);
    EXPECT_EQ(handleB.s, "brass") << "an override changes only the fields it names";
}

TEST_F(SceneLoaderTest, NestedPrefabsResolveDotPathsFromTheFileEachPathIsWrittenIn) {
    // Two kinds of nesting appear here. House holds a door as its child Front, whereas Outer comes
    // from a prefab whose root is itself a prefab instance.
    Open(R"({"objects": [{"name": "Lobby"}, {"prefab": "prefabs/house.json"},
      {"prefab": "prefabs/porch.json", "name": "Outer", "transform": {"position": [9, 0, 0]},
       "overrides": {"Panel": {"active": false}}}]})");
    EXPECT_EQ(Get<Fields>("House").obj, &At("House/Front/Panel/Handle"));
    EXPECT_EQ(Get<Fields>("House/Front").obj, &At("House/Front/Panel/Handle"))
        << "inside door.json, \"./\" is the door's root";
    const Fields& handle = Get<Fields>("House/Front/Panel/Handle");
    // The same handle carries values from two files, and "./" depends on which file wrote the
    // path: in house.json's override it starts at House, so the reference reaches Front.
    EXPECT_EQ(handle.obj, &At("House/Front")) << "the override is written in house.json: \"./\" is the house";
    EXPECT_EQ(handle.s, "iron");
    EXPECT_EQ(handle.i, 1);

    // porch.json's root is itself an instance of door.json: each outer layer has the last word.
    SceneObject& outer = At("Outer");
    EXPECT_EQ(outer.transform().localPosition, Vec3(9, 0, 0));
    EXPECT_FALSE(At("Outer/Panel").activeSelf()) << "the scene's override";
    // The scene's override touches only Panel's active state, so porch.json's changes to the
    // handle below it must still be there.
    const Fields& porchHandle = Get<Fields>("Outer/Panel/Handle");
    EXPECT_EQ(porchHandle.s, "oak") << "porch.json's override";
    EXPECT_EQ(porchHandle.obj, &At("Outer/Panel")) << "\"./\" in porch.json is the same root as in door.json";
    EXPECT_EQ(Get<Fields>("Outer").obj, &At("Outer/Panel/Handle"));
}

TEST_F(SceneLoaderTest, OnePrefabServesEveryStepThroughItsParameters) {
    Open(
        R"({"objects": [{"name": "Lobby"}, {"name": "Level", "children": [{"prefab": "prefabs/steps.json"}]}]})");
    // Both steps come from one prefab file and differ only in the parameters given to them, so
    // every difference checked below comes from those values.
    SceneObject& step1 = At("Level/Steps/Step1");
    SceneObject& step2 = At("Level/Steps/Step2");
    SceneObject& steps = At("Level/Steps");
    EXPECT_EQ(step1.transform().localPosition, Vec3(1, 0, 5));
    EXPECT_EQ(step2.transform().localPosition, Vec3(2, 0, 6));

    const Fields& first = *step1.GetComponent<Fields>();
    const Fields& second = *step2.GetComponent<Fields>();
    EXPECT_EQ(first.f, 1.5f) << "the prefab's default";
    EXPECT_EQ(second.f, 3.0f) << "the instance's own value";
    // The path was given by the file that holds the two steps, so its "./" starts at Steps and
    // finds Step2. Had it started at the trigger's own root, Step1, it would have found no such
    // object.
    EXPECT_EQ(first.obj, &step2) << "\"./\" in a given path is the root of the file that gives it";
    EXPECT_EQ(second.obj, &At("Level/Steps/Done"));
    // The array joins a part of the prefab itself, Zone, with the object handed in as a parameter.
    EXPECT_EQ(first.targets, (std::vector<SceneObject*>{&At("Level/Steps/Step1/Zone"), &step2}));
    EXPECT_EQ(first.xf, &steps.transform()) << "\"..\" from the prefab's root is its parent";
    EXPECT_EQ(first.s, "$at") << "\"$$\" writes a plain '$'";

    // Step2 must start inactive, or the check after the event would pass without the binding doing
    // anything. ASSERT stops the test in that case.
    ASSERT_FALSE(step2.activeSelf());
    step1.GetComponent<Probe>()->onFire.Invoke();
    EXPECT_TRUE(step2.activeSelf()) << "a binding's target given as a parameter";
}

TEST_F(SceneLoaderTest, AParameterGivenAsNullLeavesItsFieldAsTheComponentMakesIt) {
    Open(R"({"objects": [{"name": "Lobby"},
      {"prefab": "prefabs/label.json", "name": "Plain"},
      {"prefab": "prefabs/label.json", "name": "Written", "params": {"caption": "Hello", "count": 3, "peer": "Lobby"}},
      {"prefab": "prefabs/label.json", "name": "Cleared", "params": {"caption": null, "count": 2}}]})");
    const Fields& plain = Get<Fields>("Plain");
    EXPECT_EQ(plain.s, "") << "the default null leaves the string unwritten";
    EXPECT_EQ(plain.i, 0);
    EXPECT_EQ(plain.obj, nullptr);
    const Fields& written = Get<Fields>("Written");
    EXPECT_EQ(written.s, "Hello");
    EXPECT_EQ(written.i, 3);
    EXPECT_EQ(written.obj, &At("Lobby"));
    const Fields& cleared = Get<Fields>("Cleared");
    EXPECT_EQ(cleared.s, "") << "an instance's own null";
    EXPECT_EQ(cleared.i, 2);
}

TEST_F(SceneLoaderTest, AReferenceLeftOutNamesItsTypesDefaultPathFromTheComponentsObject) {
    Open(R"({"objects": [{"name": "Lobby"},
      {"name": "Row", "children": [
        {"name": "Left", "components": [{"type": "TestSeat"}],
         "children": [{"name": "Spot", "children": [{"name": "Bell", "components": [{"type": "TestProbe"}]}]}]},
        {"name": "Right", "components": [{"type": "TestSeat", "spot": "Row/Left", "hall": null, "probe": null}]},
        {"prefab": "prefabs/seat.json", "name": "Far"}]}]})");
    const Seat& left = Get<Seat>("Row/Left");
    EXPECT_EQ(left.spot, &At("Row/Left/Spot")) << "\"./\" from the component's own object";
    EXPECT_EQ(left.hall, &At("Lobby").transform()) << "a plain path from the scene's roots";
    EXPECT_EQ(left.probe, At("Row/Left/Spot/Bell").GetComponent<Probe>());
    const Seat& right = Get<Seat>("Row/Right");
    EXPECT_EQ(right.spot, &At("Row/Left")) << "a written path has the last word";
    EXPECT_EQ(right.hall, nullptr) << "null written says none";
    EXPECT_EQ(right.probe, nullptr);
    EXPECT_EQ(Get<Seat>("Row/Far/Inner").spot, &At("Row/Far/Inner/Spot"))
        << "inside a prefab, from the component's object, not the prefab's root";
}

TEST_F(SceneLoaderTest, APrefabsChildrenMayIncludeTheObjectsItsInstanceGives) {
    Open(R"({"objects": [{"name": "Lobby"},
      {"prefab": "prefabs/row.json", "name": "Two", "params": {"choices": [
        {"name": "A", "components": [{"type": "TestFields", "obj": "Lobby"}]}, {"name": "B"}]}},
      {"prefab": "prefabs/row.json", "name": "None"},
      {"prefab": "prefabs/shelf.json"}]})");
    const auto names = [&](const char* path) {
        std::vector<std::string> out;
        SceneObject& row = At(path);
        for (std::size_t i = 0; i < row.transform().ChildCount(); ++i)
            out.push_back(row.transform().Child(i).Owner().name);
        return out;
    };
    EXPECT_EQ(names("Two"), (std::vector<std::string>{"Caption", "A", "B", "End"})) << "in their place";
    EXPECT_EQ(Get<Fields>("Two/A").obj, &At("Lobby"));
    EXPECT_EQ(names("None"), (std::vector<std::string>{"Caption", "End"})) << "null gives none";
    EXPECT_EQ(names("Shelf/Row"), (std::vector<std::string>{"Caption", "Pick", "End"})) << "one object";
    EXPECT_EQ(Get<Fields>("Shelf/Row/Pick").obj, &At("Shelf/Books"))
        << "a given object's \"./\" is the root of the file that gives it";
}

// ---- one path grammar ---------------------------------------------------------------------------

struct PathCase {
    // Also becomes the last part of the googletest name, so it may hold only letters, digits and
    // underscores and must be unique in the table.
    const char* name;
    const char* path;
    const char* names;  // the object's path from the root, or null for none
};

// Googletest finds this overload through the parameter's type, so it must stay in the same
// namespace as PathCase. Failures then show the path and not the raw bytes of the struct.
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.path;
}

// Joins the scene fixture with a table parameter, so each row runs as its own test with a fresh
// engine.
class PathGrammarTest : public SceneLoaderTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathGrammarTest, AReferenceNamesTheObjectFindNamesAtRunTime) {
    const PathCase& c = GetParam();
    const auto scene = [](const std::string& fields) {
        return R"({"objects": [
          {"name": "Stage", "children": [{"name": "Left"}, {"name": "Right", "children": [{"name": "Deep"}]}]},
          {"name": "Holder", "components": [{"type": "TestFields")" +
               fields + "}]}]}";
    };
    const std::string withPath = scene(std::string(R"(, "obj": ")") + c.path + "\"");
    if (!c.names) {
        try {
            (void)SceneLoader::LoadString(engine(), withPath, "scenes/paths.json");
            ADD_FAILURE() << "the load must fail";
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find("no object at path"), std::string::npos) << e.what();
        }
        Open(scene(""));
        EXPECT_EQ(engine().Find(c.path), nullptr) << "no object at run time either";
        return;
    }
    Open(withPath);
    SceneObject* named = engine().Find(c.names);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(Get<Fields>("Holder").obj, named);
    EXPECT_EQ(engine().Find(c.path), named) << "the same path at run time";
}

// "Stage/Right/Deep/../.." goes down to Deep, then up to Right and up to Stage. A root has no
// parent to step to, so "Stage/.." names nothing, and "Stage/../Holder" fails at the same step
// even though Holder exists. An empty step, in the middle or after a trailing slash, matches no
// child.
const PathCase kPaths[] = {
    {"UpToASibling", "Stage/Right/../Left", "Stage/Left"},
    {"DotStays", "Stage/./Right/Deep", "Stage/Right/Deep"},
    {"UpTwice", "Stage/Right/Deep/../..", "Stage"},
    {"UpOutOfTheRoot", "Stage/..", nullptr},
    {"ThroughTheTopToAnotherRoot", "Stage/../Holder", nullptr},
    {"EmptyStep", "Stage//Left", nullptr},
    {"TrailingSlash", "Stage/Left/", nullptr},
    {"MissingChild", "Stage/Middle", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Table, PathGrammarTest, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<PathCase>& info) {
                             // Uses the row's name in place of a running index, so a failing case
                             // can be picked out and filtered by name.
                             return std::string(info.param.name);
                         });

TEST_F(SceneLoaderTest, SceneLoadDestroysAllButSurvivorsAndActivatesTheNewSceneInFileOrder) {
    // LoadNow loads within the call, which sets up the first scene without running a frame.
    platform::Engine::Current().scenes().LoadNow(0);
    EXPECT_EQ(platform::Engine::Current().scenes().ActiveIndex(), 0);
    EXPECT_EQ(g_awake, (std::vector<std::string>{"Keeper:k", "Old:old"}));
    // Drops the first scene's entries, so the list checked further down holds only what the second
    // scene woke.
    g_awake.clear();

    platform::Engine::Current().scenes().Load(1);
    // Load only records the request, so until the frame ends the old objects are still in place
    // and may be used.
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Keeper", "Old"}))
        << "the load waits for the end of the frame";
    Frame();

    // The survivor stays in front and the new roots follow it. C is missing from this list because
    // it is not a root; it still wakes below, before the next root D. Hidden is a root with no
    // waking entry.
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Keeper", "A", "B", "Hidden", "D"}));
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"Old"}));
    EXPECT_EQ(g_awake, (std::vector<std::string>{"A:a", "B:b", "C:c", "D:d"}))
        << "roots wake in file order, children after their parent, fields already set";
    EXPECT_EQ(platform::Engine::Current().scenes().ActiveIndex(), 1);
    EXPECT_TRUE(platform::Engine::Current().scenes().LastError().empty());
}

TEST_F(SceneLoaderTest, AFailedSceneLoadIsLoggedAndLeavesOnlySurvivors) {
    platform::Engine::Current().scenes().LoadNow(0);
    g_awake.clear();

    // The same broken scene is loaded in two ways. LoadNow reports by throwing, and the world
    // stays as it was.
    EXPECT_THROW(platform::Engine::Current().scenes().LoadNow(2), SceneError);
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Keeper", "Old"}))
        << "LoadNow throws before touching the world";

    // A deferred load runs inside the frame, with no caller to catch an exception, so the error
    // goes to LastError and the log. By then the old scene is gone: only the survivor remains and
    // the active index becomes -1.
    platform::Engine::Current().scenes().Load(2);
    Frame();
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Keeper"}));
    EXPECT_TRUE(g_awake.empty()) << "nothing of the broken scene woke";
    EXPECT_EQ(platform::Engine::Current().scenes().ActiveIndex(), -1);
    const std::string& error = platform::Engine::Current().scenes().LastError();
    // The location is a path into the JSON with indexes from 0: the type of the first component of
    // the second object.
    EXPECT_NE(error.find("scenes/broken.json: /objects/1/components/0/type"), std::string::npos) << error;
    EXPECT_NE(error.find("unknown component type \"NoSuchComponent\""), std::string::npos) << error;
    EXPECT_TRUE(LogHas(error));

    // Here nothing is scheduled, so the refusal can be checked without running a frame.
    platform::Engine::Current().scenes().Load(7);
    EXPECT_FALSE(engine().SceneLoadPending()) << "an index outside the build list is refused at once";
    EXPECT_NE(platform::Engine::Current().scenes().LastError().find("no scene at build index 7"),
              std::string::npos)
        << platform::Engine::Current().scenes().LastError();
}

TEST_F(SceneLoaderTest, ScenesAreFoundByNameInTheBuildList) {
    platform::Scenes& scenes = engine().scenes();
    // The index is the scene's position in the build list, the same number that Load and
    // ActiveIndex use.
    EXPECT_EQ(scenes.IndexOf("second"), 1);
    EXPECT_EQ(scenes.IndexOf("scenes/second"), -1) << "a name is the file name alone";
    EXPECT_EQ(scenes.IndexOf("missing"), -1);

    scenes.LoadNow("first");
    EXPECT_EQ(scenes.ActiveIndex(), 0);
    scenes.Load("second");
    Frame();
    EXPECT_EQ(scenes.ActiveIndex(), 1);
    // A name that is not in the list is refused in the same two styles: LoadNow throws, while Load
    // below stores the message and leaves no load pending.
    EXPECT_THROW(scenes.LoadNow("missing"), SceneError);

    scenes.Load("missing");
    EXPECT_FALSE(engine().SceneLoadPending());
    EXPECT_NE(scenes.LastError().find("no scene named \"missing\""), std::string::npos) << scenes.LastError();
    EXPECT_EQ(scenes.ActiveIndex(), 1) << "a refused request leaves the loaded scene";
}

// ---- bad input ----------------------------------------------------------------------------------

struct BadScene {
    const char* name;
    // A string and not a char pointer, because most rows join their text with Scene at start-up
    // and need it to stay alive.
    std::string text;
    std::vector<std::string> expected;  // each must appear in the message
};

void PrintTo(const BadScene& bad, std::ostream* os) {
    *os << bad.name;
}

// A valid object first, so a loader that woke objects as it went would be caught.
std::string Scene(const std::string& objects) {
    // First takes index 0, so whatever is passed in becomes /objects/1 in the expected messages.
    return R"({"objects": [{"name": "First", "components": [{"type": "TestRecorder"}]}, )" + objects + "]}";
}

std::string DeeplyNested() {
    // Five levels surround the numbers: the file's object, the objects array, Deep, its components
    // array and the component. With the 70 arrays that makes 75, past the limit of 64. The
    // brackets balance, so the text is valid JSON and only its depth is at fault.
    return Scene(R"({"name": "Deep", "components": [{"type": "TestFields", "numbers": )" +
                 std::string(70, '[') + std::string(70, ']') + "}]}");
}

const BadScene kBadScenes[] = {
    {"MalformedJson", Scene(R"({"name": "A",, })"), {"scenes/bad.json: byte ", "malformed JSON", "line 1"}},
    {"NestedTooDeep",
     DeeplyNested(),
     {"scenes/bad.json: /objects/1/components/0/numbers/0/0/0/", "nesting deeper than 64 levels"}},
    {"KeyWrittenTwice",
     Scene(R"({"name": "A", "active": true, "name": "B"})"),
     {"scenes/bad.json: /objects/1/name", "the key \"name\" is written twice"}},
    {"UnknownTopLevelKey",
     R"({"objects": [], "lights": []})",
     {"scenes/bad.json: /lights", "unknown key \"lights\""}},
    {"UnknownObjectKey",
     Scene(R"({"name": "A", "colour": "red"})"),
     {"scenes/bad.json: /objects/1/colour", "unknown key \"colour\""}},
    {"UnknownComponentType",
     Scene(R"({"name": "A", "components": [{"type": "NoSuchThing"}]})"),
     {"scenes/bad.json: /objects/1/components/0/type", "unknown component type \"NoSuchThing\""}},
    {"UnknownField",
     Scene(R"({"name": "A", "components": [{"type": "TestFields", "speeed": 2}]})"),
     {"scenes/bad.json: /objects/1/components/0/speeed", "unknown field \"speeed\" on TestFields"}},
    {"FractionForAnInt",
     Scene(R"({"name": "A", "components": [{"type": "TestFields", "i": 1.5}]})"),
     {"scenes/bad.json: /objects/1/components/0/i", "expected a whole number", "got 1.5"}},
    {"TextForAFloat",
     Scene(R"({"name": "A", "components": [{"type": "TestFields", "f": "fast"}]})"),
     {"scenes/bad.json: /objects/1/components/0/f", "expected a number", "got \"fast\""}},
    {"NumberBeyondFloatRange",
     Scene(R"({"name": "A", "components": [{"type": "TestFields", "v": [0, 1e300, 0]}]})"),
     {"scenes/bad.json: /objects/1/components/0/v/1", "within float range"}},
    {"UnknownEnumName",
     Scene(R"({"name": "A", "components": [{"type": "TestFields", "mood": "Sleepy"}]})"),
     {"scenes/bad.json: /objects/1/components/0/mood", "unknown value \"Sleepy\"", "Calm, Happy, Angry"}},
    {"MissingReference",
     Scene(R"({"name": "A", "components": [{"type": "TestFields", "rounds": [{"stage": "Nowhere/Else"}]}]})"),
     {"scenes/bad.json: /objects/1/components/0/rounds/0/stage", "no object at path \"Nowhere/Else\""}},
    {"UnknownMethod",
     Scene(R"({"name": "A", "components": [{"type": "TestProbe", "onFire": [
        {"target": "A", "component": "TestProbe", "method": "Fly"}]}]})"),
     {"scenes/bad.json: /objects/1/components/0/onFire/0/method",
      "TestProbe has no bindable method \"Fly\""}},
    {"BindingArgumentOfTheWrongType",
     Scene(R"({"name": "A", "components": [{"type": "TestProbe", "onFire": [
        {"target": "A", "component": "TestProbe", "method": "SetCount", "arg": "three"}]}]})"),
     {"scenes/bad.json: /objects/1/components/0/onFire/0/arg", "expected a whole number"}},
    {"PrefabIncludesItself",
     Scene(R"({"name": "Mirror", "prefab": "prefabs/self.json"})"),
     {"prefabs/self.json: /objects/0/children/0/prefab", "prefab cycle",
      "used at scenes/bad.json: /objects/1"}},
    {"PrefabsIncludeEachOther",
     Scene(R"({"prefab": "prefabs/loop_a.json"})"),
     {"prefabs/loop_b.json: /objects/0/children/0/prefab",
      "prefab cycle: scenes/bad.json -> prefabs/loop_a.json -> prefabs/loop_b.json -> prefabs/loop_a.json"}},
    {"OverrideOfAMissingPrefabPart",
     Scene(R"({"prefab": "prefabs/door.json", "overrides": {"Panel/Knob": {"active": false}}})"),
     {"scenes/bad.json: /objects/1/overrides/Panel~1Knob", "has no object \"Panel/Knob\""}},
    {"OverrideClimbingOutOfThePrefab",
     Scene(R"({"prefab": "prefabs/door.json", "overrides": {"Panel/../..": {"active": false}}})"),
     {"scenes/bad.json: /objects/1/overrides/Panel~1..~1..", "has no object \"Panel/../..\""}},
    {"MisspeltTransformKey",
     Scene(R"({"name": "A", "transform": {"positon": [1, 2, 3]}})"),
     {"scenes/bad.json: /objects/1/transform/positon", "unknown key \"positon\" in a transform"}},
    {"MissingPrefabFile",
     Scene(R"({"name": "Gate", "prefab": "prefabs/gate.json"})"),
     {"prefabs/gate.json: cannot read", "No such file",
      "the prefab used at scenes/bad.json: /objects/1/prefab"}},
    {"DotPathInASceneFile",
     Scene(R"({"name": "A", "components": [{"type": "TestFields", "obj": "../First"}]})"),
     {"scenes/bad.json: /objects/1/components/0/obj", "only mean something inside a prefab file"}},
    {"UnknownPrefabParameter",
     Scene(
         R"({"prefab": "prefabs/trigger.json", "params": {"at": [0, 0, 0], "next": "First", "nxt": "First"}})"),
     {"scenes/bad.json: /objects/1/params/nxt", "unknown parameter \"nxt\"",
      "prefabs/trigger.json uses at, next, radius"}},
    {"MissingPrefabParameter",
     Scene(R"({"prefab": "prefabs/trigger.json", "params": {"at": [0, 0, 0]}})"),
     {"prefabs/trigger.json: /objects/0/components/0/obj", "missing parameter \"next\"",
      "in the prefab used at scenes/bad.json: /objects/1"}},
    {"BadValueGivenForAParameter",
     Scene(R"({"prefab": "prefabs/trigger.json", "params": {"at": "here", "next": "First"}})"),
     {"scenes/bad.json: /objects/1/params/at", "expected [x, y, z]", "got \"here\""}},
    {"NullForAFieldWrittenOutright",
     Scene(R"({"name": "A", "components": [{"type": "TestFields", "s": null}]})"),
     {"scenes/bad.json: /objects/1/components/0/s", "expected a string", "got null"}},
    {"NullParameterForAPosition",
     Scene(R"({"prefab": "prefabs/trigger.json", "params": {"at": null, "next": "First"}})"),
     {"scenes/bad.json: /objects/1/params/at", "got null"}},
    {"DefaultPathNamingNothing",
     Scene(R"({"name": "Chair", "components": [{"type": "TestSeat", "hall": null, "probe": null}]})"),
     {"scenes/bad.json: /objects/1/components/0: /spot (left out: its default)",
      "no object at path \"./Spot\""}},
    {"ChildrenGivenAsANumber",
     Scene(R"({"prefab": "prefabs/row.json", "params": {"choices": 5}})"),
     {"scenes/bad.json: /objects/1/params/choices", "expected a scene object or an array of them, got 5"}},
    {"AChildThatIsPlainText",
     Scene(R"({"name": "A", "children": ["B"]})"),
     {"scenes/bad.json: /objects/1/children/0", "expected a scene object"}},
    {"ParameterOutsideAPrefab",
     Scene(R"({"name": "$who"})"),
     {"scenes/bad.json: /objects/1/name", "parameters (\"$who\") belong in prefab files"}},
    {"ParametersOnAPlainObject",
     Scene(R"({"name": "A", "params": {"at": [0, 0, 0]}})"),
     {"scenes/bad.json: /objects/1/params", "belong to a prefab instance"}},
    {"UnknownFieldInADataAsset",
     Scene(
         R"({"name": "Shop", "components": [{"type": "TestFields", "catalog": "assets/bad_catalog.json"}]})"),
     {"assets/bad_catalog.json: /items/1/cost", "unknown field \"cost\"",
      "used at scenes/bad.json: /objects/1/components/0/catalog"}},
};

// Uses the same fixture as the good scenes, so rows can refer to the prefab and asset files in the
// data folder.
class BadSceneTest : public SceneLoaderTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneTest, GivesOneErrorNamingFileLocationAndFaultAndBuildsNothing) {
    const BadScene& bad = GetParam();
    engine().CreateObject("Existing");
    g_awake.clear();
    const int liveBefore = g_liveRecorders;

    int errors = 0;
    std::string message;
    try {
        (void)SceneLoader::LoadString(engine(), bad.text, "scenes/bad.json");
    } catch (const SceneError& e) {
        ++errors;
        message = e.what();
    }
    ASSERT_EQ(errors, 1) << "the load must fail";
    for (const std::string& part : bad.expected) EXPECT_NE(message.find(part), std::string::npos) << message;

    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Existing"}));
    EXPECT_TRUE(g_awake.empty());
    EXPECT_EQ(g_liveRecorders, liveBefore) << "everything built for the failed load is gone";
    for (const auto& line : platform::Log::Lines()) {
        EXPECT_NE(line.level, platform::LogLevel::Error) << "the exception is the one report: " << line.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BadSceneTest, ::testing::ValuesIn(kBadScenes),
                         [](const ::testing::TestParamInfo<BadScene>& info) {
                             // The name alone labels the case; the scene text would hold
                             // characters that googletest does not accept in a test name.
                             return std::string(info.param.name);
                         });

// ---- what a content path may name ----------------------------------------------------------------

enum class Reader { Scene, Prefab, Asset, BuildList };

struct BadFile {
    const char* name;
    // Picks the entry point the path goes through, since a scene, a prefab, an asset and a build
    // list are each requested in their own way.
    Reader reader;
    const char* path;  // under a content folder holding a FIFO, a folder and a 2 GiB file
    std::vector<std::string> expected;
};

// Prints the row's name, so a failure shows that and not a byte dump of the struct.
void PrintTo(const BadFile& bad, std::ostream* os) {
    *os << bad.name;
}

class BadFileTest : public SceneLoaderTest, public ::testing::WithParamInterface<BadFile> {
  protected:
    // Runs after the base constructor has pointed the engine at the data folder and replaces that
    // root with the temporary one. folder_ is ready by then, because members are initialised
    // before the constructor's body runs.
    BadFileTest() {
        const std::filesystem::path& root = folder_.path();
        std::filesystem::create_directory(root / "prefabs");
        // Opening a FIFO to read blocks until something opens it to write, and nothing does so
        // here. A reader that opened it before checking the file type would hang the test.
        if (::mkfifo((root / "pipe.json").c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
        // Sparse: it costs no disk, but says it is 2 GiB long.
        { std::ofstream(root / "huge.json") << "{}"; }
        // The stream was a temporary in its own block, so the two bytes are written and the file
        // is closed before it is stretched. The ull suffix matters: 2 << 30 does not fit in a
        // 32-bit int.
        std::filesystem::resize_file(root / "huge.json", 2ull << 30);
        engine().SetContentRoot(root.string());
    }
    platform::TempFolder folder_{"campus-loader"};
};

TEST_P(BadFileTest, IsRefusedAtOnceWithAMessageNamingTheFile) {
    const BadFile& bad = GetParam();
    const std::string path = bad.path;
    std::string message;
    try {
        switch (bad.reader) {
            case Reader::Scene:
                (void)SceneLoader::LoadFile(engine(), path);
                break;
            case Reader::Prefab:
                (void)SceneLoader::LoadString(engine(), R"({"objects": [{"prefab": ")" + path + "\"}]}",
                                              "scenes/test.json");
                break;
            case Reader::Asset:
                (void)SceneLoader::LoadString(
                    engine(),
                    R"({"objects": [{"name": "Shop", "components": [{"type": "TestFields", "catalog": ")" +
                        path + "\"}]}]}",
                    "scenes/test.json");
                break;
            case Reader::BuildList:
                (void)SceneLoader::ReadBuildList(engine(), path);
                break;
        }
        ADD_FAILURE() << "the read must fail";
    } catch (const SceneError& e) {
        message = e.what();
    }
    for (const std::string& part : bad.expected) EXPECT_NE(message.find(part), std::string::npos) << message;
}

// An empty path and "." both come down to the content folder itself, hence the folder message; the
// empty one is shown as a pair of quotes so that the message still names something. The size limit
// of 67108864 bytes is 64 * 1024 * 1024, and huge.json at 2147483648 is 32 times that. The missing
// scene lies in a folder that the fixture does not create either.
const BadFile kBadFiles[] = {
    {"PrefabIsAFifo",
     Reader::Prefab,
     "pipe.json",
     {"pipe.json: cannot read", "not a regular file",
      "the prefab used at scenes/test.json: /objects/0/prefab"}},
    {"PrefabIsAFolder", Reader::Prefab, "prefabs", {"prefabs: cannot read", "it is a folder, not a file"}},
    {"PrefabPathIsEmpty",
     Reader::Prefab,
     "",
     {"\"\": cannot read", "it is a folder", "used at scenes/test.json"}},
    {"PrefabPathIsDot", Reader::Prefab, ".", {".: cannot read", "it is a folder"}},
    {"AssetIsAFifo",
     Reader::Asset,
     "pipe.json",
     {"pipe.json: cannot read", "not a regular file", "the asset used at scenes/test.json"}},
    {"SceneIsAFolder", Reader::Scene, "prefabs", {"prefabs: cannot read", "it is a folder"}},
    {"SceneIsMissing", Reader::Scene, "scenes/none.json", {"scenes/none.json: cannot read", "No such file"}},
    {"BuildListTooBig",
     Reader::BuildList,
     "huge.json",
     {"huge.json: cannot read", "the file is 2147483648 bytes", "at most 67108864 bytes"}},
    {"BuildListIsAFifo", Reader::BuildList, "pipe.json", {"pipe.json: cannot read", "not a regular file"}},
};

// Each row gets its own fixture, and with it a temporary folder with a new FIFO and a new large
// file.
INSTANTIATE_TEST_SUITE_P(Table, BadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

// ---- how deep prefabs may nest --------------------------------------------------------------------

// A chain of prefab files, each holding an instance of the next: as deep as a file's values may
// nest it loads; deeper (a generated runaway of 5,000) is refused at the first link too many,
// without walking the whole chain for each link.
TEST_F(SceneLoaderTest, PrefabChainsNestAsDeepAsValuesDoAndNoDeeper) {
    const struct {
        int length;
        bool loads;
    } cases[] = {{1, true}, {64, true}, {65, false}, {5000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("a chain of " + std::to_string(c.length));
        platform::TempFolder folder{"campus-chain"};
        std::filesystem::create_directory(folder.path() / "prefabs");
        for (int i = 0; i < c.length; ++i) {
            const std::string child = i + 1 < c.length ? R"(, "children": [{"prefab": "prefabs/p)" +
                                                             std::to_string(i + 1) + ".json\"}]"
                                                       : "";
            std::ofstream(folder.path() / "prefabs" / ("p" + std::to_string(i) + ".json"))
                << R"({"objects": [{"name": "P)" << i << '"' << child << "}]}";
        }
        engine().SetContentRoot(folder.path().string());
        std::string message;
        try {
            auto roots = SceneLoader::LoadString(engine(), R"({"objects": [{"prefab": "prefabs/p0.json"}]})",
                                                 "scenes/chain.json");
            ASSERT_EQ(roots.size(), 1u);
            const SceneObject* o = roots.front().get();
            int depth = 1;
            while (o->ChildCount() > 0) {
                o = &o->Child(0);
                ++depth;
            }
            EXPECT_EQ(depth, c.length) << "every link is built";
        } catch (const SceneError& e) {
            message = e.what();
        }
        if (c.loads) {
            EXPECT_EQ(message, "");
        } else {
            EXPECT_NE(
                message.find("prefabs/p63.json: /objects/0/children/0/prefab: prefab instances nest deeper "
                             "than 64 files (scenes/chain.json -> ... -> prefabs/p64.json)"),
                std::string::npos)
                << message;
        }
    }
}
