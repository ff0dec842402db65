// libFuzzer target: any bytes as a model file (.glb, or .gltf when the first byte is odd) give a model with
// what could not be read left out, or errors; never a crash, leak or hang.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/model/GltfLoader.hpp"
#include "engine/scene/Content.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace slipway;
    static const std::string dir = [] {
        Log::SetLevel(LogLevel::Off);
        const std::string d = "/tmp/slipway-gltf-fuzz-" + std::to_string(::getpid());
        std::filesystem::create_directories(d);
        Content::SetRoot(d);
        return d;
    }();
    if (size == 0) return 0;
    const std::string name = (data[0] & 1) ? "m.gltf" : "m.glb";
    std::ofstream(dir + "/" + name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data) + 1, std::streamsize(size - 1));
    std::vector<std::string> errors;
    (void)GltfLoader::Load(name, errors);
    return 0;
}
