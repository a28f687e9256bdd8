#pragma once

namespace Quorvanta::Lite::Utils {

// In the browser the data directory is an IndexedDB mirror (emscripten's IDBFS) that is written
// only when asked, asynchronously. A completed save asks the page to copy the directory out;
// the page runs one copy at a time and one more if asked again meanwhile. Does nothing outside
// the browser, and in the browser when the page has no storage to copy to (the node suite).
void RequestBrowserStorageSync();

}  // namespace Quorvanta::Lite::Utils
