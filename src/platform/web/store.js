// The key store's folder on IndexedDB: loaded before the game starts, saved after each write the game
// reports (Module.ccSaveStore) and when the page hides. Saves never overlap; one asked for during a save
// runs after it. Module.ccStoreSaved() resolves once every save asked for so far is done.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = "/data";
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency("cc-store");
  FS.syncfs(true, function (err) {
    if (err) console.warn("store: cannot read the saved progress: " + err);
    removeRunDependency("cc-store");
  });
});

(function () {
  var saving = false, again = false, waiting = [];
  function settle() {
    if (saving || again) return;
    var w = waiting;
    waiting = [];
    w.forEach(function (resolve) { resolve(); });
  }
  function save() {
    if (saving) { again = true; return; }
    saving = true;
    FS.syncfs(false, function (err) {
      if (err) console.warn("store: cannot save progress: " + err);
      saving = false;
      if (again) { again = false; save(); } else settle();
    });
  }
  Module.ccSaveStore = save;
  Module.ccStoreSaved = function () {
    return new Promise(function (resolve) { waiting.push(resolve); settle(); });
  };
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") save();
  });
  window.addEventListener("pagehide", save);
})();
