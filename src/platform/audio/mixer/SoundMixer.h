#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

namespace platform {

class Engine;
class AudioSource;
class SceneObject;

// Plays the engine's audio sources on the sound device through SDL2_mixer: each frame it brings
// the device in line with what the sources say (started, restarted, paused, stopped, their heard
// volume) and with the listener's pause. The game's timing never depends on it: sources keep
// their own clocks, so headless runs and windowed ones agree.
class SoundMixer {
  public:
    // Sounds are paths under `contentRoot`. Without a sound device nothing plays (logged once).
    explicit SoundMixer(std::filesystem::path contentRoot);
    ~SoundMixer();
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    bool open() const { return open_; }
    void Update(Engine& engine);
    // Stops everything (before the engine and its sources go away).
    void StopAll();

    // What the device does for one source's clip now.
    struct Voice {
        bool playing = false;
        bool paused = false;
        int volume = 0;  // 0..128
    };
    Voice VoiceOf(const AudioSource& source) const;

  private:
    struct Playing {
        int channel = -1;
        std::uint32_t plays = 0;
        std::string file;
        bool seen = false;
    };
    void* Chunk(const std::string& file);
    int Start(const std::string& file, bool loop);
    void Sync(const AudioSource& source);
    void Walk(SceneObject& object);
    bool Holds(int channel, const std::string& file);

    std::filesystem::path root_;
    bool open_ = false;
    std::map<std::string, void*> chunks_;  // null: failed to load, said once
    std::unordered_map<const AudioSource*, Playing> sources_;
    std::unordered_map<const AudioSource*, std::uint32_t> oneShotsSeen_;
    bool listenerPaused_ = false;
};

}  // namespace platform
