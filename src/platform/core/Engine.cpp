#include "core/Engine.h"

#include <algorithm>
#include <cassert>

#include "ads/RewardedVideoSimulator.h"
#include "analytics/Analytics.h"
#include "audio/AudioListener.h"
#include "core/Log.h"
#include "device/Toasts.h"
#include "input/Input.h"
#include "net/HttpClient.h"
#include "physics/PhysicsWorld.h"
#include "scene/AssetCache.h"
#include "scene/Scenes.h"
#include "store/SettingsStore.h"

namespace platform {
namespace {
// The engine that components, the log and the loader reach without being handed one: the newest
// engine alive. It is the one process-wide pointer; everything else hangs off the engine.
Engine* g_current = nullptr;
constexpr int kStartList = 0, kUpdateList = 1, kFixedList = 2, kLateList = 3;
constexpr std::uint8_t kListHook[4] = {kHookStart, kHookUpdate, kHookFixedUpdate, kHookLateUpdate};
}  // namespace

Engine::Engine()
    : physics_(PhysicsWorld::Create()),
      assets_(std::make_unique<AssetCache>()),
      scenes_(std::make_unique<Scenes>(*this)),
      input_(std::make_unique<Input>()),
      audio_(std::make_unique<AudioListener>()),
      toasts_(std::make_unique<Toasts>()),
      analytics_(std::make_unique<Analytics>()),
      ads_(std::make_unique<RewardedVideoSimulator>()),
      previous_(g_current) {
    g_current = this;
    for (auto& l : lists_) l.items.reserve(1024);
    destroyObjects_.reserve(64);
    destroyComponents_.reserve(64);
}

Engine::~Engine() {
    RunDestroys();
    // Tear the world down with its callbacks, so singletons clear themselves.
    for (auto& root : roots_) root->survivesSceneLoad = false;
    DestroyAllButSurvivors();
    scheduler_.StopAll();
    deferred_.clear();
    http_.reset();
    settings_.reset();
    g_current = previous_;
}

Engine& Engine::Current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

Engine* Engine::CurrentOrNull() {
    return g_current;
}

SceneObject& Engine::CreateObject(std::string name) {
    return AddRoot(std::make_unique<SceneObject>(std::move(name)));
}

SceneObject& Engine::AddRoot(std::unique_ptr<SceneObject> root) {
    SceneObject& r = *root;
    r.parent_ = nullptr;
    roots_.push_back(std::move(root));
    r.SetInWorld(true);
    return r;
}

SceneObject* Engine::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name == first) {
            return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

// ---- hook lists -------------------------------------------------------------------------------
void Engine::Register(Component& c) {
    if (!c.started_ && !(c.hooks_ & kHookStart)) c.started_ = true;
    if (!c.started_) AddTo(kStartList, c);
    for (int l = kUpdateList; l <= kLateList; ++l) {
        if (c.hooks_ & kListHook[l]) AddTo(l, c);
    }
}

void Engine::Unregister(Component& c) {
    for (int l = 0; l < 4; ++l) RemoveFrom(l, c);
}

void Engine::AddTo(int list, Component& c) {
    if (c.listIndex_[list] != Component::kNotListed) return;
    c.listIndex_[list] = static_cast<std::uint32_t>(lists_[list].items.size());
    lists_[list].items.push_back(&c);
}

void Engine::RemoveFrom(int list, Component& c) {
    const std::uint32_t i = c.listIndex_[list];
    if (i == Component::kNotListed) return;
    // Leave a hole: the list may be walked right now. Holes are closed between walks.
    lists_[list].items[i] = nullptr;
    ++lists_[list].holes;
    c.listIndex_[list] = Component::kNotListed;
}

void Engine::Compact(int list) {
    HookList& l = lists_[list];
    if (l.holes == 0) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < l.items.size(); ++r) {
        if (Component* c = l.items[r]) {
            c->listIndex_[list] = static_cast<std::uint32_t>(w);
            l.items[w++] = c;
        }
    }
    l.items.resize(w);
    l.holes = 0;
}

// ---- the frame --------------------------------------------------------------------------------
void Engine::Tick(double dt) {
    Clock& c = clock_;
    c.unscaledDeltaTime = static_cast<float>(dt);
    c.realTime += dt;
    c.deltaTime = static_cast<float>(dt * c.timeScale);
    ++c.frameCount;
    if (http_) http_->Poll();
    RunSystems(Phase::FrameStart);

    // Fixed steps while the scaled time allows; past the cap the backlog is dropped.
    const double scaled = dt * c.timeScale;  // accumulated in double: long runs keep exact frame times
    const double target = c.time + scaled;
    int steps = 0;
    while (c.fixedTime + c.fixedDeltaTime <= target + 1e-9 && steps < c.maxFixedStepsPerFrame) {
        c.fixedTime += c.fixedDeltaTime;
        ++steps;
        auto& fixed = lists_[kFixedList].items;
        for (std::size_t i = 0, n = fixed.size(); i < n; ++i) {
            if (Component* comp = fixed[i]; comp && comp->started_) comp->FixedUpdate();
        }
        Compact(kFixedList);
        physics_->Step(c.fixedDeltaTime);
        RunSystems(Phase::FixedStep);
    }
    if (steps == c.maxFixedStepsPerFrame && c.fixedTime + c.fixedDeltaTime <= target) c.fixedTime = target;

    c.time = target;
    scheduler_.SetClock(c.time, c.frameCount);

    // Start, once, before the first Update (also for components enabled by another's Start).
    auto& starts = lists_[kStartList].items;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        Component* comp = starts[i];
        if (!comp) continue;
        RemoveFrom(kStartList, *comp);
        comp->started_ = true;
        comp->Start();
    }
    Compact(kStartList);

    auto& updates = lists_[kUpdateList].items;
    for (std::size_t i = 0, n = updates.size(); i < n; ++i) {
        if (Component* comp = updates[i]; comp && comp->started_) comp->Update();
    }
    Compact(kUpdateList);

    scheduler_.ResumeDue(c.time, c.frameCount);

    auto& lates = lists_[kLateList].items;
    for (std::size_t i = 0, n = lates.size(); i < n; ++i) {
        if (Component* comp = lates[i]; comp && comp->started_) comp->LateUpdate();
    }
    Compact(kLateList);
    RunSystems(Phase::AfterLateUpdate);

    scheduler_.ResumeEndOfFrame();
    RunDeferred();
    RunDestroys();
    if (pendingLoad_) {
        auto load = std::move(pendingLoad_);
        pendingLoad_ = nullptr;
        load();
    }
}

void Engine::CallDeferred(std::function<void()> call) {
    deferred_.push_back(std::move(call));
}

void Engine::RunDeferred() {
    if (deferred_.empty()) return;
    // Swapped out first: what these calls defer waits for the next frame's end.
    deferredRunning_.swap(deferred_);
    for (auto& call : deferredRunning_) call();
    deferredRunning_.clear();
}

void Engine::RunSystems(Phase phase) {
    // By index: a system may add another (the first collider installs physics) while this runs.
    auto& list = systems_[static_cast<int>(phase)];
    for (std::size_t i = 0; i < list.size(); ++i) list[i]();
}

void Engine::AddSystem(Phase phase, std::function<void()> step) {
    systems_[static_cast<int>(phase)].push_back(std::move(step));
}

// ---- destroying -------------------------------------------------------------------------------
void Engine::Destroy(SceneObject& object) {
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    destroyObjects_.push_back(&object);
}

void Engine::Destroy(Component& component) {
    if (component.destroyed_) return;
    if (std::find(destroyComponents_.begin(), destroyComponents_.end(), &component) ==
        destroyComponents_.end())
        destroyComponents_.push_back(&component);
}

void Engine::RunOnDestroy(SceneObject& object) {
    for (auto& c : object.components_) {
        if (c->destroyed_) continue;
        c->destroyed_ = true;
        c->EndAllSequences();
        c->RunOnDestroy();
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) RunOnDestroy(*object.children_[i]);
}

void Engine::DestroyNow(SceneObject& object) {
    object.destroyPending_ = true;
    object.RefreshActive();  // switches the tree off: OnDisable, sequences end
    RunOnDestroy(object);
    Release(object);
}

void Engine::Release(SceneObject& object) {
    std::unique_ptr<SceneObject> owned;
    if (SceneObject* parent = object.parent_) {
        owned = parent->DetachChild(object);
    } else {
        auto it =
            std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == &object; });
        if (it != roots_.end()) {
            owned = std::move(*it);
            roots_.erase(it);
        }
    }
    owned.reset();
}

void Engine::RunDestroys() {
    while (!destroyComponents_.empty()) {
        Component* c = destroyComponents_.back();
        destroyComponents_.pop_back();
        if (c->destroyed_) continue;
        if (c->live_) c->LeaveLive();
        c->EndAllSequences();
        c->destroyed_ = true;
        c->RunOnDestroy();
        auto& list = c->owner_->components_;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
        if (it != list.end()) list.erase(it);
    }
    while (!destroyObjects_.empty()) {
        SceneObject* o = destroyObjects_.back();
        // One that goes with a pending ancestor is left to it.
        bool ancestorPending = false;
        for (SceneObject* p = o->parent_; p; p = p->parent_) ancestorPending |= p->destroyPending_;
        if (ancestorPending) {
            destroyObjects_.pop_back();
            o->destroyPending_ = false;  // it no longer sits in the list
            continue;
        }
        destroyObjects_.pop_back();
        o->destroyPending_ = false;
        DestroyNow(*o);
    }
}

void Engine::DestroyAllButSurvivors() {
    std::vector<SceneObject*> doomed;
    for (auto& r : roots_) {
        if (!r->survivesSceneLoad) doomed.push_back(r.get());
    }
    // In three passes over the whole scene, so no OnDisable or OnDestroy meets an object of the
    // scene that is already gone: everything off, then every OnDestroy, then the memory.
    for (SceneObject* o : doomed) {
        if (o->destroyPending_) {
            destroyObjects_.erase(std::remove(destroyObjects_.begin(), destroyObjects_.end(), o),
                                  destroyObjects_.end());
        }
        o->destroyPending_ = true;  // nothing switches it on again meanwhile
    }
    for (SceneObject* o : doomed) o->RefreshActive();
    for (SceneObject* o : doomed) RunOnDestroy(*o);
    for (SceneObject* o : doomed) Release(*o);
}

void Engine::RequestSceneLoad(std::function<void()> load) {
    pendingLoad_ = std::move(load);
}

SettingsStore& Engine::Settings() {
    if (!settings_) settings_ = SettingsStore::InMemory();
    return *settings_;
}

void Engine::SetSettings(std::unique_ptr<SettingsStore> store) {
    settings_ = std::move(store);
}

void Engine::SetContentRoot(const std::string& root) {
    assets_->SetContentRoot(root);
    scenes_->Reset();
}

void Engine::SetAds(std::unique_ptr<RewardedVideoNetwork> network) {
    ads_ = network ? std::move(network) : std::make_unique<RewardedVideoSimulator>();
}

RewardedVideoSimulator* Engine::adSimulator() {
    return dynamic_cast<RewardedVideoSimulator*>(ads_.get());
}

void Engine::SetHttp(std::unique_ptr<HttpClient> client) {
    http_ = std::move(client);
}

bool Engine::AdmitSurvivor(Component& c) {
    auto [it, added] = survivors_.try_emplace(std::type_index(typeid(c)), &c);
    if (!added && it->second != &c) return false;
    SceneObject& owner = c.Owner();
    owner.survivesSceneLoad = true;
    if (owner.Parent()) Log::Error(owner.name + ": only a root object survives a scene load");
    return true;
}

void Engine::ForgetSurvivor(Component& c) {
    const auto it = survivors_.find(std::type_index(typeid(c)));
    if (it != survivors_.end() && it->second == &c) survivors_.erase(it);
}

}  // namespace platform
