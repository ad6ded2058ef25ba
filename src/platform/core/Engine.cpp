#include "core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <iterator>

#include "core/Log.h"

namespace platform {
namespace {
// The engine that the log and the saved-key helpers reach without being handed one: the newest
// engine alive, unless a frame or a Scope names another (g_acting). Components never use it.
Engine* g_current = nullptr;
Engine* g_acting = nullptr;
// Engines made so far. Each engine's change count starts in a range of its own, so a cache keyed on
// an engine never takes a new engine made at a dead one's address for the one it knew.
std::atomic<std::uint64_t> g_enginesMade{0};
constexpr int kStartSlot = 0;  // the start list's place among a component's hook-list positions
}  // namespace

void Engine::JoinChain() {
    previous_ = g_current;
    g_current = this;
    liveChanges_ = (g_enginesMade.fetch_add(1) + 1) << 40;
    starts_.reserve(1024);
    updates_.Reserve(1024);
    fixedUpdates_.Reserve(1024);
    lateUpdates_.Reserve(1024);
    destroyObjects_.reserve(64);
    destroyComponents_.reserve(64);
}

void Engine::TearDownWorld() {
    RunDestroys();
    // Tear the world down with its callbacks, so singletons clear themselves.
    for (auto& root : roots_) root->survivesSceneLoad = false;
    DestroyAllButSurvivors();
    scheduler_.StopAll();
    deferred_.clear();
    // The game's services go once nothing of the world can reach them, before the networks they use.
    services_.Clear();
}

void Engine::LeaveChain() {
    if (g_acting == this) g_acting = nullptr;
    // Engines need not end in the order they began (a window's reload makes the next game before
    // the last one goes): take this one out of the chain wherever it sits.
    if (g_current == this) {
        g_current = previous_;
    } else {
        for (Engine* e = g_current; e; e = e->previous_) {
            if (e->previous_ == this) {
                e->previous_ = previous_;
                break;
            }
        }
    }
}

Engine& Engine::Current() {
    Engine* e = CurrentOrNull();
    assert(e && "no engine is running");
    return *e;
}

Engine* Engine::CurrentOrNull() {
    return g_acting ? g_acting : g_current;
}

Engine::Scope::Scope(Engine& engine) : outer_(g_acting) {
    g_acting = &engine;
}

Engine::Scope::~Scope() {
    g_acting = outer_;
}

SceneObject& Engine::CreateObject(std::string name) {
    return AddRoot(std::make_unique<SceneObject>(std::move(name)));
}

SceneObject& Engine::AddRoot(std::unique_ptr<SceneObject> root) {
    SceneObject& r = *root;
    r.parent_ = nullptr;
    r.transform_.MarkStale();
    roots_.push_back(std::move(root));
    r.SetInWorld(this, true);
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
    ++liveChanges_;
    c.GoingLive();
    c.liveTicket_ = ++liveTickets_;
    if (!c.started_ && !(c.hooks_ & kHookStart)) c.started_ = true;
    if (c.started_) {
        JoinHookLists(c);
    } else if (c.listIndex_[kStartSlot] == Component::kNotListed) {
        c.listIndex_[kStartSlot] = static_cast<std::uint32_t>(starts_.size());
        starts_.push_back(&c);
    }
}

void Engine::Unregister(Component& c) {
    ++liveChanges_;
    RemoveFromStarts(c);
    // Only the lists of the hooks it has: a scene unload switches off every component.
    if (c.hooks_ & kHookUpdate) updates_.Remove(c);
    if (c.hooks_ & kHookFixedUpdate) fixedUpdates_.Remove(c);
    if (c.hooks_ & kHookLateUpdate) lateUpdates_.Remove(c);
}

void Engine::JoinHookLists(Component& c) {
    if (c.hooks_ & kHookUpdate) updates_.Add(c);
    if (c.hooks_ & kHookFixedUpdate) fixedUpdates_.Add(c);
    if (c.hooks_ & kHookLateUpdate) lateUpdates_.Add(c);
}

void Engine::RemoveFromStarts(Component& c) {
    const std::uint32_t i = c.listIndex_[kStartSlot];
    if (i == Component::kNotListed) return;
    // Leave a hole: the list may be walked right now. The walk empties it.
    starts_[i] = nullptr;
    c.listIndex_[kStartSlot] = Component::kNotListed;
}

// ---- the frame --------------------------------------------------------------------------------
void Engine::Tick(double dt) {
    // Two engines ticked in turn each log and save into their own world.
    const Scope acting(*this);
    Clock& c = clock_;
    c.unscaledDeltaTime = static_cast<float>(dt);
    c.realTime += dt;
    c.deltaTime = static_cast<float>(dt * c.timeScale);
    ++c.frameCount;
    // The web client, the ad networks and the pinger poll first (the services installed them).
    RunSystems(Phase::FrameStart);

    // Fixed steps while the scaled time allows; past the cap the backlog is dropped.
    const double scaled = dt * c.timeScale;  // accumulated in double: long runs keep exact frame times
    const double target = c.time + scaled;
    int steps = 0;
    while (c.fixedTime + c.fixedDeltaTime <= target + 1e-9 && steps < c.maxFixedStepsPerFrame) {
        c.fixedTime += c.fixedDeltaTime;
        ++steps;
        fixedUpdates_.Walk([](Component& comp) { comp.FixedUpdate(); });
        // The physics step, then navigation, then what joined later.
        RunSystems(Phase::FixedStep);
    }
    if (steps == c.maxFixedStepsPerFrame && c.fixedTime + c.fixedDeltaTime <= target) c.fixedTime = target;

    c.time = target;
    scheduler_.SetClock(c.time, c.frameCount);

    // Start, once, before the first Update (also for components enabled by another's Start).
    // By index: a Start may switch on more components, which start in this same pass.
    for (std::size_t i = 0; i < starts_.size(); ++i) {
        Component* comp = starts_[i];
        if (!comp) continue;
        RemoveFromStarts(*comp);
        comp->started_ = true;
        JoinHookLists(*comp);
        comp->Start();
    }
    starts_.clear();  // every entry was taken out as it started

    updates_.Walk([](Component& comp) { comp.Update(); });

    scheduler_.ResumeDue(c.time, c.frameCount);

    lateUpdates_.Walk([](Component& comp) { comp.LateUpdate(); });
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
    if (component.destroyed_ || component.destroyPending_) return;
    component.destroyPending_ = true;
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
        // From the back: objects spawned while playing are the ones destroyed while playing, and
        // the erase then moves only the few roots made after them.
        auto it =
            std::find_if(roots_.rbegin(), roots_.rend(), [&](const auto& p) { return p.get() == &object; });
        if (it != roots_.rend()) {
            owned = std::move(*it);
            roots_.erase(std::next(it).base());
        }
    }
    owned.reset();
}

void Engine::RunDestroys() {
    while (!destroyComponents_.empty()) {
        Component* c = destroyComponents_.back();
        destroyComponents_.pop_back();
        c->destroyPending_ = false;
        if (c->destroyed_) continue;
        if (c->live_) c->LeaveLive();
        c->EndAllSequences();
        c->destroyed_ = true;
        c->RunOnDestroy();
        // From the back: components destroyed together are taken last-requested first, so a set
        // destroyed in order leaves from the end of the list and moves nothing.
        auto& list = c->owner_->components_;
        for (std::size_t i = list.size(); i-- > 0;) {
            if (list[i].get() == c) {
                list.erase(i);
                break;
            }
        }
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
    // A large scene does not fit in the caches, so every pass over its objects costs a trip to
    // memory per object: the passes below are the fewest that keep the callback order. The list
    // of doomed roots is the engine's own, kept between unloads: allocating and freeing a block
    // that size each time makes the allocator sweep its bins of freed small blocks.
    std::vector<SceneObject*> doomed = std::move(unloadList_);  // a nested call would start its own
    doomed.clear();
    bool anyPending = false;
    for (std::size_t i = 0, n = roots_.size(); i < n; ++i) {
        SceneObject::PrefetchAhead(roots_, i);
        const auto& r = roots_[i];
        if (r->survivesSceneLoad) continue;
        doomed.push_back(r.get());
        anyPending |= r->destroyPending_;
        r->destroyPending_ = true;  // nothing switches it on again meanwhile
    }
    // A doomed root that was waiting for its deferred destroy leaves that list now, in one pass.
    if (anyPending) {
        std::erase_if(destroyObjects_, [](const SceneObject* o) {
            return !o->parent_ && o->inWorld_ && !o->survivesSceneLoad;
        });
    }
    // Everything off, then every OnDestroy, then the memory: no OnDisable or OnDestroy meets an
    // object of the scene that is already gone. The first pass brings each object in from memory;
    // the trees that have OnDestroy work are noted while still cached, and only they are visited
    // again before the memory goes.
    std::vector<SceneObject*> calls = std::move(unloadCalls_);
    calls.clear();
    for (std::size_t i = 0, n = doomed.size(); i < n; ++i) {
        SceneObject::PrefetchAhead(doomed, i);
        SceneObject& r = *doomed[i];
        r.RefreshActive();
        if (r.HasDestroyWork()) calls.push_back(&r);
    }
    for (SceneObject* r : calls) RunOnDestroy(*r);

    // The doomed roots lie in roots_ in the order they were collected, so one merge over the
    // pointers takes them out and closes the gaps; ownership passes to `doomed`. One that a callback
    // moved under another object is released from there; one moved elsewhere among the roots is
    // found by search. Either kind leaves `doomed` as a null entry.
    std::vector<SceneObject*> elsewhere;
    std::size_t next = 0, kept = 0;
    for (auto& root : roots_) {
        if (next < doomed.size() && root.get() != doomed[next]) {
            while (next < doomed.size() && doomed[next]->parent_) {
                elsewhere.push_back(doomed[next]);
                doomed[next++] = nullptr;
            }
        }
        if (next < doomed.size() && root.get() == doomed[next]) {
            (void)root.release();  // owned through doomed[next] now
            ++next;
        } else {
            roots_[kept++] = std::move(root);
        }
    }
    roots_.resize(kept);
    for (std::size_t i = next; i < doomed.size(); ++i) {
        elsewhere.push_back(doomed[i]);
        doomed[i] = nullptr;
    }
    doomed.resize(next);
    for (SceneObject* o : elsewhere) Release(*o);
    // Last made first, as an object frees its own children and components; the allocator then
    // mostly gives each block straight back to the top of the heap instead of sorting it into bins.
    for (std::size_t i = doomed.size(); i-- > 0;) {
        SceneObject::PrefetchBehind(doomed, i);
        const std::unique_ptr<SceneObject> owned(doomed[i]);
        if (owned) owned->destroyPending_ = false;  // not in the deferred list (taken out above)
    }
    doomed.clear();
    unloadList_ = std::move(doomed);
    unloadCalls_ = std::move(calls);
}

void Engine::RequestSceneLoad(std::function<void()> load) {
    pendingLoad_ = std::move(load);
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
