#pragma once

#include <stdexcept>
#include <string>

namespace Quorvanta::Lite::Utils {

// Thrown when another game already plays on the data directory.
class DataDirectoryBusy : public std::runtime_error {
public:
    explicit DataDirectoryBusy(const std::string& directory)
        : std::runtime_error("another game is already using the data directory " + directory),
          _directory(directory) {}
    const std::string& directory() const { return _directory; }

private:
    std::string _directory;
};

// One game per data directory: two games writing the same save would silently replace each
// other's progress. Holds an advisory lock (flock) on "<directory>/trowel.lock" for its
// lifetime; the kernel drops it when the process dies, so a crash never leaves the directory
// locked. Taken before anything in the directory is read. Once held, the temporary files of
// writes that a crash cut short are removed, since no one else can be writing them.
class DataDirectoryLock {
public:
    static constexpr const char* kFileName = "trowel.lock";

    // Creates the directory when missing. Throws DataDirectoryBusy when another process holds
    // the lock, std::filesystem::filesystem_error when the lock file cannot be made or is not
    // a regular file.
    explicit DataDirectoryLock(std::string directory);
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    const std::string& directory() const { return _directory; }
    // How many leftovers of interrupted writes were removed when the lock was taken.
    int leftoversRemoved() const { return _leftoversRemoved; }

private:
    void Close() noexcept;

    std::string _directory;
    std::string _path;
    bool _createdDirectory = false;
    int _fd = -1;
    int _leftoversRemoved = 0;
};

}  // namespace Quorvanta::Lite::Utils
