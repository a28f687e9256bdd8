/*
 * Writes bytes to an exclusively created sibling and renames it over the target. Construction does
 * the whole write; StartSync, Sync and Commit then follow in that order, with SyncDirectory last
 * to make the rename durable. Until Commit succeeds, _pending marks the temporary file as this
 * object's to unlink, and a move hands that duty over with the descriptor.
 */
#include "framework/save/staged_file.hpp"

#include "framework/save/browser_storage.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

namespace Quorvanta::Lite::Utils {

namespace {
[[noreturn]] void Fail(const char* what, const std::string& path, int error) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

constexpr std::string_view kTemporaryMark = ".tmp";

// Names are unique among live processes by the process id; the counter tells apart the
// files of one process and steps over a leftover of a dead process that had the same id.
int CreateExclusive(const std::string& path, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    const std::string prefix = path + std::string(kTemporaryMark) + "-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // For "a.json" in process 42 the first name is "a.json.tmp-42-0". O_EXCL makes open fail
        // with EEXIST if the name is taken, and only that error moves on to the next number.
        tempPath = prefix + std::to_string(counter++);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}
}  // namespace

StagedFile::StagedFile(std::string path, std::string_view bytes) : _path(std::move(path)) {
    _fd = CreateExclusive(_path, _tempPath);
    if (_fd < 0) Fail("Cannot create temporary save file", _tempPath, errno);
    _pending = true;
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop advances by n: of 100 bytes, a return
        // of 60 leaves 40 for the next pass.
        const ssize_t n = ::write(_fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            // The destructor doesn't run when a constructor throws, so the cleanup is done here.
            // errno is saved first because close and unlink can overwrite it.
            Discard();
            Fail("Cannot write temporary save file", _tempPath, error);
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : _path(std::move(other._path)),
      _tempPath(std::move(other._tempPath)),
      _fd(std::exchange(other._fd, -1)),
      _pending(std::exchange(other._pending, false)) {}

StagedFile::~StagedFile() {
    Discard();
}

void StagedFile::Discard() noexcept {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
    if (_pending) ::unlink(_tempPath.c_str());
    _pending = false;
}

void StagedFile::StartSync() noexcept {
#ifdef __linux__
    // Only a hint; Sync still waits for everything.
    ::sync_file_range(_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

void StagedFile::Sync() {
    if (::fsync(_fd) != 0) Fail("Cannot flush temporary save file", _tempPath, errno);
}

void StagedFile::Commit() {
    // The descriptor is given up before close, so a failure here can't lead Discard to close it
    // twice. _pending stays true until the rename succeeds, so a throw still removes the temporary
    // file.
    const int fd = std::exchange(_fd, -1);
    if (::close(fd) != 0) Fail("Cannot close temporary save file", _tempPath, errno);
    if (::rename(_tempPath.c_str(), _path.c_str()) != 0) Fail("Cannot replace save file", _path, errno);
    _pending = false;
}

void StagedFile::SyncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) Fail("Cannot open save directory", directory, errno);
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    // Some file systems cannot sync directories; their renames are as durable as they get.
    if (result != 0 && error != EINVAL && error != ENOTSUP)
        Fail("Cannot flush save directory", directory, error);
    // In the browser the renames reach IndexedDB only when the page copies them there.
    RequestBrowserStorageSync();
}

bool StagedFile::IsTemporaryName(std::string_view fileName) {
    // "a.json.tmp-42-0" leaves "-42-0" and matches, as does "a.json.tmp"; "a.tmpx" leaves "x" and
    // doesn't. A name starting at the mark has no target and is refused.
    const std::size_t mark = fileName.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0) return false;
    const std::string_view rest = fileName.substr(mark + kTemporaryMark.size());
    return rest.empty() || rest.front() == '-';
}

int StagedFile::RemoveLeftovers(const std::string& directory) {
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code ec;
    // A directory that can't be opened gives 0; an error part way ends the loop with the count so
    // far.
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsTemporaryName(name)) continue;
        std::error_code typeError;
        // Directories are skipped. For a symlink, unlink removes the link and not its target.
        if (!it->is_regular_file(typeError) && !it->is_symlink(typeError)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace Quorvanta::Lite::Utils
