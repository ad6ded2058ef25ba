// Sound files: lengths read from WAV and Ogg Vorbis headers, and clips whose files are bad.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "audio/AudioClip.h"
#include "audio/SoundFile.h"
#include "device/TempFolder.h"
#include "scene/AssetCache.h"
#include "scene/SceneError.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes the first four characters of the tag without its terminator, so the tag must have at least
// four; "fmt " needs its trailing space.
void Put(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}
// Low byte first, as WAV stores numbers: 44100 (0xAC44) goes in as 44 AC 00 00. Shifting instead
// of copying memory keeps this true on any host.
void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The defaults describe one valid second of mono 16-bit sound, so a case states just what it
// changes. Cases use designated initialisers, which must follow the order of these fields.
struct Wav {
    std::uint16_t format = 1, channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    std::uint32_t frames = 22050;
    bool chunkBeforeData = false;     // a LIST chunk of odd size between format and data
    std::uint32_t byteRateFault = 0;  // added to the byte rate the header states
    std::uint32_t cutBytes = 0;       // taken off the end of the file
};

// Builds the file in memory: a 12-byte RIFF header, the format chunk, an optional LIST chunk, then
// zeroed samples. The RIFF size stays 0 even in the files expected to parse, so the parser has to
// get by without it.
Bytes MakeWav(const Wav& w) {
    // Bytes for one frame across all channels: 2 channels of 16 bits give 4. With no channels it
    // is 0, which also empties the data chunk.
    const std::uint16_t block = static_cast<std::uint16_t>(w.channels * w.bits / 8);
    Bytes b;
    Put(b, "RIFF");
    Put32(b, 0);
    Put(b, "WAVE");
    Put(b, "fmt ");
    Put32(b, 16);
    Put16(b, w.format);
    Put16(b, w.channels);
    Put32(b, w.rate);
    Put32(b, w.rate * block + w.byteRateFault);
    Put16(b, block);
    Put16(b, w.bits);
    // The stated size leaves out the pad byte, so a reader that steps on by exactly 5 lands on the
    // padding and misses the data chunk.
    if (w.chunkBeforeData) {
        Put(b, "LIST");
        Put32(b, 5);
        b.insert(b.end(), {'I', 'N', 'F', 'O', 'x', 0});  // five bytes and the pad byte
    }
    Put(b, "data");
    Put32(b, w.frames * block);
    b.resize(b.size() + static_cast<std::size_t>(w.frames) * block, 0);
    // Cut after the data size was written, so the header still promises the full length: with
    // cutBytes = 100 it states 44100 bytes and 44000 follow. cutBytes must not exceed the size
    // built so far.
    b.resize(b.size() - w.cutBytes);
    return b;
}

// A file that can't be opened yields an empty vector, not an error, so a missing clip shows up
// later as a parse failure.
Bytes ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::filesystem::path Shipped(const char* name) {
    return std::filesystem::path(CAMPUS_CONTENT_DIR) / "audio" / name;
}

TEST(SoundFileTest, LengthComesFromTheHeaders) {
    struct Case {
        const char* what;
        Bytes bytes;
        double seconds;
        int rate, channels;
    };
    const Case cases[] = {
        {"mono 16-bit WAV", MakeWav({}), 1.0, 22050, 1},
        {"stereo 16-bit WAV at 44.1 kHz", MakeWav({.channels = 2, .rate = 44100, .frames = 66150}), 1.5,
         44100, 2},
        {"8-bit WAV", MakeWav({.bits = 8, .frames = 5512}), 0.25, 22050, 1},
        {"float WAV", MakeWav({.format = 3, .rate = 48000, .bits = 32, .frames = 12000}), 0.25, 48000, 1},
        {"WAV with a padded chunk before its data", MakeWav({.frames = 11025, .chunkBeforeData = true}), 0.5,
         22050, 1},
        // The shipped clips are made an exact number of samples long.
        {"Ogg Vorbis jingle", ReadAll(Shipped("level_complete.ogg")), 2.5, 22050, 1},
        {"Ogg Vorbis music", ReadAll(Shipped("music/menu.ogg")), 106.6667, 44100, 1},
        {"shipped WAV", ReadAll(Shipped("button_click.wav")), 0.15, 22050, 1},
    };
    for (const Case& c : cases) {
        const platform::SoundFileInfo info = platform::ParseSoundFile(c.bytes, "clip");
        // The tolerance covers lengths that are not whole fractions: 5512 frames at 22050 Hz last
        // 0.24998 s against the 0.25 listed.
        EXPECT_NEAR(info.seconds, c.seconds, 1e-4) << c.what;
        EXPECT_EQ(info.sampleRate, c.rate) << c.what;
        EXPECT_EQ(info.channels, c.channels) << c.what;
    }
}

TEST(SoundFileTest, DamagedFilesAreErrorsNamingTheFileAndTheFault) {
    const Bytes ogg = ReadAll(Shipped("level_complete.ogg"));
    // An unreadable clip comes back empty; stopping here keeps the fixed offsets below inside the
    // buffer.
    ASSERT_GT(ogg.size(), 200u);
    Bytes oggFlipped = ogg;
    oggFlipped[40] ^= 0xFF;                               // inside the first page: its CRC no longer holds
    // 58 bytes are a 27-byte page header, one segment-table byte and the 30-byte Vorbis
    // identification packet.
    Bytes oggHeadersOnly(ogg.begin(), ogg.begin() + 58);  // the identification page alone
    Bytes wavHeader = MakeWav({});
    // The format chunk's 16 bytes start at offset 20, so a cut at 30 leaves 10 of them.
    wavHeader.resize(30);
    Bytes notVorbis = ogg;
    // The page's CRC is not recomputed, so this case expects "damaged" and not a complaint about
    // the codec.
    notVorbis[29] = 'x';  // "vorbis" spelled otherwise, CRC and all left wrong too
    struct Case {
        const char* what;
        Bytes bytes;
        const char* fault;
    };
    const Case cases[] = {
        {"empty", {}, "empty"},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a WAV or Ogg Vorbis"},
        {"RIFF but not WAVE", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "no WAVE"},
        {"truncated WAV data", MakeWav({.cutBytes = 100}), "truncated"},
        {"WAV byte rate disagreeing", MakeWav({.byteRateFault = 2}), "inconsistent"},
        {"WAV of no channels", MakeWav({.channels = 0}), "inconsistent"},
        {"WAV compressed", MakeWav({.format = 2}), "not PCM"},
        {"WAV cut inside its header", wavHeader, "too short"},
        {"Ogg page damaged", oggFlipped, "damaged"},
        {"Ogg of headers only", oggHeadersOnly, "no audio pages"},
        {"Ogg not Vorbis", notVorbis, "damaged"},
    };
    for (const Case& c : cases) {
        try {
            // The name serves as a label for the message. It ends in .wav for the Ogg cases too,
            // which must still get Ogg faults, so the format has to come from the bytes.
            platform::ParseSoundFile(c.bytes, "audio/bad.wav");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("audio/bad.wav"), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find(c.fault), std::string::npos) << c.what << ": " << message;
        }
    }
}

class AudioClipAssetTest : public testing_support::EngineFixture {
  protected:
    // The folder member is constructed before this body runs, so its path can already be used.
    AudioClipAssetTest() { engine().assets().SetContentRoot(folder.path()); }
    void Write(const std::string& name, const Bytes& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // a test loads them.
        std::ofstream(folder.path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void WriteText(const std::string& name, const std::string& text) {
        std::ofstream(folder.path() / name) << text;
    }
    platform::TempFolder folder;
};

// The JSON gives no length, so 33075 / 22050 = 1.5 s can come only from the WAV. The path stays as
// written, relative to the content root.
TEST_F(AudioClipAssetTest, AClipTakesItsLengthFromItsFile) {
    Write("ding.wav", MakeWav({.frames = 33075}));
    WriteText("ding.json", R"({ "name": "ding", "file": "ding.wav" })");
    const auto clip = engine().assets().Load<platform::AudioClip>("ding.json");
    EXPECT_NEAR(clip->length, 1.5, 1e-4);
    EXPECT_EQ(clip->file.path, "ding.wav");
}

TEST_F(AudioClipAssetTest, AMissingOrCorruptFileIsALoadErrorNamingIt) {
    // Starts with the Ogg page mark but stops after 8 bytes, short of a 27-byte page header.
    Write("broken.ogg", Bytes{'O', 'g', 'g', 'S', 0, 2, 0, 0});
    Write("song.mp3", Bytes{'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0, 0xFF, 0xFB, 0x90, 0x64});
    struct Case {
        const char* json;
        // Text the message must hold besides the asset's own name: the sound file at fault, or the
        // complaint that none was given.
        const char* names;
    } cases[] = {
        {R"({ "name": "a", "file": "gone.wav" })", "gone.wav"},
        {R"({ "name": "b", "file": "broken.ogg" })", "broken.ogg"},
        {R"({ "name": "m", "file": "song.mp3" })", "song.mp3: not a WAV or Ogg Vorbis"},
        {R"({ "name": "c" })", "names its file"},
    };
    int i = 0;
    for (const Case& c : cases) {
        // A fresh name per case, clip0.json to clip3.json, so no load can be answered by an
        // earlier one and the message can be tied to its case.
        const std::string asset = "clip" + std::to_string(i++) + ".json";
        WriteText(asset, c.json);
        try {
            engine().assets().Load<platform::AudioClip>(asset);
            ADD_FAILURE() << c.json << ": loaded";
        } catch (const platform::SceneError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(asset), std::string::npos) << message;
            EXPECT_NE(message.find(c.names), std::string::npos) << message;
        }
    }
}

}  // namespace
