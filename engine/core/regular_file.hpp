#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

// A FIFO, device or socket where the game expects one of its files. Opening one for reading
// or writing would wait for a peer that never comes, so it is refused by name instead.
class NotARegularFile : public std::runtime_error {
public:
    explicit NotARegularFile(const std::string& path)
        : std::runtime_error(path + " is not a regular file (a FIFO, device or socket is in its place)"),
          _path(path) {}
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

// The whole content of the file at `path`; nullopt when nothing is there or it cannot be
// read (a directory, an I/O error). Throws NotARegularFile for a FIFO, device or socket.
std::optional<std::string> ReadRegularFile(const std::string& path);

// Checks that a file the game is about to open for writing is a regular file or absent,
// without ever waiting on it. Throws NotARegularFile otherwise.
void RequireRegularFileOrNothing(const std::string& path);

}  // namespace engine
