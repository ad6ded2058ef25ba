/*
 * Finds a sound's channels, sample rate and length by walking its container, without decoding
 * audio. ReadSoundFileInfo loads the file and ParseSoundFile picks the WAV or Ogg parser by the
 * leading bytes, not the file extension. The WAV parser goes forward through the chunks to the
 * data; the Ogg parser reads the first page, then searches back from the end for the last one that
 * counts. Faults found along the way go through Fail, which puts the sound's name in the
 * exception.
 */
#include "audio/SoundFile.h"

#include <array>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace platform {
namespace {

// Sound files past this size are not ours (the music loops are well under a megabyte).
constexpr std::uintmax_t kMaxSoundBytes = 64u << 20;

// Little-endian, as both formats store their numbers. Neither this nor the wider readers check
// bounds: the caller first makes sure the bytes are there.
std::uint32_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return U16(b, at) | (U16(b, at + 2) << 16);
}
std::uint64_t U64(std::span<const std::uint8_t> b, std::size_t at) {
    return U32(b, at) | (static_cast<std::uint64_t>(U32(b, at + 4)) << 32);
}
// Unlike the number readers, this checks the range itself, so it may be asked about an offset near
// the end.
bool Tag(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    for (std::size_t i = 0; tag[i]; ++i) {
        if (at + i >= b.size() || b[at + i] != static_cast<std::uint8_t>(tag[i])) return false;
    }
    return true;
}

[[noreturn]] void Fail(const std::string& name, const std::string& what) {
    throw std::runtime_error("sound " + name + ": " + what);
}

SoundFileInfo ParseWav(std::span<const std::uint8_t> b, const std::string& name) {
    if (b.size() < 12 || !Tag(b, 8, "WAVE")) Fail(name, "not a WAV file (no WAVE form)");
    SoundFileInfo info;
    std::uint32_t byteRate = 0, blockAlign = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    // A chunk is a four-byte tag, a four-byte body size and the body. Tags other than the two
    // handled here are stepped over.
    while (at + 8 <= b.size()) {
        const std::uint32_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        if (Tag(b, at, "fmt ")) {
            if (size < 16 || body + 16 > b.size()) Fail(name, "WAV format chunk is too short");
            const std::uint32_t format = U16(b, body);
            // 1 PCM, 3 float, 0xFFFE extensible (its sub-format is one of those two).
            if (format != 1 && format != 3 && format != 0xFFFE)
                Fail(name, "WAV format " + std::to_string(format) + " is not PCM or float");
            info.channels = static_cast<int>(U16(b, body + 2));
            info.sampleRate = static_cast<int>(U32(b, body + 4));
            byteRate = U32(b, body + 8);
            blockAlign = U16(b, body + 12);
            // For 16-bit stereo at 44100 Hz the block is 4 bytes and the byte rate must be 176400.
            // Refusing zeros here also protects the divisions that give the length.
            if (info.channels == 0 || info.sampleRate == 0 || blockAlign == 0 ||
                byteRate != static_cast<std::uint32_t>(info.sampleRate) * blockAlign)
                Fail(name, "WAV format chunk is inconsistent (channels, rate or block size)");
            haveFormat = true;
        } else if (Tag(b, at, "data")) {
            // The length needs the block size, which is still 0 until a format chunk has been
            // read.
            if (!haveFormat) Fail(name, "WAV data comes before its format chunk");
            if (body + size > b.size())
                Fail(name, "WAV data chunk runs past the end of the file (truncated)");
            // The integer division drops a partial block at the end: 176402 bytes in blocks of 4
            // are 44100 frames, or 1 s at 44100 Hz.
            info.seconds = static_cast<double>(size / blockAlign) / info.sampleRate;
            return info;
        }
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    Fail(name, haveFormat ? "WAV file has no data chunk" : "WAV file has no format chunk");
}

// Ogg pages carry a CRC over the whole page (its CRC field taken as zero).
std::uint32_t OggCrc(std::span<const std::uint8_t> page) {
    // Built once, on the first call; entry i is the remainder for the single byte i, so the loop
    // below takes a byte at a time. Ogg's CRC runs from the highest bit, starts at 0 and has no
    // final inversion, so the common zlib CRC-32 would not match it.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        const std::uint8_t byte = (i >= 22 && i < 26) ? 0 : page[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

// The whole page starting at `at`, if one is there and its CRC holds; empty otherwise.
std::span<const std::uint8_t> OggPage(std::span<const std::uint8_t> b, std::size_t at) {
    // A page header has 27 fixed bytes, the last of which counts the entries in the segment table
    // that follows.
    if (at + 27 > b.size() || !Tag(b, at, "OggS") || b[at + 4] != 0) return {};
    const std::size_t segments = b[at + 26];
    if (at + 27 + segments > b.size()) return {};
    std::size_t length = 27 + segments;
    // The body is as long as the table's entries add up to: two segments of 255 and 10 bytes make
    // a page of 27 + 2 + 265 = 294 bytes. Each bound is checked before the bytes behind it are
    // read.
    for (std::size_t i = 0; i < segments; ++i) length += b[at + 27 + i];
    if (at + length > b.size()) return {};
    const auto page = b.subspan(at, length);
    return OggCrc(page) == U32(page, 22) ? page : std::span<const std::uint8_t>{};
}

SoundFileInfo ParseOgg(std::span<const std::uint8_t> b, const std::string& name) {
    const auto first = OggPage(b, 0);
    if (first.empty()) Fail(name, "first Ogg page is damaged or truncated");
    const std::size_t body = 27 + first[26];
    // The identification header: packet type 1, "vorbis", version, channels, sample rate.
    if (first.size() < body + 16 || first[body] != 1 || !Tag(first, body + 1, "vorbis"))
        Fail(name, "Ogg stream is not Vorbis");
    SoundFileInfo info;
    info.channels = first[body + 11];
    info.sampleRate = static_cast<int>(U32(first, body + 12));
    if (info.channels == 0 || info.sampleRate == 0) Fail(name, "Vorbis header gives no channels or rate");
    const std::uint32_t serial = U32(first, 14);
    // The length is the last good page's granule position (samples per channel) of this stream.
    for (std::size_t at = b.size() >= 27 ? b.size() - 27 : 0; at > 0; --at) {
        // The search starts at the last offset where a page header fits and stops before 0, where
        // the identification page sits. "OggS" can turn up by chance inside packed audio, so a
        // match counts only if the page's CRC holds and its serial is this stream's.
        if (b[at] != 'O' || !Tag(b, at, "OggS")) continue;
        const auto page = OggPage(b, at);
        if (page.empty() || U32(page, 14) != serial) continue;
        const std::uint64_t granule = U64(page, 6);
        if (granule == ~std::uint64_t{0}) continue;  // no packet ends on this page
        // A granule position of 132300 at 44100 Hz is 3 s.
        info.seconds = static_cast<double>(granule) / info.sampleRate;
        return info;
    }
    Fail(name, "Ogg stream holds no audio pages (truncated)");
}

}  // namespace

SoundFileInfo ParseSoundFile(std::span<const std::uint8_t> bytes, const std::string& name) {
    if (bytes.empty()) Fail(name, "the file is empty");
    if (Tag(bytes, 0, "RIFF")) return ParseWav(bytes, name);
    if (Tag(bytes, 0, "OggS")) return ParseOgg(bytes, name);
    Fail(name, "not a WAV or Ogg Vorbis file");
}

SoundFileInfo ReadSoundFileInfo(const std::filesystem::path& file) {
    std::error_code ec;
    // The error-code overload does not throw, so a failure is reported through Fail; the size is
    // checked before the file is read into memory.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) Fail(file.string(), "no such file");
    if (size > kMaxSoundBytes) Fail(file.string(), "larger than 64 MB");
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(file.string(), "cannot be opened");
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return ParseSoundFile(bytes, file.string());
}

}  // namespace platform
