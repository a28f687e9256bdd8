#pragma once

#include <gtest/gtest.h>

// The browser build runs the suites under node on emscripten's POSIX layer, which has no
// threads, FIFOs or devices, file locks or resource limits. A test of one of those skips
// there and says which.
#ifdef __EMSCRIPTEN__
#define SKIP_IN_BROWSER_BUILD(missing) GTEST_SKIP() << "the browser build has no " missing
#else
#define SKIP_IN_BROWSER_BUILD(missing) static_cast<void>(0)
#endif
