#include "app/run/stop_signal.hpp"

namespace app {

void StopSignal::Handle(int signal) {
    s_received = signal;
}

StopSignal::StopSignal() {
    s_received = 0;
    struct sigaction stop {};
    stop.sa_handler = &StopSignal::Handle;
    sigemptyset(&stop.sa_mask);
    // Interrupted calls restart: the frame loop looks at the flag once per frame.
    stop.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &stop, &_previousTerm);
    ::sigaction(SIGINT, &stop, &_previousInt);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &_previousPipe);
}

StopSignal::~StopSignal() {
    ::sigaction(SIGTERM, &_previousTerm, nullptr);
    ::sigaction(SIGINT, &_previousInt, nullptr);
    ::sigaction(SIGPIPE, &_previousPipe, nullptr);
}

}  // namespace app
