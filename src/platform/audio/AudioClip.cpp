#include "audio/AudioClip.h"

#include "reflect/Reflection.h"

namespace platform {

void AudioClip::Describe(TypeBuilder<AudioClip>& t) {
    t.Field("name", &AudioClip::name);
    t.Field("length", &AudioClip::length);
}

}  // namespace platform
