// SPDX-License-Identifier: MIT
// Writes the data folder's files to IndexedDB for the browser build (browser_storage.js), one
// request at a time and in the order given, each in a transaction of its own with strict
// durability: a request counts as done once its transaction has completed. The records are
// IDBFS's: database named after the folder, version 21, store FILE_DATA keyed by path, index
// "timestamp", values {timestamp, mode, contents}.
'use strict';
let control = null;   // Int32Array: [0] last request done, [1] last request that failed
let db = null;
let failedOpen = false;
const queue = [];
let busy = false;

function finish(seq, ok) {
  if (!ok) Atomics.store(control, 1, seq);
  Atomics.store(control, 0, seq);
}

function next() {
  if (busy || !queue.length || (!db && !failedOpen)) return;
  const request = queue.shift();
  if (failedOpen) { finish(request.seq, false); next(); return; }
  busy = true;
  let tx;
  try {
    tx = db.transaction(['FILE_DATA'], 'readwrite', { durability: 'strict' });
    const store = tx.objectStore('FILE_DATA');
    if (request.op === 'put') store.put(request.entry, request.path);
    else store.delete(request.path);
  } catch (e) {
    busy = false;
    finish(request.seq, false);
    next();
    return;
  }
  let settled = false;   // an error is followed by an abort: the request ends once
  const settle = (ok) => {
    if (settled) return;
    settled = true;
    busy = false;
    finish(request.seq, ok);
    next();
  };
  tx.oncomplete = () => settle(true);
  tx.onabort = tx.onerror = (e) => {
    if (e && e.preventDefault) e.preventDefault();
    settle(false);
  };
}

onmessage = (e) => {
  const m = e.data;
  if (m.init) {
    control = new Int32Array(m.control);
    const open = indexedDB.open(m.database, 21);
    open.onupgradeneeded = () => {
      const d = open.result;
      const store = d.objectStoreNames.contains('FILE_DATA') ? open.transaction.objectStore('FILE_DATA')
                                                               : d.createObjectStore('FILE_DATA');
      if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    // The page starts the game only once this answers: a flush waiting for a worker that is still
    // loading would hold the main thread, which may be what the worker's loading needs.
    open.onsuccess = () => { db = open.result; postMessage({ ready: true }); next(); };
    open.onerror = (ev) => { if (ev.preventDefault) ev.preventDefault(); failedOpen = true; postMessage({ ready: false }); next(); };
    return;
  }
  queue.push(m);
  next();
};
