#pragma once

namespace app {

// Exit statuses of `trowel`, whichever front end ran it.
// 75 (a temporary failure): another game holds the data directory; try again once it is closed.
// A screenshot file that cannot be written is refused like bad content, before anything runs.
enum ExitStatus {
    kExitOk = 0,
    kExitFailure = 1,
    kExitBadContent = 2,
    kExitUnwritableOutput = 2,
    kExitUsage = 64,
    kExitDataDirBusy = 75
};

}  // namespace app
