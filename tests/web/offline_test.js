// SPDX-License-Identifier: MIT
// The game kept on the device: after one visit it starts with the server gone; an update whose
// download fails leaves the kept game as it was; a whole update takes over only once no page of
// the old version is open, drops the old files, and leaves the saved work in IndexedDB alone.
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');

// The page's own copy, so this test can change it: the big data file is linked, not copied.
function copyPage(from, to) {
  for (const name of fs.readdirSync(from)) {
    if (name === 'scripts') continue;
    const src = path.join(from, name);
    if (fs.statSync(src).isDirectory()) copyPage(src, path.join(to, name));
    else {
      fs.mkdirSync(to, { recursive: true });
      if (name === 'pomwick.data') fs.symlinkSync(path.resolve(src), path.join(to, name));
      else fs.copyFileSync(src, path.join(to, name));
    }
  }
}

function writeWorker(lib, page) {
  execFileSync('cmake', ['-DPAGE=' + page, '-DTEMPLATE=' + path.join(lib.root, 'tools/web/offline/offline-worker.js.in'),
                         '-P', path.join(lib.root, 'tools/web/offline/write_worker.cmake')]);
}

// What the page's worker says its version is, once one controls the page.
async function servedVersion(lib, page) {
  return lib.waitFor('a worker controlling the page', () => page.evaluate(() => new Promise((resolve) => {
    const c = navigator.serviceWorker.controller;
    if (!c) return resolve(null);
    navigator.serviceWorker.addEventListener('message', (e) => resolve(e.data.pomwickVersion), { once: true });
    c.postMessage('pomwick-version');
    setTimeout(() => resolve(null), 1000);
  })), 30000, 250);
}

const kept = (page) => page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('pomwick-')).sort());

// A database of the page's origin as the game's store keeps one, to see that updates leave it be.
const keepMarker = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const open = indexedDB.open('pomwick-offline-test', 1);
  open.onupgradeneeded = () => open.result.createObjectStore('rows');
  open.onsuccess = () => {
    const t = open.result.transaction('rows', 'readwrite');
    t.objectStore('rows').put('her scene', 'SceneData0');
    t.oncomplete = () => { open.result.close(); resolve(); };
    t.onerror = () => reject(t.error);
  };
  open.onerror = () => reject(open.error);
}));
const readMarker = (page) => page.evaluate(() => new Promise((resolve) => {
  const open = indexedDB.open('pomwick-offline-test', 1);
  open.onupgradeneeded = () => open.result.createObjectStore('rows');
  open.onsuccess = () => {
    const get = open.result.transaction('rows').objectStore('rows').get('SceneData0');
    get.onsuccess = () => { open.result.close(); resolve(get.result || null); };
  };
}));

module.exports = async function ({ page: built, lib }) {
  const folder = lib.tempFolder('offline');
  const profile = lib.tempFolder('offline-profile');
  let server = null, browser = null;
  try {
    const site = path.join(folder, 'page');
    copyPage(built, site);
    const first = fs.readFileSync(path.join(site, 'offline-worker.js'), 'utf8').match(/VERSION = '(\w+)'/)[1];
    server = await lib.serve(site);
    const port = server.port;
    browser = await lib.launch({ profile });
    let page = await browser.newPage();
    await page.goto(server.url);
    await lib.screen(page, '02.Main', 60000);
    assert.strictEqual(await servedVersion(lib, page), first);
    assert.deepStrictEqual(await kept(page), ['pomwick-' + first]);
    // Installable: the browser reads the manifest without complaint, icons and all.
    const cdp = await page.createCDPSession();
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepStrictEqual(manifest.errors, [], JSON.stringify(manifest.errors));
    const parsed = JSON.parse(manifest.data);
    assert.strictEqual(parsed.display, 'standalone');
    for (const icon of parsed.icons) assert((await fetch(new URL(icon.src, server.url))).ok, icon.src);
    await keepMarker(page);

    // No network at all: the server is gone.
    await server.stop();
    server = null;
    await page.close();
    page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${port}/?lang=fr`);
    await lib.screen(page, '02.Main', 60000);

    // An update that cannot be wholly downloaded: the kept game stays, and plays.
    fs.appendFileSync(path.join(site, 'page.js'), '\n// a newer build\n');
    writeWorker(lib, site);
    const second = fs.readFileSync(path.join(site, 'offline-worker.js'), 'utf8').match(/VERSION = '(\w+)'/)[1];
    assert.notStrictEqual(second, first);
    fs.renameSync(path.join(site, 'pomwick-data.js'), path.join(site, 'pomwick-data.js.away'));
    server = await lib.serve(site, port);
    const failed = await page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      try { await r.update(); } catch (e) { return 'update: ' + e.message; }
      const w = r.installing;
      if (!w) return 'no new worker';
      await new Promise((resolve) => w.addEventListener('statechange', () => w.state === 'redundant' || w.state === 'installed' ? resolve() : 0));
      return w.state;
    });
    assert.strictEqual(failed, 'redundant', 'an update with a file missing is dropped');
    assert.deepStrictEqual(await kept(page), ['pomwick-' + first]);
    await page.reload();
    await lib.screen(page, '02.Main', 60000);
    assert.strictEqual(await servedVersion(lib, page), first);

    // The whole update: downloaded beside the old one, in use once the old page is gone.
    fs.renameSync(path.join(site, 'pomwick-data.js.away'), path.join(site, 'pomwick-data.js'));
    const waiting = await page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      await r.update();
      const w = r.installing || r.waiting;
      if (w && w.state !== 'installed')
        await new Promise((resolve) => w.addEventListener('statechange', () => w.state === 'installed' || w.state === 'redundant' ? resolve() : 0));
      return r.waiting ? 'installed' : 'none';
    });
    assert.strictEqual(waiting, 'installed');
    assert.strictEqual(await servedVersion(lib, page), first, 'the open page keeps its version');
    assert.deepStrictEqual(await kept(page), ['pomwick-' + first, 'pomwick-' + second].sort());
    // The old page closed, the new worker takes over (the browser may need a moment after the
    // last page of the old version is gone, as a player's next visit would give it).
    await page.close();
    await lib.waitFor('the new version in use', async () => {
      page = await browser.newPage();
      await page.goto(server.url);
      if (await servedVersion(lib, page) === second) return true;
      await page.close();
      return false;
    }, 20000, 500);
    await lib.screen(page, '02.Main', 60000);
    assert.deepStrictEqual(await kept(page), ['pomwick-' + second]);
    assert.strictEqual(await readMarker(page), 'her scene', 'an update never touches saved work');
  } finally {
    if (browser) await browser.close();
    if (server) await server.stop();
    fs.rmSync(folder, { recursive: true, force: true });
    fs.rmSync(profile, { recursive: true, force: true });
  }
};
