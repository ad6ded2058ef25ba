/*
 * Turns a name into a one-shot on an audio source. Enabling the object, a tagged collider entering
 * its trigger and direct calls all go through Play, which searches the cue list in order. An empty
 * event name switches that event off, so it never reaches the lookup and logs nothing.
 */
#include "audio/SoundCues.h"

#include "audio/AudioSource.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "physics/Collider.h"
#include "reflect/Reflection.h"

namespace platform {

void SoundCues::Awake() {
    if (!source) source = Owner().GetComponent<AudioSource>();
}

void SoundCues::OnEnable() {
    if (!onEnable.empty()) Play(onEnable);
}

void SoundCues::OnTriggerEnter(Collider& other) {
    if (!onTrigger.empty() && other.Owner().tag == triggerTag) Play(onTrigger);
}

void SoundCues::Play(const std::string& name) {
    for (const Cue& cue : cues) {
        if (cue.name != name) continue;
        if (source && cue.clip) source->PlayOneShot(*cue.clip.get());
        // The first cue of that name ends the search, even when a missing source or clip keeps it
        // silent; only an unknown name is logged.
        return;
    }
    Log::Error("SoundCues on " + Owner().name + ": no sound named \"" + name + "\"");
}

void SoundCues::Cue::Describe(TypeBuilder<Cue>& t) {
    t.Field("name", &Cue::name);
    t.Field("clip", &Cue::clip);
}

void SoundCues::Describe(TypeBuilder<SoundCues>& t) {
    t.Field("cues", &SoundCues::cues);
    t.Field("onEnable", &SoundCues::onEnable);
    t.Field("onTrigger", &SoundCues::onTrigger);
    t.Field("triggerTag", &SoundCues::triggerTag);
    t.Field("source", &SoundCues::source);
    t.Method<&SoundCues::Play>("Play");
}

}  // namespace platform
