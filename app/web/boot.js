// Runs before the game's main (emcc --pre-js). The content and the font come preloaded in
// trowel.data. The data directory lives in IndexedDB: it is mounted and read before the game
// boots, and copied back after every completed save and when the page is hidden or left.
// IDBFS writes only on FS.syncfs, which is asynchronous, so one copy runs at a time and a
// request made meanwhile runs once more after it.
var Module = typeof Module !== "undefined" ? Module : {};

Module.arguments = ["--content", "/content", "--data-dir", "/data"].concat(Module.arguments || []);
Module.preRun = [].concat(Module.preRun || []);
Module.preRun.push(function () {
  // The window's settings live beside the saves, so they are kept too.
  ENV.XDG_CONFIG_HOME = "/data/config";
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("trowel-storage");
  FS.syncfs(true, function (error) {
    if (error) console.error("Browser storage not read: " + error);
    removeRunDependency("trowel-storage");
  });
});

(function () {
  var copying = false;
  var again = false;
  Module.trowelStorageCopies = 0;
  function copyOut() {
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
