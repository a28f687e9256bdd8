/*
 * Reads whole files while refusing FIFOs, sockets and devices with NotARegularFile.
 * ReadRegularFile checks the type on the opened descriptor and reports other failures as nullopt.
 * RequireRegularFileOrNothing checks by path alone, for callers that open the file themselves.
 */
#include "engine/core/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {
namespace {

bool IsSpecial(mode_t mode) {
    return S_ISFIFO(mode) || S_ISCHR(mode) || S_ISBLK(mode) || S_ISSOCK(mode);
}

}  // namespace

std::optional<std::string> ReadRegularFile(const std::string& path) {
    // O_NONBLOCK makes opening a FIFO return at once; the type is then checked on what was
    // opened, so nothing can be swapped in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    // Some special files, such as sockets, cannot be opened at all; looking at the path tells them
    // from a missing file.
    if (fd < 0) {
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && IsSpecial(info.st_mode)) throw NotARegularFile(path);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    if (IsSpecial(info.st_mode)) {
        ::close(fd);
        throw NotARegularFile(path);
    }
    // A directory can be opened read-only, so it gets this far and yields nullopt instead of
    // throwing.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    // The size is only a hint for reserving; the loop reads until end of file, even if the file
    // grows meanwhile.
    if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

void RequireRegularFileOrNothing(const std::string& path) {
    struct stat info {};
    // A path that cannot be examined passes, as does a directory.
    if (::stat(path.c_str(), &info) != 0) return;
    if (IsSpecial(info.st_mode)) throw NotARegularFile(path);
}

}  // namespace engine
