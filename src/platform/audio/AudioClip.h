#pragma once
#include <string>

#include "reflect/Authored.h"

namespace platform {
template <class T>
class TypeBuilder;

// A sound, as a data asset naming its file (a WAV or Ogg Vorbis clip under content/). Its length
// is read from the file's headers when the asset loads, so headless runs keep the same timing as
// the window that plays it.
struct AudioClip {
    std::string name;
    float length = 1.0f;  // seconds
    AssetPath file = {};
    static void Describe(TypeBuilder<AudioClip>& t);
    // Throws std::runtime_error naming the sound file when it is missing, damaged or not a sound.
    static void AfterRead(AudioClip& clip, const AssetLocation& where);
};

}  // namespace platform
