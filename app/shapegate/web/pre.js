// The page's side of the game (put at the start of shapegate.js): the saved data kept in the
// browser's storage, and the game's log in the browser's console. Worker threads load this
// file too; only the page's thread has a document.
if (typeof document !== "undefined") {
  // settings.db lives in /shapegate, a folder kept in the browser's IndexedDB: it is read back
  // before the game starts, and written back after every save (SyncSavedFiles) and whenever
  // the page is hidden or left.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir("/shapegate");
    FS.mount(IDBFS, {}, "/shapegate");
    addRunDependency("shapegate-saved-data");
    FS.syncfs(true, function (error) {
      if (error) console.warn("[warning] Saved data could not be read from the browser's storage: " + error);
      removeRunDependency("shapegate-saved-data");
    });
  });
  // One write-back at a time; a save during one is written by another right after it.
  var shapegateSyncState = {running: false, again: false};
  Module.shapegateSync = function () {
    if (shapegateSyncState.running) {
      shapegateSyncState.again = true;
      return;
    }
    shapegateSyncState.running = true;
    FS.syncfs(false, function (error) {
      shapegateSyncState.running = false;
      if (error) console.warn("[warning] Saved data could not be written to the browser's storage: " + error);
      if (shapegateSyncState.again) {
        shapegateSyncState.again = false;
        Module.shapegateSync();
      }
    });
  };
  var shapegateHidden = function () {
    if (runtimeInitialized && Module._shapegate_page_hidden) Module._shapegate_page_hidden();
    Module.shapegateSync();
  };
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") shapegateHidden();
  });
  window.addEventListener("pagehide", shapegateHidden);
  // The game logs "[level] text" lines; the console shows each at its level.
  Module.print = function (line) {
    console.log(line);
  };
  Module.printErr = function (line) {
    if (line.startsWith("[error]")) console.error(line);
    else if (line.startsWith("[warning]")) console.warn(line);
    else console.log(line);
  };
  // ?trace in the page's address: the game's trace, one JSON line each, in the console and in
  // Module.shapegateTraceLines (how the browser test reads the score and the screens).
  if (/[?&]trace(=|&|$)/.test(location.search)) {
    Module.shapegateTraceLines = [];
    Module.shapegateTrace = function (line) {
      Module.shapegateTraceLines.push(line);
      console.debug(line);
    };
  }
}
