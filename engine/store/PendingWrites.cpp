#include "engine/store/PendingWrites.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

namespace slipway {
namespace {

constexpr std::string_view kHeader = "slipway pending settings 1";

std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        out += kDigits[u >> 4];
        out += kDigits[u & 15];
    }
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool Unhex(std::string_view hex, std::string& out) {
    if (hex.size() % 2 != 0) return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexValue(hex[i]), lo = HexValue(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += char(hi * 16 + lo);
    }
    return true;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t pos = 0;
    while (pos <= line.size()) {
        const size_t space = line.find(' ', pos);
        const size_t end = space == std::string_view::npos ? line.size() : space;
        out.push_back(line.substr(pos, end - pos));
        if (space == std::string_view::npos) break;
        pos = space + 1;
    }
    return out;
}

}  // namespace

std::string PendingWrites::Serialize(const std::vector<PendingWrite>& writes) {
    std::string out(kHeader);
    out += '\n';
    for (const PendingWrite& w : writes) {
        if (w.isFloat)
            out += fmt::format("f {} {:08x}\n", Hex(w.key), std::bit_cast<uint32_t>(w.floatValue));
        else
            out += fmt::format("i {} {}\n", Hex(w.key), w.intValue);
    }
    return out;
}

std::optional<std::vector<PendingWrite>> PendingWrites::Parse(std::string_view text, std::string& error) {
    std::vector<PendingWrite> writes;
    size_t lineNumber = 0;
    size_t pos = 0;
    bool sawHeader = false;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            error = fmt::format("line {} does not end (the file was cut short)", lineNumber + 1);
            return std::nullopt;
        }
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!sawHeader) {
            if (line != kHeader) {
                error = "line 1 is not the pending-settings header";
                return std::nullopt;
            }
            sawHeader = true;
            continue;
        }
        const auto f = Fields(line);
        PendingWrite w;
        const bool kindOk = f.size() == 3 && (f[0] == "i" || f[0] == "f");
        if (!kindOk || !Unhex(f[1], w.key)) {
            error = fmt::format("line {} is not \"i|f <hex key> <value>\"", lineNumber);
            return std::nullopt;
        }
        const std::string_view value = f[2];
        if (f[0] == "i") {
            auto r = std::from_chars(value.data(), value.data() + value.size(), w.intValue);
            if (r.ec != std::errc() || r.ptr != value.data() + value.size()) {
                error = fmt::format("line {}: the value is not an int", lineNumber);
                return std::nullopt;
            }
        } else {
            uint32_t bits = 0;
            auto r = std::from_chars(value.data(), value.data() + value.size(), bits, 16);
            if (value.size() != 8 || r.ec != std::errc() || r.ptr != value.data() + value.size()) {
                error = fmt::format("line {}: the value is not 8 hex digits of a float", lineNumber);
                return std::nullopt;
            }
            w.isFloat = true;
            w.floatValue = std::bit_cast<float>(bits);
        }
        writes.push_back(std::move(w));
    }
    if (!sawHeader) {
        error = "the file is empty";
        return std::nullopt;
    }
    return writes;
}

bool PendingWrites::WriteDurably(const std::string& path, const std::string& text, std::string& error) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = fmt::format("cannot create {}: {}", temp, std::strerror(errno));
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = fmt::format("cannot write {}: {}", temp, std::strerror(errno));
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        done += size_t(n);
    }
    if (::fsync(fd) != 0) {
        error = fmt::format("cannot sync {}: {}", temp, std::strerror(errno));
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    ::close(fd);
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = fmt::format("cannot rename {} to {}: {}", temp, path, std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace slipway
