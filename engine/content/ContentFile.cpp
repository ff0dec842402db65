#include "engine/content/ContentFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace slipway {
namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

std::string Size(size_t bytes) {
    if (bytes >= (size_t(1) << 20)) return fmt::format("{} MiB", bytes >> 20);
    if (bytes >= (size_t(1) << 10)) return fmt::format("{} KiB", bytes >> 10);
    return fmt::format("{} bytes", bytes);
}

}  // namespace

bool ContentFile::IsRegular(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ContentFile::Read(const std::string& path, size_t maxBytes, std::string& out, std::string& error) {
    out.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever. It changes nothing
    // for a regular file, the only kind read below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = fmt::format("cannot be opened ({})", std::strerror(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = fmt::format("cannot be examined ({})", std::strerror(errno));
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = fmt::format("is {}, not a regular file", KindOf(st.st_mode));
        ::close(fd);
        return false;
    }
    if (st.st_size < 0 || size_t(st.st_size) > maxBytes) {
        error = fmt::format("is {}, more than the {} allowed", Size(size_t(st.st_size)), Size(maxBytes));
        ::close(fd);
        return false;
    }
    out.resize(size_t(st.st_size));
    size_t got = 0;
    // The file may change while it is read: read what fstat promised, then check that nothing follows
    // through a small buffer of its own (growing `out` itself would copy the whole file to check for EOF).
    auto fail = [&] {
        error = fmt::format("cannot be read ({})", std::strerror(errno));
        ::close(fd);
        out.clear();
        return false;
    };
    while (got < out.size()) {
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail();
        }
        if (n == 0) break;
        got += size_t(n);
    }
    out.resize(got);
    if (got == size_t(st.st_size)) {
        char more[4096];
        while (got <= maxBytes) {
            const ssize_t n = ::read(fd, more, sizeof more);
            if (n < 0) {
                if (errno == EINTR) continue;
                return fail();
            }
            if (n == 0) break;
            out.append(more, size_t(n));
            got += size_t(n);
        }
    }
    ::close(fd);
    if (got > maxBytes) {
        error = fmt::format("grew past the {} allowed while being read", Size(maxBytes));
        out.clear();
        return false;
    }
    return true;
}

}  // namespace slipway
