// Runs inside the game's module before it starts. The store's folder /tarvo lives in memory and is
// kept in the browser's database (IndexedDB): read once before the game starts, written back after
// every frame in which the store changed (the game calls Module.tarvoStoreChanged).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/tarvo');
  FS.mount(IDBFS, {}, '/tarvo');
  addRunDependency('tarvo-store');
  FS.syncfs(true, function (err) {
    if (err) console.warn('tarvo: the saved progress could not be read (' + err + '); the game starts afresh');
    removeRunDependency('tarvo-store');
  });
});

(function () {
  var busy = false, again = false;
  Module.tarvoStoreChanged = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.warn('tarvo: the progress could not be saved in the browser (' + err + ')');
      if (again) { again = false; Module.tarvoStoreChanged(); }
    });
  };
  // True while a change of the store is not yet in the browser's database.
  Module.tarvoStorePending = function () { return busy || again; };
})();
