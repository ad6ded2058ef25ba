// Writes an increasing counter into a settings store and prints "ack N" once each write has been
// acknowledged, until killed: the kill sweep compares the store with the last line it printed.
#include "store/SettingsStore.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_ack_writer SETTINGS_FILE\n");
        return 2;
    }
    try {
        auto store = platform::SettingsStore::OpenFile(argv[1]);
        for (const auto& notice : store->OpenNotices())
            std::fprintf(stderr, "store_ack_writer: %s\n", notice.c_str());
        // Go on from what the store holds, so every run over one folder extends the same count.
        for (int n = store->GetInt("sweep.counter", 0) + 1; n < 1000000000; ++n) {
            // Two keys per step: the counter and one of a set of slots it cycles through.
            if (!store->SetInt("sweep.counter", n)) return 1;
            if (!store->SetInt("sweep.slot" + std::to_string(n % 16), n)) return 1;
            std::printf("ack %d\n", n);
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "store_ack_writer: %s\n", e.what());
        return 2;
    }
    return 0;
}
