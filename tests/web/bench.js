// SPDX-License-Identifier: MIT
// The browser build's figures: the page's sizes (as served, gzip and brotli), the time from opening
// the page with an empty cache to the first frame and to the main menu's first frame, and the full
// scene editor's frame rate (?bench=scene: five avatars and 600 objects, standing still and while a
// finger drags a sticker) and the memory it then holds. Prints one JSON object. Not a test: nothing here passes or fails.
//
//   node tests/web/bench.js [--page DIR] [--cores N] [--runs N] [--scale K]
//
// --cores: the browser is held to that many processors (taskset), as on a small phone or laptop;
// --runs: page openings to take the median of (default 5); --scale: the device pixel ratio of the
// 390 x 844 CSS-pixel phone screen the page is shown on (default 1).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const lib = require('./lib');

function options() {
  const o = { page: path.join(lib.root, 'build-web', 'page'), cores: 0, runs: 5, scale: 1 };
  const a = process.argv.slice(2);
  for (let i = 0; i < a.length; ++i) {
    if (a[i] === '--page') o.page = a[++i];
    else if (a[i] === '--cores') o.cores = Number(a[++i]);
    else if (a[i] === '--runs') o.runs = Number(a[++i]);
    else if (a[i] === '--scale') o.scale = Number(a[++i]);
    else throw new Error('unknown option ' + a[i]);
  }
  return o;
}

function sizes(dir) {
  const out = {};
  for (const f of ['pomwick.wasm', 'pomwick.js', 'pomwick.data', 'pomwick-data.js']) {
    const bytes = fs.readFileSync(path.join(dir, f));
    out[f] = {
      bytes: bytes.length,
      gzip: zlib.gzipSync(bytes, { level: 9 }).length,
      brotli: zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 9 } }).length,
    };
  }
  return out;
}

const median = (v) => { const s = v.slice().sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

async function main() {
  const o = options();
  const result = { sizes: sizes(o.page), cores: o.cores || os.cpus().length, scale: o.scale, load: os.loadavg() };
  if (o.cores) {
    // Chromium and every process it starts stay on the first N processors.
    const wrapper = path.join(lib.tempFolder('cores'), 'chromium');
    fs.writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c 0-${o.cores - 1} ${lib.findChromium()} "$@"\n`, { mode: 0o755 });
    process.env.POMWICK_CHROMIUM = wrapper;
  }
  const viewport = { width: 390, height: 844, deviceScaleFactor: o.scale, hasTouch: true, isMobile: true };
  const server = await lib.serve(o.page);
  const browser = await lib.launch({ viewport });
  try {
    const opens = [];
    for (let i = 0; i < o.runs; ++i) {
      // A context of its own has nothing cached: every file comes from the server again.
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setCacheEnabled(false);
      await page.goto(server.url);
      const t = await lib.waitFor('the main menu', () => page.evaluate(() => window.pomwickTimes && window.pomwickTimes.menu && window.pomwickTimes), 60000, 50);
      opens.push(t);
      await context.close();
    }
    result.open_ms = {
      ready: median(opens.map((t) => t.ready - t.opened)),
      first_frame: median(opens.map((t) => t.firstFrame - t.opened)),
      menu_first_frame: median(opens.map((t) => t.menu - t.opened)),
      runs: opens.map((t) => ({ ready: Math.round(t.ready - t.opened), first_frame: Math.round(t.firstFrame - t.opened), menu: Math.round(t.menu - t.opened) })),
    };
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(server.url + '?bench=scene');
    result.scene = await lib.waitFor('the scene benchmark', () => page.evaluate(() => window.pomwickBench), 5 * 60 * 1000, 250);
    // What the full scene holds: the game's memory (the wasm heap, shared with its threads) and
    // the page's JavaScript heap.
    const metrics = await page.metrics();
    result.memory_mb = { wasm: result.scene.heap_mb, js_heap: metrics.JSHeapTotalSize / 1048576 };
    await context.close();
  } finally {
    await browser.close();
    server.stop();
  }
  console.log(JSON.stringify(result, null, 1));
}

main().catch((e) => { console.error(e.stack || e); process.exit(1); });
