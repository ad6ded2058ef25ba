#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/HookList.h"
#include "core/LayerNames.h"
#include "core/Log.h"
#include "core/PublishedComponents.h"
#include "core/Random.h"
#include "core/SceneObject.h"
#include "core/Scheduler.h"
#include "core/ServiceTable.h"

namespace platform {

class SettingsStore;
class PhysicsWorld;
class Navigation;
class AssetCache;
class Scenes;
class Input;
class AudioListener;
class Toasts;
class Strings;
class Analytics;
class RewardedVideoNetwork;
class RewardedVideoSimulator;
class SecondVideoNetwork;
class SecondVideoSimulator;
class HttpClient;
class RuntimePictures;
class Animators;
class QualitySettings;
class DeviceInfo;
class AddressOpener;
class DateClock;
class Pinger;
class Permissions;

// The engine's clock. Game time follows the time scale; real time does not.
struct Clock {
    double realTime = 0;
    double time = 0;  // game time
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    int maxFixedStepsPerFrame = 8;
    double fixedTime = 0;  // game time consumed by fixed steps
    std::uint64_t frameCount = 0;
};

// Owns the world (the root objects), drives frames and physics steps, and owns the services it
// hands to components: a fresh engine is a fresh world, with nothing left over from another.
// Single-threaded. Components reach their engine through their object (`Owner().engine()`); only
// the static helpers that have no object to ask (the log, the saved-key helpers) reach an ambient
// one: the engine running a frame or held by a Scope, else the newest engine alive.
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();
    // While it lives, `engine` is the one the log and the saved-key helpers reach: for a caller that
    // drives one of several live engines from outside its frame (clicks, a bot's inputs).
    class Scope {
      public:
        explicit Scope(Engine& engine);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        Engine* outer_;
    };

    // One frame of `dt` real seconds, in the documented order.
    void Tick(double dt);

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Scheduler& routines() { return scheduler_; }

    // A new empty root object, active at once.
    SceneObject& CreateObject(std::string name);
    // Takes a tree built outside the world and activates it.
    SceneObject& AddRoot(std::unique_ptr<SceneObject> root);
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
    // A root or descendant by path from the world's roots ("HUD/Pause"); nullptr when absent.
    SceneObject* Find(std::string_view path) const;

    // Deferred to the end of the frame.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // Destroys now every root not marked to survive (their sequences end with them).
    void DestroyAllButSurvivors();
    // Runs `load` at the end of the frame (after deferred destroys); a later request replaces it.
    void RequestSceneLoad(std::function<void()> load);
    bool SceneLoadPending() const { return static_cast<bool>(pendingLoad_); }

    // Runs `call` at the end of this frame (the next one when called outside a frame), after the
    // end-of-frame waits and before deferred destroys. Calls deferred by a deferred call run at the
    // end of the frame after.
    void CallDeferred(std::function<void()> call);

    // ---- services ----
    // The settings store; an in-memory one unless the application sets a file store.
    SettingsStore& Settings();
    void SetSettings(std::unique_ptr<SettingsStore> store);
    PhysicsWorld& physics() { return *physics_; }
    // The navigation mesh and its crowd, stepped after each physics step.
    Navigation& navigation() { return *navigation_; }
    // The content folder and its data assets; the scenes of its build list.
    AssetCache& assets() { return *assets_; }
    Scenes& scenes() { return *scenes_; }
    // Sets the content folder: empties the asset cache and forgets the build list.
    void SetContentRoot(const std::string& root);
    Input& input() { return *input_; }
    // The live animators, advanced after LateUpdate.
    Animators& animators() { return *animators_; }
    AudioListener& audio() { return *audio_; }
    Toasts& toasts() { return *toasts_; }
    // The texts a player reads, by language.
    Strings& strings() { return *strings_; }
    Analytics& analytics() { return *analytics_; }
    Random& random() { return random_; }
    LayerNames& layers() { return layers_; }
    LogBook& log() { return log_; }
    // The rewarded-video network; the local simulator unless another is set.
    RewardedVideoNetwork& ads() { return *ads_; }
    void SetAds(std::unique_ptr<RewardedVideoNetwork> network);
    // The simulator when it is the network in use, else nullptr (tests and the runner set outcomes).
    RewardedVideoSimulator* adSimulator();
    // The second rewarded-video network (by placement); its local simulator unless another is set.
    SecondVideoNetwork& secondAds() { return *secondAds_; }
    void SetSecondAds(std::unique_ptr<SecondVideoNetwork> network);
    SecondVideoSimulator* secondAdSimulator();
    // The web client, polled at the start of each frame; nullptr until the application sets one.
    HttpClient* http() { return http_.get(); }
    void SetHttp(std::unique_ptr<HttpClient> client);
    // Pictures made while the game runs (downloaded icons), which UI images name "runtime:...".
    RuntimePictures& pictures() { return *pictures_; }
    // The renderer's quality level; the machine's memory and model; opening web addresses;
    // today's date (for the daily calendar).
    QualitySettings& quality() { return *quality_; }
    DeviceInfo& device() { return *device_; }
    AddressOpener& opener() { return *opener_; }
    DateClock& dateClock() { return *dateClock_; }
    // Pings (the system's echo sockets unless another is set), polled at the start of each frame;
    // the runtime permissions.
    Pinger& pinger() { return *pinger_; }
    void SetPinger(std::unique_ptr<Pinger> pinger);
    Permissions& permissions() { return *permissions_; }
    // Asks the application to end after this frame (it checkpoints the store as it closes).
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // One survivor per type: whether `c` is the first live component of its survivor type (its
    // object then survives scene loads). A later one of the same type stays inert.
    bool AdmitSurvivor(Component& c);

    // Services by type that the pieces above the core register (the game's reward hub, its ad state).
    ServiceTable& services() { return services_; }

    // The components the game names by type (its level controller, its sound player), this engine's only.
    PublishedComponents& published() { return published_; }
    const PublishedComponents& published() const { return published_; }

    // Counts components going live and leaving (activation, enabling, destruction), so a cache
    // of what the world holds (the renderer's draw list) knows when to look again.
    std::uint64_t liveChanges() const { return liveChanges_; }

    // Engine systems (physics, animators) hook into the frame here.
    enum class Phase { FixedStep, AfterLateUpdate, FrameStart };
    void AddSystem(Phase phase, std::function<void()> step);

  private:
    friend class Component;
    friend class SceneObject;
    friend class Transform;

    void Register(Component& c);
    void Unregister(Component& c);
    void JoinHookLists(Component& c);
    void RemoveFromStarts(Component& c);
    void RunDestroys();
    void RunSystems(Phase phase);
    void RunDeferred();
    void ForgetSurvivor(Component& c);
    // The engine's own bookkeeping as it begins and ends (the services are made around these).
    void JoinChain();
    void TearDownWorld();
    void LeaveChain();
    void DestroyNow(SceneObject& object);
    void Release(SceneObject& object);
    void RunOnDestroy(SceneObject& object);

    Clock clock_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    // Live components waiting for their Start (null where one left), then the started ones by hook.
    std::vector<Component*> starts_;
    HookList updates_{1}, fixedUpdates_{2}, lateUpdates_{3};
    std::uint64_t liveTickets_ = 0;
    std::vector<SceneObject*> destroyObjects_;
    std::vector<SceneObject*> unloadList_;   // scratch of DestroyAllButSurvivors, kept for its capacity
    std::vector<SceneObject*> unloadCalls_;  // the same unload's roots whose trees have OnDestroy work
    std::vector<Component*> destroyComponents_;
    std::function<void()> pendingLoad_;
    std::vector<std::function<void()>> deferred_, deferredRunning_;
    std::vector<std::function<void()>> systems_[3];
    std::unordered_map<std::type_index, Component*> survivors_;
    PublishedComponents published_;
    // Services. The log book and settings go last, so teardown callbacks can still log and save.
    LogBook log_;
    ServiceTable services_;
    std::unique_ptr<SettingsStore> settings_;
    Random random_;
    LayerNames layers_;
    std::shared_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Navigation> navigation_;
    std::unique_ptr<AssetCache> assets_;
    std::unique_ptr<Scenes> scenes_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Animators> animators_;
    std::unique_ptr<AudioListener> audio_;
    std::unique_ptr<Toasts> toasts_;
    std::unique_ptr<Strings> strings_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<RewardedVideoNetwork> ads_;
    std::unique_ptr<SecondVideoNetwork> secondAds_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<RuntimePictures> pictures_;
    std::unique_ptr<QualitySettings> quality_;
    std::unique_ptr<DeviceInfo> device_;
    std::unique_ptr<AddressOpener> opener_;
    std::unique_ptr<DateClock> dateClock_;
    std::unique_ptr<Pinger> pinger_;
    std::unique_ptr<Permissions> permissions_;
    bool quitRequested_ = false;
    std::uint64_t liveChanges_ = 0;
    Engine* previous_ = nullptr;
};

}  // namespace platform
