// SPDX-License-Identifier: MIT
// The data folder of the browser build (see browser_storage.h): mounted with Emscripten's IDBFS,
// loaded from IndexedDB before the game starts, and written back file by file through a worker
// (browser_store_worker.js) whenever SQLite syncs a file. The main thread waits for the worker's
// transaction to complete: IndexedDB's own callbacks would need the main thread's event loop,
// which a waiting flush does not give back, so the writes are made where nothing waits on them.
// The worker writes the records exactly as IDBFS does (the same database, store and fields), so
// IDBFS loads them at the next start.
if (typeof ENVIRONMENT_IS_PTHREAD == 'undefined' || !ENVIRONMENT_IS_PTHREAD) {
  Module.pomwickStorage = (() => {
    const folder = Module.pomwickDataFolder || '/pomwick';
    const waitMs = 10000;
    let loaded = false;    // the folder came from IndexedDB (or IndexedDB had nothing yet)
    let worker = null;
    let control = null;    // [0]: last request done, [1]: last request that failed
    let sequence = 0;
    const handedOver = new Map();   // path -> mtime (ms) of what the worker was given

    function post(message, transfer) {
      if (!loaded || !worker) return 0;
      message.seq = ++sequence;
      worker.postMessage(message, transfer || []);
      return message.seq;
    }
    function wait(seq) {
      if (!seq) return 1;
      const deadline = performance.now() + waitMs;
      // Atomics.wait is not allowed on a page's main thread; the wait is short (one transaction).
      while (Atomics.load(control, 0) < seq) {
        if (performance.now() > deadline) return 2;
      }
      return Atomics.load(control, 1) >= seq ? 3 : 0;
    }
    function entryFor(path) {
      const stat = FS.stat(path);
      const contents = FS.readFile(path);   // a copy of its own, given to the worker
      return { entry: { timestamp: stat.mtime, mode: stat.mode, contents }, mtime: stat.mtime.getTime() };
    }
    function put(path) {
      const { entry, mtime } = entryFor(path);
      handedOver.set(path, mtime);
      return post({ op: 'put', path, entry }, [entry.contents.buffer]);
    }
    function remove(path) {
      handedOver.delete(path);
      return post({ op: 'delete', path });
    }
    function files(dir, out) {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = PATH.join2(dir, name);
        const stat = FS.stat(path);
        if (FS.isDir(stat.mode)) files(path, out);
        else if (FS.isFile(stat.mode)) out.set(path, stat.mtime.getTime());
      }
      return out;
    }

    Module.preRun = [].concat(Module.preRun || []);
    Module.preRun.push(() => {
      FS.mkdirTree(folder);
      FS.mount(IDBFS, {}, folder);
      addRunDependency('pomwick-storage');
      FS.syncfs(true, (error) => {
        if (error) {
          // Nothing of the saved data could be read: writing now would bury it, so nothing is
          // stored in this session and the game says so.
          err('the saved data could not be read from IndexedDB: ' + error);
        } else {
          control = new Int32Array(new SharedArrayBuffer(8));
          worker = new Worker(locateFile('pomwick-store-worker.js'));
          // The game starts once the worker has its database open: the first flush waits for
          // the worker on the main thread, and a worker still loading might never get there.
          worker.onmessage = (e) => {
            if (!('ready' in e.data)) return;
            worker.onmessage = worker.onerror = null;
            if (e.data.ready) {
              loaded = true;
              for (const [path, mtime] of files(folder, new Map())) handedOver.set(path, mtime);
            } else {
              err('IndexedDB could not be opened for writing: nothing will be stored');
            }
            removeRunDependency('pomwick-storage');
          };
          worker.onerror = (e) => {
            err('the storage worker did not start: ' + (e.message || e));
            worker = null;
            removeRunDependency('pomwick-storage');
          };
          worker.postMessage({ init: true, database: folder, control: control.buffer });
          return;
        }
        removeRunDependency('pomwick-storage');
      });
    });

    return {
      folder,
      available: () => loaded,
      // 0: IndexedDB has the file as it is now; 1: no storage; 2: timed out; 3: refused.
      persist: (path) => {
        path = PATH.normalize(path);
        try { return wait(put(path)); } catch (e) { err('storage: ' + path + ': ' + e); return 3; }
      },
      forget: (path) => wait(remove(PATH.normalize(path))),
      // Everything changed since it was last handed over, without waiting (the page is hidden).
      persistFolder: () => {
        if (!loaded) return;
        const now = files(folder, new Map());
        for (const [path, mtime] of now) if (handedOver.get(path) !== mtime) put(path);
        for (const path of [...handedOver.keys()]) if (!now.has(path)) remove(path);
      },
    };
  })();
}
