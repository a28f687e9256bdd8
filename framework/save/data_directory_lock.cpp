#include "framework/save/data_directory_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "framework/save/staged_file.hpp"

namespace Quorvanta::Lite::Utils {

namespace {
[[noreturn]] void Fail(const char* what, const std::string& path, int error) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}
}  // namespace

DataDirectoryLock::DataDirectoryLock(std::string directory) : _directory(std::move(directory)) {
    std::error_code ec;
    std::filesystem::create_directories(_directory, ec);
    const std::string path = (std::filesystem::path(_directory) / kFileName).string();
    // Non-blocking, so that a FIFO in the lock's place is refused instead of waited on.
    _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW, 0644);
    if (_fd < 0) Fail("Cannot open the data directory's lock file", path, errno);
    struct stat info {};
    if (::fstat(_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(_fd);
        _fd = -1;
        Fail("The data directory's lock file is not a regular file", path, EINVAL);
    }
    while (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        ::close(_fd);
        _fd = -1;
        if (error == EWOULDBLOCK) throw DataDirectoryBusy(_directory);
        Fail("Cannot lock the data directory", path, error);
    }
    _leftoversRemoved = StagedFile::RemoveLeftovers(_directory);
}

DataDirectoryLock::~DataDirectoryLock() {
    // Closing the last descriptor releases the lock.
    if (_fd >= 0) ::close(_fd);
}

}  // namespace Quorvanta::Lite::Utils
