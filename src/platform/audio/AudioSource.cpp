/*
 * Tracks playback as times on the game clock instead of rendering sound. Play records a start and
 * fixes the pitch and length, Pause turns that start into an elapsed amount, and UnPause turns it
 * back. Queries compare these with the clock when asked, so a finished clip keeps its start until
 * Stop or a new Play. One-shots have their own end time, which Pause leaves running.
 */
#include "audio/AudioSource.h"

#include <cmath>

#include "audio/AudioListener.h"
#include "core/Engine.h"
#include "reflect/Reflection.h"

namespace platform {
namespace {
double GameTime(const Engine& engine) {
    return engine.clock().time;
}
}  // namespace

void AudioSource::Play() {
    startedAt_ = GameTime(engine());
    pausedElapsed_ = -1;
    playingPitch_ = pitch > 0 ? pitch : 1.0f;
    // A 3 second clip at pitch 2 lasts 1.5 seconds; without a clip the length is 0, so even a
    // looping source is not playing.
    playingLength_ = clip ? clip->length / playingPitch_ : 0.0f;
    if (clip) lastPlayedName_ = clip->name;
    ++plays_;
}

void AudioSource::PlayOneShot(const AudioClip& oneShot) {
    const double ends = GameTime(engine()) + oneShot.length;
    // Overlapping one-shots share the latest end, so a short one never cuts a longer one's time.
    if (ends > oneShotEndsAt_) oneShotEndsAt_ = ends;
    lastPlayedName_ = oneShot.name;
    lastOneShotFile_ = oneShot.file.path;
    ++oneShots_;
}

void AudioSource::Stop() {
    startedAt_ = -1;
    pausedElapsed_ = -1;
    oneShotEndsAt_ = -1;
}

void AudioSource::Pause() {
    if (startedAt_ < 0 || pausedElapsed_ >= 0) return;
    pausedElapsed_ = GameTime(engine()) - startedAt_;
}

void AudioSource::UnPause() {
    if (pausedElapsed_ < 0) return;
    // Moves the start past the time spent paused: started at 10, paused at 12, resumed at 20 gives
    // 18, still 2 seconds in.
    startedAt_ = GameTime(engine()) - pausedElapsed_;
    pausedElapsed_ = -1;
}

bool AudioSource::isPlaying() const {
    if (oneShotEndsAt_ >= 0 && GameTime(engine()) < oneShotEndsAt_) return true;
    return clipPlaying();
}

bool AudioSource::clipPlaying() const {
    if (startedAt_ < 0 || pausedElapsed_ >= 0) return false;
    return loop ? playingLength_ > 0 : GameTime(engine()) - startedAt_ < playingLength_;
}

float AudioSource::time() const {
    if (startedAt_ < 0 || playingLength_ <= 0) return 0.0f;
    const double elapsed = pausedElapsed_ >= 0 ? pausedElapsed_ : GameTime(engine()) - startedAt_;
    // Wraps in game time, then scales to clip time: with that 1.5 second length, 4 seconds elapsed
    // leaves 1, which is 2 seconds into the clip.
    if (loop)
        return static_cast<float>(std::fmod(elapsed, static_cast<double>(playingLength_)) * playingPitch_);
    return elapsed < playingLength_ ? static_cast<float>(elapsed * playingPitch_) : 0.0f;
}

float AudioSource::EffectiveVolume() const {
    if (mute || engine().audio().paused()) return 0.0f;
    return volume * engine().audio().volume();
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::RolloffPoint::Describe(TypeBuilder<RolloffPoint>& t) {
    t.Field("distance", &RolloffPoint::distance);
    t.Field("gain", &RolloffPoint::gain);
}

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume);
    t.Field("pitch", &AudioSource::pitch, FieldBound::Positive);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("mute", &AudioSource::mute);
    t.Field("bus", &AudioSource::bus);
    t.Field("placed", &AudioSource::placed);
    t.Field("rolloff", &AudioSource::rolloff);
    t.Method<&AudioSource::Play>("Play");
    t.Method<&AudioSource::Stop>("Stop");
    t.Method<&AudioSource::Pause>("Pause");
    t.Method<&AudioSource::UnPause>("UnPause");
}

}  // namespace platform
