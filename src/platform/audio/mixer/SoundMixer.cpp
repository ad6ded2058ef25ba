#include "audio/mixer/SoundMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "audio/PitchedVoice.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"

namespace platform {
namespace {
constexpr int kChannels = 32;

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The channel's own copy of the clip is replaced by the voice's rendering of it, before the
// channel's volume is applied and it is mixed in.
void RenderVoice(int /*channel*/, void* stream, int bytes, void* voice) {
    auto* out = static_cast<std::int16_t*>(stream);
    auto& v = *static_cast<PitchedVoice*>(voice);
    v.Render(out,
             static_cast<std::size_t>(bytes) / sizeof(std::int16_t) / static_cast<std::size_t>(v.channels()));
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
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && format == AUDIO_S16SYS)
        deviceChannels_ = channels;
    if (deviceChannels_ == 0)
        Log::Error("the sound device does not take 16-bit samples: sounds keep their own pitch");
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

int SoundMixer::Start(const std::string& file, bool loop, std::unique_ptr<PitchedVoice>* voice) {
    auto* chunk = static_cast<Mix_Chunk*>(Chunk(file));
    if (!chunk) return -1;
    int channel = -1;
    if (voice && deviceChannels_ > 0) {
        const std::size_t frames =
            chunk->alen / sizeof(std::int16_t) / static_cast<std::size_t>(deviceChannels_);
        auto made = std::make_unique<PitchedVoice>(reinterpret_cast<const std::int16_t*>(chunk->abuf), frames,
                                                   deviceChannels_, loop);
        // The device loops the chunk under the voice, which ends a clip that does not loop itself
        // (at a pitch below 1 it lasts longer than the chunk). The voice goes onto an idle channel
        // before the chunk starts there, so no mixing pass hears the chunk bare.
        for (int c = 0; c < kChannels && channel < 0; ++c) {
            if (!Mix_Playing(c)) channel = c;
        }
        if (channel >= 0 && Mix_RegisterEffect(channel, &RenderVoice, nullptr, made.get()) == 0) channel = -1;
        if (channel >= 0 && Mix_PlayChannel(channel, chunk, -1) < 0) {
            Mix_UnregisterEffect(channel, &RenderVoice);
            channel = -1;
        }
        if (channel >= 0) *voice = std::move(made);
    } else {
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) return -1;
    // A channel another source held has finished and is reused: that source no longer owns it.
    for (auto& [other, playing] : sources_) {
        if (playing.channel != channel) continue;
        playing.channel = -1;
        playing.voice.reset();  // the channel went idle, which took the voice off it
    }
    return channel;
}

// Lets a source's channel go: halted if it still plays the source's clip, and its voice freed (the
// halt takes the voice off the channel first).
void SoundMixer::Release(Playing& p) {
    if (Holds(p.channel, p.file)) Mix_HaltChannel(p.channel);
    p.channel = -1;
    p.voice.reset();
}

void SoundMixer::Sync(const AudioSource& source) {
    Playing& p = sources_[&source];
    p.seen = true;
    const std::string file = source.clip ? source.clip->file.path : std::string();
    const float volume = source.mute ? 0.0f : source.volume;
    // A pitched voice that played its clip to the end has ended, as a chunk ends by itself.
    if (p.voice && p.voice->finished()) Release(p);
    if (source.clipPlaying() || source.clipPaused()) {
        const bool restarted = p.plays != source.plays() || p.file != file;
        if (restarted || p.channel < 0 || !Holds(p.channel, file)) {
            Release(p);
            // A clip that ended on the device by itself is not started again until Play is.
            p.channel = restarted && !file.empty() ? Start(file, source.loop, &p.voice) : -1;
            p.plays = source.plays();
            p.file = file;
        }
        if (p.channel >= 0) {
            if (p.voice) p.voice->SetPitch(source.pitch);
            Mix_Volume(p.channel, MixerVolume(volume));
            const bool hold = source.clipPaused() || listenerPaused_;
            if (hold && !Mix_Paused(p.channel)) Mix_Pause(p.channel);
            if (!hold && Mix_Paused(p.channel)) Mix_Resume(p.channel);
        }
    } else {
        Release(p);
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
        // Halted first, so the voice is off the channel before the entry that owns it goes.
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
    if (it->second.voice) v.pitch = it->second.voice->pitch();
    return v;
}

}  // namespace platform
