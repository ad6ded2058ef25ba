// The kill sweep's store tool (scripts/kill-sweep).
//   store_ack_writer FILE            writes an increasing counter into the store and prints "ack N"
//                                    once each write has been acknowledged, until killed: the sweep
//                                    compares the store with the last line it printed
//   store_ack_writer --open FILE     opens the store as the game does (finishing or making a repair)
//                                    and prints how many keys it holds
//   store_ack_writer --damaged FILE N  writes a store of N keys "repair.<i>" = i, then damages its key
//                                    index, so every key can be salvaged but opening must repair it
#include "store/SettingsStore.h"
#include "store/SqliteDatabase.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

namespace {

int Write(const char* file) {
    auto store = platform::SettingsStore::OpenFile(file);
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
    return 0;
}

int Open(const char* file) {
    auto store = platform::SettingsStore::OpenFile(file);
    for (const auto& notice : store->OpenNotices())
        std::fprintf(stderr, "store_ack_writer: %s\n", notice.c_str());
    std::printf("keys %zu\n", store->Entries().size());
    return 0;
}

int Damaged(const char* file, int keys) {
    {
        auto store = platform::SettingsStore::OpenFile(file);
        for (int i = 0; i < keys; ++i) {
            if (!store->SetInt("repair." + std::to_string(i), i)) return 1;
        }
    }
    std::size_t offset = 0, size = 0;
    {
        auto db = platform::SqliteDatabase::Open(file);
        db.SetCheckpointOnClose(false);
        const auto root = std::stoul(db.QueryText("SELECT rootpage FROM sqlite_schema WHERE type = 'index'"));
        size = std::stoul(db.QueryText("PRAGMA page_size"));
        offset = (root - 1) * size;
    }
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (offset + size > bytes.size()) return 1;
    bytes.replace(offset, size, std::string(size, '\x5a'));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 2) return Write(argv[1]);
        if (argc == 3 && std::strcmp(argv[1], "--open") == 0) return Open(argv[2]);
        if (argc == 4 && std::strcmp(argv[1], "--damaged") == 0) return Damaged(argv[2], std::stoi(argv[3]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "store_ack_writer: %s\n", e.what());
        return 2;
    }
    std::fprintf(stderr, "usage: store_ack_writer FILE | --open FILE | --damaged FILE N\n");
    return 2;
}
