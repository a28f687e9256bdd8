#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace endurance {

// How a child ended, with its peak resident memory.
struct ExitStatus {
    bool exited = false;  // false: ended by a signal
    int code = 0;         // exit code, or the signal number
    long peakKilobytes = 0;

    bool Succeeded() const { return exited && code == 0; }
    std::string Describe() const;
};

// A game process started with its output going to one file.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& output);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t pid() const { return _pid; }
    bool running() const { return !_ended; }

    // True once the child has ended; fills status then.
    bool TryWait(ExitStatus& status);
    ExitStatus Wait();
    // Waits for the end, killing the child once `limit` has passed.
    ExitStatus WaitAtMost(std::chrono::steady_clock::duration limit);
    ExitStatus Kill();

private:
    ExitStatus Reap(int options, bool& ended);

    pid_t _pid = -1;
    bool _ended = false;
    ExitStatus _status;
};

}  // namespace endurance
