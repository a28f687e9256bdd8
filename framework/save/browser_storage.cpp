#include "framework/save/browser_storage.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Quorvanta::Lite::Utils {

void RequestBrowserStorageSync() {
#ifdef __EMSCRIPTEN__
    // The page's script (app/web/boot.js) defines the hook; a program without it has nothing to sync.
    EM_ASM({
        if (Module.trowelSyncStorage) Module.trowelSyncStorage();
    });
#endif
}

}  // namespace Quorvanta::Lite::Utils
