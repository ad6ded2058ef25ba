#include "audio/mixer/SoundMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "audio/AudioListener.h"
#include "audio/SoundPlacement.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "render/Camera.h"

namespace platform {
namespace {
// Decoded, a minute of music is ten megabytes: clips this long are let go once unheard for a while
// (and decoded again if they come back); short effects stay.
constexpr std::size_t kForgettableFrames = std::size_t{44100} * 20;
constexpr double kForgetAfterSeconds = 30;
// Voices made up front; the listener's limit may only lower it.
constexpr int kVoices = 32;
// The longest device buffer mixed in one go; a longer one is mixed in pieces.
constexpr std::size_t kScratchFrames = 4096;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

SoundMixer::SoundMixer(std::filesystem::path contentRoot, Output output)
    : root_(std::move(contentRoot)), output_(output), voices_(kVoices), scratch_(kScratchFrames * 2) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("no sound device: ") + SDL_GetError());
        return;
    }
    // Clips are decoded to the device's rate as 16-bit stereo, which is what the voices read.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        Log::Error(std::string("no sound device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || format != AUDIO_S16SYS || channels != 2) {
        Log::Error("no sound device: it does not take 16-bit stereo");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    rate_ = frequency;
    open_ = true;
    if (output_ == Output::Device) Mix_HookMusic(&SoundMixer::DeviceCallback, this);
}

SoundMixer::~SoundMixer() {
    if (!open_) return;
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [file, clip] : clips_) {
        // A file still being decoded is waited for, and freed with the rest.
        if (clip.decoding.valid()) clip.chunk = clip.decoding.get().chunk;
        if (clip.chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(clip.chunk));
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundMixer::DeviceCallback(void* self, std::uint8_t* stream, int bytes) {
    auto& mixer = *static_cast<SoundMixer*>(self);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    std::size_t frames = static_cast<std::size_t>(bytes) / (2 * sizeof(std::int16_t));
    const std::lock_guard hold(mixer.lock_);
    while (frames > 0) {
        const std::size_t n = std::min(frames, kScratchFrames);
        mixer.MixLocked(mixer.scratch_.data(), n);
        for (std::size_t i = 0; i < n * 2; ++i) {
            const float s = std::clamp(mixer.scratch_[i], -1.0f, 1.0f);
            out[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
        }
        out += n * 2;
        frames -= n;
    }
}

SoundMixer::LockedVoices SoundMixer::Voices() {
    return LockedVoices{std::unique_lock(lock_), voices_};
}

void SoundMixer::MixLocked(float* out, std::size_t frames) {
    voices_.Mix(out, frames);
}

void SoundMixer::Render(float* out, std::size_t frames) {
    const std::lock_guard hold(lock_);
    MixLocked(out, frames);
}

SoundMixer::Decoded SoundMixer::Decode(const std::string& path) {
    Decoded d;
    d.chunk = Mix_LoadWAV(path.c_str());
    // The library's errors are the calling thread's own.
    if (!d.chunk) d.error = Mix_GetError();
    return d;
}

void SoundMixer::Take(Clip& clip, const Decoded& decoded, const std::string& path) {
    if (!decoded.chunk) {
        Log::Error("sound " + path + ": " + decoded.error);
        return;
    }
    auto* chunk = static_cast<Mix_Chunk*>(decoded.chunk);
    clip.chunk = chunk;
    clip.samples.samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    clip.samples.frames = chunk->alen / (2 * sizeof(std::int16_t));
    clip.samples.channels = 2;
}

SoundMixer::Clip& SoundMixer::ClipFor(const std::string& file, bool wait) {
    const std::string path = (root_ / file).string();
    auto it = clips_.find(file);
    if (it == clips_.end()) {
        Clip clip;
        clip.lastHeard = now_;
        // A minute of Ogg Vorbis takes the best part of a tenth of a second to decode: on the
        // device that is done beside the game, so a new piece never stalls a frame.
        if (output_ == Output::Device && !wait && path.ends_with(".ogg"))
            clip.decoding = std::async(std::launch::async, &SoundMixer::Decode, path);
        else
            Take(clip, Decode(path), path);
        it = clips_.emplace(file, std::move(clip)).first;
    }
    Clip& c = it->second;
    if (c.decoding.valid() &&
        (wait || c.decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready))
        Take(c, c.decoding.get(), path);
    return c;
}

void SoundMixer::WaitForDecodes() {
    for (auto& [file, clip] : clips_) {
        if (clip.decoding.valid()) Take(clip, clip.decoding.get(), (root_ / file).string());
    }
}

float SoundMixer::BusGain(AudioSource::Bus bus) const {
    const float ducked = bus == AudioSource::Bus::Voices ? 1.0f : duck_;
    return master_ * buses_[static_cast<int>(bus)] * ducked;
}

// Lets a source's voice go: music fades out on its own, anything else stops at once.
void SoundMixer::Retire(Playing& p) {
    if (p.voice < 0) return;
    if (p.bus == AudioSource::Bus::Music && p.fade > 0 && !listenerPaused_) {
        loose_.push_back(Loose{p.voice, p.file, p.bus, p.left, p.right, p.pitch, p.fade, true});
    } else {
        Voices()->Stop(p.voice);
    }
    p.voice = -1;
}

void SoundMixer::Sync(const AudioSource& source, const Vec3& ear, const Vec3& right) {
    Playing& p = sources_[&source];
    p.seen = true;
    const std::string file = source.clip ? source.clip->file.path : std::string();
    float gain = source.mute ? 0.0f : Clamp01(source.volume);
    SoundPlacement::Gains pan;
    if (source.placed) {
        const Vec3 at = source.transform().position();
        gain *= SoundPlacement::Attenuation(source.rolloff, glm::length(at - ear));
        pan = SoundPlacement::Pan(ear, right, at);
    }
    // A clip that ended on the device by itself is not started again until Play is.
    bool ended = p.voice >= 0 && !Voices()->Playing(p.voice);
    if (ended) p.voice = -1;
    const bool wants = (source.clipPlaying() || source.clipPaused()) && !file.empty();
    // A source moved to another bus starts over on it, from where its clip is.
    const bool restarted = p.plays != source.plays() || p.file != file || p.bus != source.bus;
    if (!wants || restarted) {
        Retire(p);
        p.wanted = false;
    }
    if (wants && restarted) {
        p.wanted = true;
        p.fade = source.bus == AudioSource::Bus::Music ? 0.0f : 1.0f;
    } else if (ended) {
        p.wanted = false;
    }
    p.plays = source.plays();
    p.file = file;
    p.bus = source.bus;
    p.loop = source.loop;
    p.left = gain * pan.left;
    p.right = gain * pan.right;
    p.pitch = source.pitch > 0 ? source.pitch : 1.0f;
    p.paused = source.clipPaused() || listenerPaused_;
    p.from = static_cast<double>(source.time()) * rate_;
    if (p.wanted && !p.paused && p.bus == AudioSource::Bus::Voices) voiced_ = true;
    if (p.wanted && p.bus == AudioSource::Bus::Music) p.fade = std::min(1.0f, p.fade + fadeStep_);

    // One-shots play beside the clip and end by themselves.
    auto [seen, fresh] = oneShotsSeen_.try_emplace(&source, source.oneShots());
    if (!fresh && seen->second != source.oneShots()) {
        seen->second = source.oneShots();
        // A one-shot is heard now or never: its file is decoded at once.
        const Clip* clip =
            source.lastOneShotFile().empty() ? nullptr : &ClipFor(source.lastOneShotFile(), true);
        if (clip && clip->chunk) {
            const int voice = Voices()->Start(clip->samples, false, {0, 0, p.pitch, listenerPaused_});
            if (voice >= 0)
                loose_.push_back(Loose{voice, source.lastOneShotFile(), source.bus, p.left, p.right, p.pitch,
                                       1.0f, false});
        }
    }
}

void SoundMixer::Walk(SceneObject& object, const Vec3& ear, const Vec3& right) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& c : object.Components()) {
        if (!c->IsLive()) continue;
        if (const auto* source = dynamic_cast<const AudioSource*>(c.get())) Sync(*source, ear, right);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Walk(object.Child(i), ear, right);
}

// Every sound wanted now, loudest first, gets a voice while the limit allows; the rest fall silent.
void SoundMixer::ShareOutVoices() {
    struct Wish {
        float loudness;
        Playing* source;
        Loose* loose;
    };
    std::vector<Wish> wishes;
    wishes.reserve(sources_.size() + loose_.size());
    for (auto& [source, p] : sources_) {
        if (!p.wanted) continue;
        const float g = BusGain(p.bus) * p.fade;
        wishes.push_back({std::max(p.left, p.right) * g, &p, nullptr});
    }
    for (Loose& l : loose_) {
        const float g = BusGain(l.bus) * l.fade;
        wishes.push_back({std::max(l.left, l.right) * g, nullptr, &l});
    }
    std::stable_sort(wishes.begin(), wishes.end(),
                     [](const Wish& a, const Wish& b) { return a.loudness > b.loudness; });
    const std::size_t limit = static_cast<std::size_t>(std::clamp(maxVoices_, 0, voices_.capacity()));
    // Voices are stopped before any starts, so a dropped sound's voice can go to a louder one.
    for (std::size_t i = limit; i < wishes.size(); ++i) {
        Wish& w = wishes[i];
        if (w.source && w.source->voice >= 0) {
            Voices()->Stop(w.source->voice);
            w.source->voice = -1;
        }
        if (w.loose) {
            Voices()->Stop(w.loose->voice);
            w.loose->voice = -1;
        }
    }
    for (std::size_t i = 0; i < wishes.size() && i < limit; ++i) {
        Wish& w = wishes[i];
        if (w.source) {
            Playing& p = *w.source;
            const float g = BusGain(p.bus) * p.fade;
            const VoiceMixer::Steer steer{p.left * g, p.right * g, p.pitch, p.paused};
            if (p.voice < 0) {
                // A file still being decoded starts a later frame, where its source's clip is then.
                const Clip& clip = ClipFor(p.file);
                if (clip.chunk) p.voice = Voices()->Start(clip.samples, p.loop, steer, p.from);
            } else {
                Voices()->Set(p.voice, steer);
            }
        } else {
            Loose& l = *w.loose;
            const float g = BusGain(l.bus) * l.fade;
            Voices()->Set(l.voice, {l.left * g, l.right * g, l.pitch, listenerPaused_});
        }
    }
    std::erase_if(loose_, [](const Loose& l) { return l.voice < 0; });
}

void SoundMixer::Update(Engine& engine) {
    if (!open_) return;
    const AudioListener& listener = engine.audio();
    // Fades move by the real time since the last update, however many frames that was.
    const double now = engine.clock().realTime;
    const auto dt = static_cast<float>(lastUpdate_ < 0 ? engine.clock().unscaledDeltaTime
                                                       : std::max(now - lastUpdate_, 0.0));
    lastUpdate_ = now;
    now_ = now;
    master_ = listener.volume();
    for (int b = 0; b < 3; ++b) buses_[b] = listener.busVolume(static_cast<AudioSource::Bus>(b));
    listenerPaused_ = listener.paused();
    maxVoices_ = listener.maxVoices;
    fadeStep_ = listener.musicFadeSeconds > 0 ? dt / listener.musicFadeSeconds : 1.0f;

    // The listener stands where the camera in view is; without one, at the world's origin.
    Vec3 ear(0.0f);
    Vec3 right(1, 0, 0);
    if (const Camera* camera = Camera::InView(engine.Roots())) {
        ear = camera->transform().position();
        right = camera->transform().right();
    }
    // Sounds that ended on their own give their voices back.
    std::erase_if(loose_, [this](Loose& l) { return !Voices()->Playing(l.voice); });
    voiced_ = false;
    for (const Loose& l : loose_) {
        if (l.bus == AudioSource::Bus::Voices && !listenerPaused_) voiced_ = true;
    }
    for (auto& [source, p] : sources_) p.seen = false;
    for (const auto& root : engine.Roots()) Walk(*root, ear, right);
    // Sources gone or switched off fall silent (music fades out).
    for (auto it = sources_.begin(); it != sources_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        Retire(it->second);
        oneShotsSeen_.erase(it->first);
        it = sources_.erase(it);
    }
    // Music fading out after its source let it go.
    for (Loose& l : loose_) {
        if (!l.fadingOut || listenerPaused_) continue;
        l.fade -= fadeStep_;
        if (l.fade <= 0) {
            Voices()->Stop(l.voice);
            l.voice = -1;
        }
    }
    std::erase_if(loose_, [](const Loose& l) { return l.voice < 0; });

    const float target = voiced_ ? Clamp01(listener.duckGain) : 1.0f;
    const float seconds = voiced_ ? listener.duckSeconds : listener.unduckSeconds;
    const float step = seconds > 0 ? (1.0f - Clamp01(listener.duckGain)) * dt / seconds : 1.0f;
    duck_ = duck_ > target ? std::max(target, duck_ - step) : std::min(target, duck_ + step);
    ShareOutVoices();
    ForgetUnheardClips(now);
}

void SoundMixer::ForgetUnheardClips(double now) {
    for (const auto& [source, p] : sources_) {
        if (p.voice >= 0) clips_[p.file].lastHeard = now;
    }
    for (const Loose& l : loose_) clips_[l.file].lastHeard = now;
    for (auto it = clips_.begin(); it != clips_.end();) {
        Clip& c = it->second;
        const bool forget =
            c.chunk && c.samples.frames >= kForgettableFrames && now - c.lastHeard > kForgetAfterSeconds;
        if (!forget) {
            ++it;
            continue;
        }
        // No voice plays it (none has for a while), so the device's thread cannot be reading it.
        Mix_FreeChunk(static_cast<Mix_Chunk*>(c.chunk));
        it = clips_.erase(it);
    }
}

void SoundMixer::StopAll() {
    const std::lock_guard hold(lock_);
    for (int v = 0; v < voices_.capacity(); ++v) voices_.Stop(v);
    sources_.clear();
    oneShotsSeen_.clear();
    loose_.clear();
}

int SoundMixer::voicesPlaying() const {
    const std::lock_guard hold(lock_);
    int n = 0;
    for (int v = 0; v < voices_.capacity(); ++v) n += voices_.Playing(v) ? 1 : 0;
    return n;
}

SoundMixer::Voice SoundMixer::VoiceOf(const AudioSource& source) const {
    Voice v;
    const std::lock_guard hold(lock_);
    const auto it = sources_.find(&source);
    if (!open_ || it == sources_.end() || !voices_.Playing(it->second.voice)) return v;
    const VoiceMixer::Steer s = voices_.Heard(it->second.voice);
    v.playing = true;
    v.paused = s.paused;
    v.left = s.left;
    v.right = s.right;
    v.volume = static_cast<int>(std::lround(Clamp01(std::max(s.left, s.right)) * 128.0f));
    v.pitch = s.pitch;
    v.seconds = voices_.Cursor(it->second.voice) / rate_;
    return v;
}

}  // namespace platform
