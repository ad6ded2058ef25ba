#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "audio/AudioClip.h"
#include "core/Component.h"
#include "reflect/Authored.h"

namespace platform {

// Plays a clip; it counts as playing while the clip's length of game time runs (forever when
// looping), so a time scale of 0 holds a sound where it is. One-shots play beside the clip.
class AudioSource : public Component {
  public:
    // Which of the listener's volumes a source is heard under: music fades and ducks under voices,
    // effects duck, voices are what the rest makes way for.
    enum class Bus { Music, Effects, Voices };
    // A point of a placed source's loudness by its distance from the listener, in metres.
    struct RolloffPoint {
        float distance = 0;
        float gain = 1;
        static void Describe(TypeBuilder<RolloffPoint>& t);
    };

    AssetRef<AudioClip> clip;
    float volume = 1.0f;
    // How fast the clip plays, which raises or lowers its pitch with it: 2 is twice as fast and an
    // octave up, 1 the clip as recorded. It may change while the clip plays (an engine revving); a
    // clip that does not loop lasts its length at the pitch it was started with.
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    Bus bus = Bus::Effects;
    // A placed source is heard from where its object stands: quieter with distance by `rolloff`
    // (straight lines between the points, held at the first and last) and panned by which side of
    // the listener it is on. One not placed is heard the same everywhere, in the middle.
    bool placed = false;
    std::vector<RolloffPoint> rolloff{{1.0f, 1.0f}, {10.0f, 0.5f}, {40.0f, 0.0f}};

    void Play();
    void PlayOneShot(const AudioClip& oneShot);
    void Stop();
    void Pause();
    // Goes on from where Pause left the clip.
    void UnPause();
    bool isPlaying() const;
    // Seconds of the clip played so far (0 when stopped).
    float time() const;
    // The loudness heard: nothing when muted or the listener is paused.
    float EffectiveVolume() const;
    // The name of the last clip started by Play or PlayOneShot, for tests and the runner's log.
    const std::string& lastPlayedName() const { return lastPlayedName_; }

    // For the sound mixer. How many times Play started the clip (a restart is a new play); whether
    // the clip itself sounds now or is held by Pause; the one-shots started so far and the last one.
    std::uint32_t plays() const { return plays_; }
    bool clipPlaying() const;
    bool clipPaused() const { return startedAt_ >= 0 && pausedElapsed_ >= 0; }
    std::uint32_t oneShots() const { return oneShots_; }
    const std::string& lastOneShotFile() const { return lastOneShotFile_; }

    void Awake() override;
    // A source on an object switched off falls silent.
    void OnDisable() override { Stop(); }
    static void Describe(TypeBuilder<AudioSource>& t);

  private:
    double startedAt_ = -1;    // game time of the last Play; < 0 when stopped
    float playingLength_ = 0;  // in game time, at the pitch Play started the clip with
    float playingPitch_ = 1;
    double pausedElapsed_ = -1;  // how far the clip had played when paused; < 0 when not paused
    double oneShotEndsAt_ = -1;
    std::string lastPlayedName_;
    std::uint32_t plays_ = 0;
    std::uint32_t oneShots_ = 0;
    std::string lastOneShotFile_;
};

template <>
inline const EnumNames EnumNamesOf<AudioSource::Bus> = {{"Music", 0}, {"Effects", 1}, {"Voices", 2}};

}  // namespace platform
