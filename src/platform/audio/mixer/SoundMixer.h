#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace platform {

class Engine;
class AudioSource;
class PitchedVoice;
class SceneObject;

// Plays the engine's audio sources on the sound device through SDL2_mixer: each frame it brings
// the device in line with what the sources say (started, restarted, paused, stopped, their heard
// volume and pitch) and with the listener's pause. The game's timing never depends on it: sources keep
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
        int volume = 0;   // 0..128
        float pitch = 1;  // how fast the clip runs through (1 without a pitched voice)
    };
    Voice VoiceOf(const AudioSource& source) const;

  private:
    struct Playing {
        int channel = -1;
        std::uint32_t plays = 0;
        std::string file;
        bool seen = false;
        // The clip's samples at the source's pitch, rendered on the device's thread; none when the
        // device's sample format is not 16-bit. Freed only once its channel is halted.
        std::unique_ptr<PitchedVoice> voice;
    };
    void* Chunk(const std::string& file);
    // Starts `file` on a free channel; with `voice`, as a pitched voice that it sets there.
    int Start(const std::string& file, bool loop, std::unique_ptr<PitchedVoice>* voice = nullptr);
    void Release(Playing& p);
    void Sync(const AudioSource& source);
    void Walk(SceneObject& object);
    bool Holds(int channel, const std::string& file);

    std::filesystem::path root_;
    bool open_ = false;
    int deviceChannels_ = 0;               // samples per frame, when the device takes 16-bit samples; else 0
    std::map<std::string, void*> chunks_;  // null: failed to load, said once
    std::unordered_map<const AudioSource*, Playing> sources_;
    std::unordered_map<const AudioSource*, std::uint32_t> oneShotsSeen_;
    bool listenerPaused_ = false;
};

}  // namespace platform
