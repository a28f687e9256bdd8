/*
 * Runs a program as a child process and collects its exit status and peak memory. The system hands
 * out that status only once, so the first successful wait stores it and sets _ended, and later
 * calls answer from the stored copy. Every path checks _ended before using the pid, which may
 * belong to another process after that.
 */
#include "tools/endurance/child_process.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace endurance {

std::string ExitStatus::Describe() const {
    if (exited) return "exit code " + std::to_string(code);
    return std::string("signal ") + ::strsignal(code);
}

// The list must hold at least the program, given as a path, since posix_spawn does not search
// PATH.
ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& output) {
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    // The actions run in this order in the child, so standard error joins the output file that
    // standard output has just opened.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0644);
    ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // The error comes back as the return value, not through errno.
    const int error = ::posix_spawn(&_pid, args[0], &actions, nullptr, args.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("Cannot start " + argv[0] + ": " + std::strerror(error));
}

ChildProcess::~ChildProcess() {
    if (!_ended) Kill();
}

ExitStatus ChildProcess::Reap(int options, bool& ended) {
    int status = 0;
    rusage usage{};
    pid_t result;
    do {
        result = ::wait4(_pid, &status, options, &usage);
    } while (result < 0 && errno == EINTR);
    if (result < 0) throw std::runtime_error(std::string("wait4 failed: ") + std::strerror(errno));
    // With WNOHANG a running child gives 0 instead of its pid, which is not an error.
    ended = result == _pid;
    if (!ended) return {};
    ExitStatus exit;
    exit.exited = WIFEXITED(status);
    // Holds the exit code or the signal number, depending on exited.
    exit.code = exit.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    exit.peakKilobytes = usage.ru_maxrss;
    return exit;
}

// Leaves status untouched while the child is still running.
bool ChildProcess::TryWait(ExitStatus& status) {
    if (!_ended) {
        bool ended = false;
        ExitStatus reaped = Reap(WNOHANG, ended);
        if (!ended) return false;
        _ended = true;
        _status = reaped;
    }
    status = _status;
    return true;
}

ExitStatus ChildProcess::Wait() {
    if (!_ended) {
        bool ended = false;
        _status = Reap(0, ended);
        _ended = true;
    }
    return _status;
}

ExitStatus ChildProcess::WaitAtMost(std::chrono::steady_clock::duration limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    ExitStatus status;
    // Polling keeps a hung run from hanging the caller; the game needs no input meanwhile.
    while (!TryWait(status)) {
        // Checked only after a failed TryWait, so a child that has ended by then keeps its own
        // status.
        if (std::chrono::steady_clock::now() > deadline) return Kill();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status;
}

ExitStatus ChildProcess::Kill() {
    if (!_ended) ::kill(_pid, SIGKILL);
    // Waits even after the signal, so that the child is reaped.
    return Wait();
}

}  // namespace endurance
