#pragma once
// Shared by the end-to-end tests, which run the real binary and read what it leaves behind.
#include <fstream>
#include <sstream>
#include <string>

namespace slipway::e2e {

// The whole file, or "" when it cannot be read.
inline std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace slipway::e2e
