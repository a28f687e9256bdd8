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
    _createdDirectory = std::filesystem::create_directories(_directory, ec);
    _path = (std::filesystem::path(_directory) / kFileName).string();
    // A holder that made the directory removes the lock file when it goes, so a lock taken on
    // a file that was unlinked meanwhile is no lock: such a take is retried on the new file.
    for (;;) {
        // Non-blocking, so that a FIFO in the lock's place is refused instead of waited on.
        _fd = ::open(_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW, 0644);
        if (_fd < 0) Fail("Cannot open the data directory's lock file", _path, errno);
        struct stat info {};
        if (::fstat(_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            Close();
            Fail("The data directory's lock file is not a regular file", _path, EINVAL);
        }
        while (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            Close();
            if (error == EWOULDBLOCK) throw DataDirectoryBusy(_directory);
            Fail("Cannot lock the data directory", _path, error);
        }
        struct stat now {};
        if (::stat(_path.c_str(), &now) == 0 && now.st_ino == info.st_ino && now.st_dev == info.st_dev) break;
        Close();
    }
    _leftoversRemoved = StagedFile::RemoveLeftovers(_directory);
}

void DataDirectoryLock::Close() noexcept {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

DataDirectoryLock::~DataDirectoryLock() {
    // A run that made the directory and left nothing else in it (it stopped before its first
    // write) leaves no trace.
    if (_createdDirectory && _fd >= 0) {
        std::error_code ec;
        bool onlyTheLock = true;
        for (std::filesystem::directory_iterator it(_directory, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().filename() != kFileName) onlyTheLock = false;
        if (!ec && onlyTheLock) {
            ::unlink(_path.c_str());
            ::rmdir(_directory.c_str());
        }
    }
    // Closing the last descriptor releases the lock.
    Close();
}

}  // namespace Quorvanta::Lite::Utils
