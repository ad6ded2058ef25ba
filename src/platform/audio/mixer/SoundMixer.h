#pragma once
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/AudioSource.h"
#include "audio/VoiceMixer.h"
#include "core/Math.h"

namespace platform {

class Engine;
class SceneObject;

// Plays the engine's audio sources on the sound device: each frame it brings the voices in line
// with what the sources say (started, restarted, paused, stopped, their volume and pitch), places
// each source against the listener (the camera in view), applies the bus volumes, ducks music and
// effects under a voiced line, fades music in and out, and keeps the loudest sounds when more
// play than there are voices. The device's thread only mixes the voices made up front, so it never
// allocates. The game's timing never depends on any of it: sources keep their own clocks, so
// headless runs and windowed ones agree.
class SoundMixer {
  public:
    // `Device` plays on the sound device; `Offline` mixes only when Render asks (tests, tools).
    enum class Output { Device, Offline };
    // Sounds are paths under `contentRoot`. Without a sound device nothing plays (logged once).
    explicit SoundMixer(std::filesystem::path contentRoot, Output output = Output::Device);
    ~SoundMixer();
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    bool open() const { return open_; }
    // Follows the sources; fades and ducking move by the real time since the last update.
    void Update(Engine& engine);
    // Stops everything (before the engine and its sources go away).
    void StopAll();
    // Mixes the next `frames` stereo frames into `out` (2 × frames floats), as the device would.
    void Render(float* out, std::size_t frames);
    int sampleRate() const { return rate_; }
    // Waits for the files being decoded beside the game (tests, tools).
    void WaitForDecodes();

    // What the device does for one source's clip now.
    struct Voice {
        bool playing = false;
        bool paused = false;
        int volume = 0;  // 0..128, the louder ear
        float left = 0;  // the gain of each ear, 0..1
        float right = 0;
        float pitch = 1;
        double seconds = 0;  // how far into its clip the voice is
    };
    Voice VoiceOf(const AudioSource& source) const;
    // How far music and effects are turned down under a voiced line now (1: not at all).
    float duck() const { return duck_; }
    int voicesPlaying() const;
    // Clips decoded and held now, for tests.
    std::size_t clipsHeld() const { return clips_.size(); }

  private:
    struct Decoded {
        void* chunk = nullptr;
        std::string error;
    };
    struct Clip {
        void* chunk = nullptr;  // null: failed to load (said once) or still being decoded
        VoiceMixer::Clip samples;
        double lastHeard = 0;           // real time a voice last played it
        std::future<Decoded> decoding;  // valid while the file is decoded beside the game
    };
    // A source's clip as the mixer plays it.
    struct Playing {
        int voice = -1;
        std::uint32_t plays = 0;
        std::string file;
        bool seen = false;
        float fade = 1;  // music rises from 0 when it starts
        // This frame's wish, before the voices are shared out.
        bool wanted = false;
        AudioSource::Bus bus = AudioSource::Bus::Effects;
        bool loop = false;
        float left = 0, right = 0, pitch = 1;
        bool paused = false;
        double from = 0;  // frames into the clip, for a voice given back after being dropped
    };
    // A one-shot or music fading out after its source let it go: it plays on by itself.
    struct Loose {
        int voice = -1;
        std::string file;
        AudioSource::Bus bus = AudioSource::Bus::Effects;
        float left = 0, right = 0, pitch = 1;  // before the bus, the master volume and ducking
        float fade = 1;
        bool fadingOut = false;
    };

    // The clip of `file`, loaded on first use. On the device an Ogg Vorbis file (the music, the
    // voices) is decoded on a thread of its own, and its clip has no samples until that is done,
    // unless `wait`.
    Clip& ClipFor(const std::string& file, bool wait = false);
    static Decoded Decode(const std::string& path);
    static void Take(Clip& clip, const Decoded& decoded, const std::string& path);
    void Sync(const AudioSource& source, const Vec3& ear, const Vec3& right);
    void Walk(SceneObject& object, const Vec3& ear, const Vec3& right);
    void Retire(Playing& p);
    float BusGain(AudioSource::Bus bus) const;
    void ShareOutVoices();
    // Frees the decoded samples of long clips (the music) no voice has played for a while.
    void ForgetUnheardClips(double now);
    void MixLocked(float* out, std::size_t frames);
    // The voices, locked for one statement: `Voices()->Stop(v)`.
    struct LockedVoices {
        std::unique_lock<std::mutex> hold;
        VoiceMixer& voices;
        VoiceMixer* operator->() const { return &voices; }
    };
    LockedVoices Voices();
    static void DeviceCallback(void* self, std::uint8_t* stream, int bytes);

    std::filesystem::path root_;
    Output output_;
    bool open_ = false;
    int rate_ = 44100;
    std::map<std::string, Clip> clips_;
    std::unordered_map<const AudioSource*, Playing> sources_;
    std::unordered_map<const AudioSource*, std::uint32_t> oneShotsSeen_;
    std::vector<Loose> loose_;
    // This frame's listener, as the sources were walked.
    float master_ = 1;
    float buses_[3] = {1, 1, 1};
    bool listenerPaused_ = false;
    float fadeStep_ = 1;
    int maxVoices_ = 24;
    bool voiced_ = false;
    float duck_ = 1;
    double lastUpdate_ = -1;  // the engine's real time at the last update
    double now_ = 0;          // and at this one

    // The device's thread mixes under this lock; the game's thread takes it only for each call
    // that steers a voice, never while it decodes or frees a clip (the sound library takes the
    // device's own lock for those, which the device's thread holds while it waits for this one).
    // Everything else here is the game's thread's alone.
    mutable std::mutex lock_;
    VoiceMixer voices_;
    std::vector<float> scratch_;  // the device's mix, made up front
};

}  // namespace platform
