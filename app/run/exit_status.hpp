#pragma once

namespace app {

// Exit statuses of `trowel`, whichever front end ran it.
enum ExitStatus { kExitOk = 0, kExitFailure = 1, kExitBadContent = 2, kExitUsage = 64 };

}  // namespace app
