#pragma once

#include <string>
#include <string_view>

namespace Quorvanta::Lite::Utils {

// Replaces a file atomically: the new content goes to a temporary sibling of a name no one
// else uses ("<path>.tmp-<process>-<n>", created exclusively), is flushed to disk, and is then
// renamed over the file, so a crash at any moment leaves either the old or the new complete
// file. Staging, syncing and committing are separate steps so that several files can be
// written before the first flush is waited for. Every failure throws
// std::filesystem::filesystem_error; a staged file that is never committed removes its
// temporary file.
class StagedFile {
public:
    StagedFile(std::string path, std::string_view bytes);
    ~StagedFile();
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&&) = delete;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Starts writing the staged bytes to disk without waiting, so that the flushes of
    // several staged files share the disk's time.
    void StartSync() noexcept;
    // Waits until the staged bytes are on disk.
    void Sync();
    // Renames the staged file over the target. Call Sync first.
    void Commit();

    const std::string& Path() const { return _path; }
    const std::string& TemporaryPath() const { return _tempPath; }

    // Makes the renames inside `directory` durable.
    static void SyncDirectory(const std::string& directory);

    // Whether `fileName` is a temporary file of an unfinished write (of this or an older build).
    static bool IsTemporaryName(std::string_view fileName);
    // Removes the temporary files that writes killed part way left in `directory`. Only safe
    // while no other process writes there; returns how many were removed.
    static int RemoveLeftovers(const std::string& directory);

private:
    void Discard() noexcept;

    std::string _path;
    std::string _tempPath;
    int _fd = -1;
    bool _pending = false;
};

}  // namespace Quorvanta::Lite::Utils
