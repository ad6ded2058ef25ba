#include "audio/mixer/SoundMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"

namespace platform {
namespace {
constexpr int kChannels = 32;

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

SoundMixer::SoundMixer(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("no sound device: ") + SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Error(std::string("no sound device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    open_ = true;
}

SoundMixer::~SoundMixer() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_) {
        if (chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void* SoundMixer::Chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV((root_ / file).string().c_str());
    if (!chunk) Log::Error("sound " + (root_ / file).string() + ": " + Mix_GetError());
    chunks_[file] = chunk;
    return chunk;
}

bool SoundMixer::Holds(int channel, const std::string& file) {
    auto it = chunks_.find(file);
    return channel >= 0 && it != chunks_.end() && it->second && Mix_Playing(channel) &&
           Mix_GetChunk(channel) == it->second;
}

int SoundMixer::Start(const std::string& file, bool loop) {
    auto* chunk = static_cast<Mix_Chunk*>(Chunk(file));
    if (!chunk) return -1;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return -1;
    // A channel another source held has finished and is reused: that source no longer owns it.
    for (auto& [other, playing] : sources_) {
        if (playing.channel == channel) playing.channel = -1;
    }
    return channel;
}

void SoundMixer::Sync(const AudioSource& source) {
    Playing& p = sources_[&source];
    p.seen = true;
    const std::string file = source.clip ? source.clip->file.path : std::string();
    const float volume = source.mute ? 0.0f : source.volume;
    if (source.clipPlaying() || source.clipPaused()) {
        const bool restarted = p.plays != source.plays() || p.file != file;
        if (restarted || p.channel < 0 || !Holds(p.channel, file)) {
            if (p.channel >= 0 && Holds(p.channel, p.file)) Mix_HaltChannel(p.channel);
            // A clip that ended on the device by itself is not started again until Play is.
            p.channel = restarted && !file.empty() ? Start(file, source.loop) : -1;
            p.plays = source.plays();
            p.file = file;
        }
        if (p.channel >= 0) {
            Mix_Volume(p.channel, MixerVolume(volume));
            const bool hold = source.clipPaused() || listenerPaused_;
            if (hold && !Mix_Paused(p.channel)) Mix_Pause(p.channel);
            if (!hold && Mix_Paused(p.channel)) Mix_Resume(p.channel);
        }
    } else {
        if (p.channel >= 0 && Holds(p.channel, p.file)) Mix_HaltChannel(p.channel);
        p.channel = -1;
        p.plays = source.plays();
        p.file = file;
    }
    // One-shots play beside the clip and are left to end by themselves.
    auto [seen, fresh] = oneShotsSeen_.try_emplace(&source, source.oneShots());
    if (!fresh && seen->second != source.oneShots()) {
        seen->second = source.oneShots();
        if (!source.lastOneShotFile().empty()) {
            const int channel = Start(source.lastOneShotFile(), false);
            if (channel >= 0) Mix_Volume(channel, MixerVolume(volume));
            if (channel >= 0 && listenerPaused_) Mix_Pause(channel);
        }
    }
}

void SoundMixer::Walk(SceneObject& object) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& c : object.Components()) {
        if (!c->IsLive()) continue;
        if (const auto* source = dynamic_cast<const AudioSource*>(c.get())) Sync(*source);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Walk(object.Child(i));
}

void SoundMixer::Update(Engine& engine) {
    if (!open_) return;
    const AudioListener& listener = engine.audio();
    Mix_MasterVolume(MixerVolume(listener.volume()));
    // The listener's pause holds every sound where it is, one-shots included.
    // Sources paused on their own are held again as they are walked.
    if (listener.paused() && !listenerPaused_) Mix_Pause(-1);
    if (!listener.paused() && listenerPaused_) Mix_Resume(-1);
    listenerPaused_ = listener.paused();
    for (auto& [source, p] : sources_) p.seen = false;
    for (const auto& root : engine.Roots()) Walk(*root);
    // Sources gone or switched off fall silent.
    std::erase_if(sources_, [this](auto& entry) {
        if (entry.second.seen) return false;
        if (Holds(entry.second.channel, entry.second.file)) Mix_HaltChannel(entry.second.channel);
        oneShotsSeen_.erase(entry.first);
        return true;
    });
}

void SoundMixer::StopAll() {
    if (open_) Mix_HaltChannel(-1);
    sources_.clear();
    oneShotsSeen_.clear();
}

SoundMixer::Voice SoundMixer::VoiceOf(const AudioSource& source) const {
    Voice v;
    const auto it = sources_.find(&source);
    if (!open_ || it == sources_.end() || it->second.channel < 0) return v;
    const int channel = it->second.channel;
    v.playing = Mix_Playing(channel) != 0;
    v.paused = Mix_Paused(channel) != 0;
    v.volume = Mix_Volume(channel, -1) * Mix_MasterVolume(-1) / MIX_MAX_VOLUME;
    return v;
}

}  // namespace platform
