#include "engine/content/LoadReport.hpp"

#include "engine/core/Log.hpp"

namespace slipway {

void LoadReport::Add(std::string file, std::string pointer, std::string message) {
    LoadError e{std::move(file), std::move(pointer), std::move(message)};
    if (logErrors) Log::Error("{}", e.ToString());
    m_errors.push_back(std::move(e));
}

void LoadReport::Merge(const LoadReport& other) {
    m_errors.insert(m_errors.end(), other.m_errors.begin(), other.m_errors.end());
}

}  // namespace slipway
