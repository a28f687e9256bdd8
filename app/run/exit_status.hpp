#pragma once

namespace app {

// Exit statuses of `trowel`, whichever front end ran it.
// A screenshot file that cannot be written is refused like bad content, before anything runs.
enum ExitStatus {
    kExitOk = 0,
    kExitFailure = 1,
    kExitBadContent = 2,
    kExitUnwritableOutput = 2,
    kExitUsage = 64
};

}  // namespace app
