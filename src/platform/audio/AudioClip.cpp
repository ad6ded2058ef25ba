/*
 * Registers a clip's authored fields and measures its length from the sound file they name.
 */
#include "audio/AudioClip.h"

#include <filesystem>
#include <stdexcept>

#include "audio/SoundFile.h"
#include "reflect/Reflection.h"

namespace platform {

// `length` is not registered as a field, since AfterRead overwrites it with the measured value.
void AudioClip::Describe(TypeBuilder<AudioClip>& t) {
    t.Field("name", &AudioClip::name);
    t.Field("file", &AudioClip::file);
}

void AudioClip::AfterRead(AudioClip& clip, const AssetLocation& where) {
    if (clip.file.path.empty())
        throw std::runtime_error("a sound names its file (\"file\": \"audio/....wav\")");
    clip.length = static_cast<float>(
        ReadSoundFileInfo(std::filesystem::path(where.contentRoot) / clip.file.path).seconds);
}

}  // namespace platform
