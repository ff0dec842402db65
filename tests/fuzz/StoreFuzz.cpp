// libFuzzer target: the store's files as someone else may leave them. The first byte chooses: the
// pending-writes file beside the store, or the database file itself; either is refused, moved aside or
// read, and the store then works.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/store/PendingWrites.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace slipway;
    namespace fs = std::filesystem;
    static const std::string dir = [] {
        Log::SetLevel(LogLevel::Off);
        return "/tmp/slipway-store-fuzz-" + std::to_string(::getpid());
    }();
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        std::string error;
        if (auto writes = PendingWrites::Parse(bytes, error)) {
            // What is read back is what would be written again.
            std::string again;
            if (!PendingWrites::Parse(PendingWrites::Serialize(*writes), again)) __builtin_trap();
        }
        // And applied through a real store.
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir + "/" + KeyValueStore::kPendingFileName, std::ios::binary) << bytes;
    } else {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir + "/" + KeyValueStore::kFileName, std::ios::binary) << bytes;
    }
    {
        KeyValueStore::Options options;
        options.busyTimeoutMs = 0;
        auto store = KeyValueStore::Open(dir, options);
        (void)store->GetInt("LevelsUnlocked");
        (void)store->GetFloat("SoundVolume");
        store->SetInt("LevelsUnlocked", 2);
        if (store->GetInt("LevelsUnlocked") != 2) __builtin_trap();
    }
    fs::remove_all(dir);
    return 0;
}
