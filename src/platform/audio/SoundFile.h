#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace platform {

// What a sound file's headers say, without decoding it.
struct SoundFileInfo {
    int sampleRate = 0;
    int channels = 0;
    double seconds = 0;
};

// Reads a WAV (RIFF, PCM or float) or Ogg Vorbis file's headers; the length comes from the WAV's
// data chunk or the Ogg stream's last granule position. Throws std::runtime_error naming `name`
// and the fault (missing, empty, not a sound, truncated, inconsistent).
SoundFileInfo ReadSoundFileInfo(const std::filesystem::path& file);
SoundFileInfo ParseSoundFile(std::span<const std::uint8_t> bytes, const std::string& name);

}  // namespace platform
