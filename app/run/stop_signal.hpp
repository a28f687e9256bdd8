#pragma once

#include <csignal>

namespace app {

// Turns SIGTERM and SIGINT into a request to stop once the current frame is over, so that its
// save writes land and the game exits normally; ignores SIGPIPE, so that a closed standard
// output (a pager that quit) cannot kill the game. One per run; the previous handlers come
// back when it goes.
class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    bool requested() const { return s_received != 0; }
    // The signal that asked to stop, 0 for none.
    int signal() const { return s_received; }

private:
    // A signal handler can only reach static storage.
    static inline volatile std::sig_atomic_t s_received = 0;
    static void Handle(int signal);

    struct sigaction _previousTerm {};
    struct sigaction _previousInt {};
    struct sigaction _previousPipe {};
};

}  // namespace app
