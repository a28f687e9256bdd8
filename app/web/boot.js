// Runs before the game's main (emcc --pre-js). The content and the font come preloaded in
// trowel.data. The data directory lives in IndexedDB: it is mounted and read before the game
// boots, and copied back after every completed save and when the page is hidden or left.
// IDBFS writes only on FS.syncfs, which is asynchronous, so one copy runs at a time and a
// request made meanwhile runs once more after it.
var Module = typeof Module !== "undefined" ? Module : {};

Module.arguments = ["--content", "/content", "--data-dir", "/data"].concat(Module.arguments || []);
Module.preRun = [].concat(Module.preRun || []);

// One game per browser: the data directory's file lock means nothing in the page, and a second
// tab would copy its saves over the first one's. A second tab waits, saying why, and reads the
// saves only once the first is gone.
function trowelHoldTheData(then) {
  if (typeof navigator === "undefined" || !navigator.locks) return then();
  function hold() {
    Module.trowelWaitsForTab = false;
    then();
    return new Promise(function () {});  // held for the page's life
  }
  navigator.locks.request("trowel-data", { ifAvailable: true }, function (lock) {
    if (lock) return hold();
    Module.trowelWaitsForTab = true;
    if (Module.setStatus) Module.setStatus("Trowel is already open in another tab");
    navigator.locks.request("trowel-data", hold);
  });
}

Module.preRun.push(function () {
  // The window's settings live beside the saves, so they are kept too.
  ENV.XDG_CONFIG_HOME = "/data/config";
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("trowel-storage");
  trowelHoldTheData(function () {
    FS.syncfs(true, function (error) {
      if (error) console.error("Browser storage not read: " + error);
      else Module.trowelStorageRead = true;
      removeRunDependency("trowel-storage");
    });
  });
});

(function () {
  var copying = false;
  var again = false;
  Module.trowelStorageCopies = 0;
  function copyOut() {
    // Before the saves were read in (still loading, or waiting for another tab) the directory is
    // empty, and copying it out would delete them.
    if (!Module.trowelStorageRead) return;
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) console.error("Browser storage not written: " + error);
      else Module.trowelStorageCopies++;
      if (again) {
        again = false;
        copyOut();
      }
    });
  }
  Module.trowelSyncStorage = copyOut;
  Module.trowelStorageIdle = function () {
    return !copying && !again;
  };
  if (typeof window !== "undefined") {
    window.addEventListener("pagehide", copyOut);
    document.addEventListener("visibilitychange", function () {
      if (document.visibilityState === "hidden") copyOut();
    });
  }
})();
