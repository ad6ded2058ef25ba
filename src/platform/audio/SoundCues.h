#pragma once
#include <string>
#include <vector>

#include "audio/AudioClip.h"
#include "core/Component.h"
#include "reflect/Authored.h"

namespace platform {
class AudioSource;
template <class T>
class TypeBuilder;

// Named sounds of an object, for authored events to play by name ("net", "bounce"): each plays
// as a one-shot on the object's audio source, heard from where the object is when that source is
// placed. `onEnable` names one to play whenever the object is switched on (a form laid out, a
// crowd on its feet); `onTrigger` one to play when something tagged `triggerTag` comes into the
// object's trigger (the player at a door).
class SoundCues : public Component {
  public:
    struct Cue {
        std::string name;
        AssetRef<AudioClip> clip;
        static void Describe(TypeBuilder<Cue>& t);
    };
    std::vector<Cue> cues;
    std::string onEnable;
    std::string onTrigger;
    std::string triggerTag = "Player";
    AudioSource* source = nullptr;  // where none is set, the first audio source on the object

    // A name no cue has is logged and plays nothing.
    void Play(const std::string& name);

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter(Collider& other) override;
    static void Describe(TypeBuilder<SoundCues>& t);
};

}  // namespace platform
