#include "engine/store/UserPreferences.hpp"

#include "engine/content/ContentFile.hpp"
#include "engine/content/ContentJson.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.hpp"

namespace slipway {
namespace {
using Json = nlohmann::ordered_json;

constexpr std::uintmax_t kMaxFileBytes = 1 << 20;  // a preferences file is a few kB; more is not ours

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

}  // namespace

void UserPreferences::DeclareBool(const std::string& key, bool fallback) {
    m_entries[key] = Entry{fallback, fallback, std::nullopt, 0, 0, {}, false, {}};
}
void UserPreferences::DeclareInt(const std::string& key, int fallback, int min, int max) {
    m_entries[key] = Entry{fallback, fallback, std::nullopt, double(min), double(max), {}, false, {}};
}
void UserPreferences::DeclareFloat(const std::string& key, double fallback, double min, double max) {
    m_entries[key] = Entry{fallback, fallback, std::nullopt, min, max, {}, false, {}};
}
void UserPreferences::DeclareString(const std::string& key, std::string fallback,
                                    std::vector<std::string> choices) {
    Value v = fallback;
    m_entries[key] = Entry{v, v, std::nullopt, 0, 0, std::move(choices), false, {}};
}
void UserPreferences::DeclareBindings(const std::string& key) {
    m_entries[key] = Entry{std::string(), std::string(), std::nullopt, 0, 0, {}, true, {}};
}

void UserPreferences::Error(std::string line) {
    Log::Error("{}", line);
    m_errors.push_back(std::move(line));
}

const UserPreferences::Entry& UserPreferences::Find(const std::string& key) const {
    auto it = m_entries.find(key);
    assert(it != m_entries.end() && "undeclared preference");
    return it->second;
}

UserPreferences::Value UserPreferences::Clamp(const Entry& e, Value v) const {
    if (auto* i = std::get_if<int>(&v)) *i = std::clamp(*i, int(e.min), int(e.max));
    if (auto* d = std::get_if<double>(&v)) *d = std::clamp(*d, e.min, e.max);
    return v;
}

bool UserPreferences::Load(const std::string& path) {
    m_path = path;
    m_errors.clear();
    m_unknown.clear();
    for (auto& [key, e] : m_entries) {
        e.value = e.fallback;
        e.bound.clear();
    }
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;  // a first start: every default
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) > kMaxFileBytes) {
        Error(fmt::format(
            "preferences {}: not a regular file of at most 1 MiB; using the defaults and leaving it alone",
            path));
        m_path.clear();  // never overwrite something we did not write
        return false;
    }
    // Through the content reader: a syntax error loses the file, a number out of range only its key.
    std::string text, why;
    if (!ContentFile::Read(path, kMaxFileBytes, text, why)) {
        Error(fmt::format("preferences {}: {}; using the defaults and leaving it alone", path, why));
        m_path.clear();
        return false;
    }
    LoadReport report;
    report.logErrors = false;
    auto parsed = ContentJson::Parse<Json>(text, "preferences " + path, report);
    for (const LoadError& e : report.Errors())
        Error(e.ToString() + (parsed ? "; using the default"
                                     : "; using the defaults (the file is rewritten at the next change)"));
    if (!parsed) return false;
    Json doc = std::move(*parsed);
    if (!doc.is_object()) {
        Error(fmt::format("preferences {}: expected an object of settings; using the defaults", path));
        return false;
    }
    for (auto& item : doc.items()) {
        // Named: clang cannot capture a structured binding in the lambda below.
        const std::string& key = item.key();
        const Json& j = item.value();
        auto it = m_entries.find(key);
        if (it == m_entries.end()) {
            m_unknown[key] = j.dump();
            continue;
        }
        Entry& e = it->second;
        auto bad = [&](const std::string& expected) {
            Error(fmt::format("preferences {}:/{}: expected {}, got {}; using the default", path, key,
                              expected, j.dump()));
        };
        if (e.bindings) {
            bool ok = j.is_object();
            std::map<std::string, std::vector<std::string>> bound;
            if (ok)
                for (auto& [action, list] : j.items()) {
                    if (!list.is_array()) {
                        ok = false;
                        break;
                    }
                    for (auto& name : list) {
                        if (!name.is_string()) {
                            ok = false;
                            break;
                        }
                        bound[action].push_back(name.get<std::string>());
                    }
                }
            if (ok)
                e.bound = std::move(bound);
            else
                bad("an object of action: [names]");
            continue;
        }
        switch (e.fallback.index()) {
            case 0:
                if (j.is_boolean())
                    e.value = j.get<bool>();
                else
                    bad("true or false");
                break;
            case 1:
                if (j.is_number_integer() && j.get<long long>() >= e.min && j.get<long long>() <= e.max)
                    e.value = int(j.get<long long>());
                else
                    bad(fmt::format("a whole number from {} to {}", e.min, e.max));
                break;
            case 2:
                if (j.is_number() && std::isfinite(j.get<double>()) && j.get<double>() >= e.min &&
                    j.get<double>() <= e.max)
                    e.value = j.get<double>();
                else
                    bad(fmt::format("a number from {} to {}", e.min, e.max));
                break;
            default: {
                const bool ok = j.is_string() &&
                                (e.choices.empty() || std::find(e.choices.begin(), e.choices.end(),
                                                                j.get<std::string>()) != e.choices.end());
                if (ok) {
                    e.value = j.get<std::string>();
                } else {
                    std::string expected = "a string";
                    if (!e.choices.empty()) {
                        expected = "one of";
                        for (auto& c : e.choices) expected += " \"" + c + "\"";
                    }
                    bad(expected);
                }
            }
        }
    }
    return true;
}

bool UserPreferences::Save() const {
    if (m_path.empty()) return false;
    Json doc = Json::object();
    for (const auto& entry : m_entries) {
        const std::string& key = entry.first;
        const Entry& e = entry.second;
        if (e.bindings) {
            Json b = Json::object();
            for (const auto& [action, names] : e.bound) b[action] = names;
            doc[key] = b;
            continue;
        }
        std::visit([&](const auto& v) { doc[key] = v; }, e.value);
    }
    for (const auto& [key, text] : m_unknown) doc[key] = Json::parse(text);
    const std::string text = doc.dump(2) + "\n";
    const std::filesystem::path target(m_path);
    const std::string temp = m_path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Error("preferences {}: cannot write {} ({}); the change holds for this run only", m_path, temp,
                   std::strerror(errno));
        return false;
    }
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temp.c_str(), m_path.c_str()) != 0) {
        Log::Error("preferences {}: writing failed ({}); the previous file is kept", m_path,
                   std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself must reach the disk, or a power cut could bring the old file back.
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool UserPreferences::GetBool(const std::string& key) const {
    return std::get<bool>(Current(Find(key)));
}
int UserPreferences::GetInt(const std::string& key) const {
    return std::get<int>(Current(Find(key)));
}
double UserPreferences::GetFloat(const std::string& key) const {
    return std::get<double>(Current(Find(key)));
}
std::string UserPreferences::GetString(const std::string& key) const {
    return std::get<std::string>(Current(Find(key)));
}
std::map<std::string, std::vector<std::string>> UserPreferences::GetBindings(const std::string& key) const {
    return Find(key).bound;
}

bool UserPreferences::Set(const std::string& key, Value value) {
    auto it = m_entries.find(key);
    assert(it != m_entries.end() && "undeclared preference");
    Entry& e = it->second;
    if (value.index() == 1 && e.fallback.index() == 2) value = double(std::get<int>(value));
    assert(value.index() == e.fallback.index() && "preference of another kind");
    if (auto* s = std::get_if<std::string>(&value);
        s && !e.choices.empty() && std::find(e.choices.begin(), e.choices.end(), *s) == e.choices.end()) {
        Log::Error("preferences: '{}' is not a choice for {}; kept {}", *s, key,
                   std::get<std::string>(e.value));
        return false;
    }
    value = Clamp(e, std::move(value));
    e.runOnly.reset();
    if (value == e.value) return false;
    e.value = std::move(value);
    return true;
}

void UserPreferences::SetBindings(const std::string& key,
                                  std::map<std::string, std::vector<std::string>> bindings) {
    auto it = m_entries.find(key);
    assert(it != m_entries.end() && it->second.bindings && "undeclared bindings");
    it->second.bound = std::move(bindings);
}

void UserPreferences::Override(const std::string& key, Value value) {
    auto it = m_entries.find(key);
    assert(it != m_entries.end() && "undeclared preference");
    if (value.index() == 1 && it->second.fallback.index() == 2) value = double(std::get<int>(value));
    assert(value.index() == it->second.fallback.index() && "preference of another kind");
    it->second.runOnly = Clamp(it->second, std::move(value));
}

void UserPreferences::Reset(const std::string& key) {
    auto it = m_entries.find(key);
    assert(it != m_entries.end() && "undeclared preference");
    it->second.value = it->second.fallback;
    it->second.runOnly.reset();
    it->second.bound.clear();
}

}  // namespace slipway
