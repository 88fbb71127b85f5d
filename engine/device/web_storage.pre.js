// Mounts the persistent temporary folder (engine/device/web_storage.h: persistentTempDir) and reads back what
// earlier visits stored, before the program starts. A storage that cannot be read leaves the folder empty.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = "/soggiorno-temp";
  FS.mkdir(dir);
  try {
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    console.log("temp: the browser's storage is not available; photos are fetched on every visit");
    return;
  }
  addRunDependency("soggiorno-temp");
  FS.syncfs(true, function (error) {
    if (error) console.log("temp: the browser's storage could not be read; photos are fetched again");
    removeRunDependency("soggiorno-temp");
  });
});
