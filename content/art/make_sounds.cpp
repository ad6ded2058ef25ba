// Writes the game's sounds: short effects as 16-bit mono WAV, the level-complete jingle as Ogg Vorbis.
// Build and run with content/art/make_sounds (needs libvorbis-dev). Every clip is an exact number
// of samples, so its length is what the table below says.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Renders lists of notes into float samples in memory, then encodes each clip to its own file.
// Rendering and both encoders share this one rate; if they differed, the clips would play at the
// wrong pitch and length. A file that can't be opened ends the program with status 1, leaving the
// later clips unwritten.
constexpr int kRate = 22050;

// A note: start and length in seconds, frequency in Hz, loudness 0..1.
struct Note {
    double at, length, hz, loud;
};

// Note 69 is 440 Hz and 12 steps double the frequency, so 81 gives 880 Hz.
double Midi(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Soft tones with a quick attack and an exponential fall, mixed and kept under full scale.
std::vector<float> Render(double seconds, const std::vector<Note>& notes) {
    std::vector<float> out(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f);
    for (const Note& n : notes) {
        const auto first = static_cast<std::size_t>(n.at * kRate);
        const auto count = static_cast<std::size_t>(n.length * kRate);
        // The second test cuts off a note that runs past the end of the clip instead of writing
        // outside the buffer.
        for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            // The 5 ms rise and 10 ms fall bring the note from and to silence; a sudden jump would
            // be heard as a click. Between them the exponential drops to about 0.05 (e^-3) by the
            // note's end.
            const double attack = std::min(1.0, t / 0.005);
            const double release = std::min(1.0, (n.length - t) / 0.01);
            const double env = attack * release * std::exp(-3.0 * t / n.length);
            const double phase = 2.0 * std::numbers::pi * n.hz * t;
            const double tone = std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase);
            // 1.4 is the sum of the three partials' strengths (1 + 0.3 + 0.1), so one note stays
            // within its loudness. Adding lets notes overlap.
            out[first + i] += static_cast<float>(n.loud * env * tone / 1.4);
        }
    }
    // Two overlapping notes of 0.6 could reach 1.2. The limit also keeps the 16-bit conversion in
    // WriteWav in range: 0.95 * 32767 rounds to 31129.
    for (float& s : out) s = std::max(-0.95f, std::min(0.95f, s));
    return out;
}

// Writes the low byte first whatever the machine's byte order, as WAV requires.
void Put32(std::FILE* f, std::uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
void Put16(std::FILE* f, std::uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

void WriteWav(const std::string& file, const std::vector<float>& samples) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) std::exit((std::perror(file.c_str()), 1));
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // Counts everything after this field: 36 bytes of headers plus the data. A 0.5 s clip has
    // 11025 samples, so 22050 + 36 = 22086.
    Put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono
    Put32(f, kRate);
    // Bytes per second, then bytes per sample frame and bits per sample; all three must change
    // together with the sample format.
    Put32(f, kRate * 2);
    Put16(f, 2);
    Put16(f, 16);
    std::fwrite("data", 1, 4, f);
    Put32(f, bytes);
    for (float s : samples)
        Put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767))));
    std::fclose(f);
}

void WriteOgg(const std::string& file, const std::vector<float>& samples) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) std::exit((std::perror(file.c_str()), 1));
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.1f) != 0) std::exit((std::fputs("vorbis init\n", stderr), 1));
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);  // a fixed serial keeps the files the same from run to run
    ogg_packet header, comments, codebooks;
    // A decoder needs these three packets, in this order, before any audio.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // Flushing forces out pages that aren't full yet, so the audio starts on a new page, as Ogg
    // Vorbis requires.
    while (ogg_stream_flush(&os, &page)) {
        std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), f);
        std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), f);
    }
    std::size_t done = 0;
    bool eos = false;
    while (!eos) {
        // The 2.5 s jingle has 55125 samples: 53 passes of 1024, one of 853, then one with n = 0.
        const std::size_t n = std::min<std::size_t>(1024, samples.size() - done);
        if (n == 0) {
            // Writing zero samples tells the encoder the input has ended. Without it no packet
            // would carry the end-of-stream mark and the outer loop would never finish.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) buffer[0][i] = samples[done + i];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (!eos && ogg_stream_pageout(&os, &page)) {
                    std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), f);
                    std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), f);
                    // Set once the page holding the last packet has been written, which ends both
                    // loops.
                    eos = ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    // Cleared in reverse order of setup, since the block uses the encoder state and that state
    // uses vi.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
    // The folder must already exist, because fopen doesn't create one; the default is relative to
    // the working directory.
    const std::string dir = argc > 1 ? argv[1] : "content/audio";
    WriteWav(dir + "/button_click.wav", Render(0.15, {{0, 0.15, 1320, 0.6}}));
    WriteWav(dir + "/pick_up.wav", Render(0.5, {{0, 0.2, Midi(76), 0.6}, {0.15, 0.35, Midi(83), 0.6}}));
    WriteWav(dir + "/buy.wav", Render(0.6, {{0, 0.25, Midi(81), 0.6}, {0.12, 0.48, Midi(88), 0.6}}));
    WriteWav(dir + "/level_fail.wav",
             Render(2.0, {{0, 0.5, Midi(67), 0.6}, {0.5, 0.5, Midi(63), 0.6}, {1.0, 1.0, Midi(60), 0.6}}));
    WriteOgg(dir + "/level_complete.ogg", Render(2.5, {{0, 0.3, Midi(72), 0.6},
                                                       {0.25, 0.3, Midi(76), 0.6},
                                                       {0.5, 0.3, Midi(79), 0.6},
                                                       {0.75, 1.75, Midi(84), 0.7}}));
    return 0;
}
