/*
 * Turns inotify rename events in one directory into a count of finished writes. The constructor
 * opens a non-blocking descriptor that reports files moved in; Wait sleeps in ppoll until events
 * are queued, then ReadEvents empties the queue. Drain empties it too but drops the count.
 */
#include "tools/endurance/save_watch.hpp"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace endurance {

SaveWatch::SaveWatch(const std::filesystem::path& dataDir) {
    _fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (_fd < 0) throw std::runtime_error(std::string("inotify_init1 failed: ") + std::strerror(errno));
    if (::inotify_add_watch(_fd, dataDir.c_str(), IN_MOVED_TO) < 0)
        throw std::runtime_error("Cannot watch " + dataDir.string() + ": " + std::strerror(errno));
}

SaveWatch::~SaveWatch() {
    ::close(_fd);
}

int SaveWatch::ReadEvents() {
    alignas(inotify_event) char buffer[4096];
    int writes = 0;
    for (;;) {
        const ssize_t length = ::read(_fd, buffer, sizeof buffer);
        // With the queue empty, the non-blocking read fails with EAGAIN, which ends the loop.
        if (length <= 0) return writes;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            if (event->len > 0 && std::strcmp(event->name, "SaveData") == 0) ++writes;
            // Records vary in size: len covers the padded name after the header.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

int SaveWatch::Wait(std::chrono::microseconds timeout) {
    pollfd watched{_fd, POLLIN, 0};
    // 1,500,000 µs becomes 1 s and 500,000,000 ns.
    const timespec span{static_cast<time_t>(timeout.count() / 1'000'000),
                        static_cast<long>(timeout.count() % 1'000'000) * 1000};
    const int ready = ::ppoll(&watched, 1, &span, nullptr);
    // Another file's rename also ends the wait, so 0 can come back early.
    if (ready <= 0) return 0;
    return ReadEvents();
}

void SaveWatch::Drain() {
    ReadEvents();
}

}  // namespace endurance
