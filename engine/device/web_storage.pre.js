// The persistent temporary folder (engine/device/web_storage.h: persistentTempDir) in the browser's storage
// (IndexedDB): mounted and read back before the program starts, written back when the program asks
// (Module.soggiornoTempStorage.save, after each download). One read or write runs at a time (two at once would
// each compare the folder with a storage the other is changing); a save asked for meanwhile is folded into one
// more after it. A save that fails (a file that went away while it ran, a full or closed storage) says why, and
// is tried again shortly and with the next save asked for: each one writes the whole folder as it is then.
Module.soggiornoTempStorage = (function () {
  var dir = "/soggiorno-temp";
  var mounted = false;
  var running = false;
  var again = false;
  var failures = 0; // in a row
  var generation = 0;
  var kRetries = 2;
  var kRetryMs = 1000;
  // A storage that never answers must not stop every later save.
  var kGiveUpMs = 30000;

  function describe(error) {
    if (!error) return "no reason given";
    var parts = [];
    if (error.name && error.name !== "Error") parts.push(error.name);
    if (error.message) parts.push(error.message);
    if (typeof error.errno === "number") parts.push("errno " + error.errno);
    if (error.target && error.target.error) parts.push(String(error.target.error)); // an IndexedDB event
    return parts.length ? parts.join(": ") : String(error);
  }

  // One FS.syncfs at a time, after `before(go)` where given; done(error) once, when it ends or is given up.
  function sync(populate, done, before) {
    running = true;
    var mine = ++generation;
    var finish = function (error) {
      if (mine !== generation) return; // given up already
      generation++;
      clearTimeout(timer);
      running = false;
      done(error);
    };
    var timer = setTimeout(function () { finish(new Error("no answer from the storage in " + kGiveUpMs / 1000 + " s")); },
                           kGiveUpMs);
    var go = function () {
      if (mine !== generation) return;
      try {
        FS.syncfs(populate, finish);
      } catch (e) {
        finish(e);
      }
    };
    if (before) {
      before(go);
    } else {
      go();
    }
  }

  function saved(error) {
    if (error) {
      failures++;
      var retry = failures <= kRetries;
      console.log("temp: the photo cache could not be saved in the browser's storage (" + describe(error) + ")" +
                  (retry ? "; trying again" : "; tried again with the next download"));
      if (retry) setTimeout(save, kRetryMs);
    } else {
      failures = 0;
    }
    if (again) {
      again = false;
      save();
    }
  }

  function save() {
    if (!mounted) return;
    if (running) {
      again = true;
      return;
    }
    sync(false, saved);
  }

  // The database the page opened for the folder while the program downloaded (index.html), handed to the file
  // system when it is the one it would open itself; else closed, and the file system opens its own.
  function takeOpened(done) {
    var request = window.soggiornoTempStorageOpening;
    window.soggiornoTempStorageOpening = null;
    if (!request) return done();
    var take = function () {
      var db = request.readyState === "done" && !request.error ? request.result : null;
      if (db && db.version === IDBFS.DB_VERSION && db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)) {
        IDBFS.dbs[dir] = db;
      } else if (db) {
        db.close();
      }
      done();
    };
    if (request.readyState === "done") return take();
    request.addEventListener("success", take);
    request.addEventListener("error", function (event) {
      event.preventDefault(); // the file system's own opening says why
      take();
    });
  }

  function mount() {
    FS.mkdir(dir);
    try {
      FS.mount(IDBFS, {}, dir);
    } catch (e) {
      console.log("temp: the browser's storage is not available (" + describe(e) + "); photos are fetched on every visit");
      return;
    }
    mounted = true;
    addRunDependency("soggiorno-temp");
    sync(true, function (error) {
      if (error) {
        console.log("temp: the browser's storage could not be read (" + describe(error) + "); photos are fetched again");
      }
      removeRunDependency("soggiorno-temp");
      if (again) {
        again = false;
        save();
      }
    }, takeOpened);
  }

  return { mount: mount, save: save };
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  Module.soggiornoTempStorage.mount();
});
