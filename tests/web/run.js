// SPDX-License-Identifier: MIT
// The browser tests: every game script of tests/scripts run in Chromium through the page
// (?script=, the game's own script driver), then the tests played with the browser's own touch
// events. Prints one line per test and ends with 1 when any failed.
//
//   node tests/web/run.js [--page DIR] [--only REGEX] [--jobs N] [--keep DIR] [--retries N]
//
// --page: the built page (default build-web/page); --only: tests whose name matches; --jobs: pages
// run at once (default: half the processors, 1 to 4); --keep: a folder for the pages' screenshots.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const lib = require('./lib');

// Scripts that need what a browser lacks, each with why. Every other script must pass.
const kSkipped = {
  window_link_open_failed: 'hands addresses to desktop opener programs (opener NAME, opener true) and expects a working one ' +
    'to show no notice; a page starts no programs (the browser opens addresses with window.open: window_menu_links)',
};

function options() {
  // --retries: a failed script or test is run again up to N times (default 1; its first failure is
  // printed, and the summary names what passed only when run again).
  const o = { page: path.join(lib.root, 'build-web', 'page'), only: null, jobs: 0, keep: null, retries: 1 };
  const a = process.argv.slice(2);
  for (let i = 0; i < a.length; ++i) {
    if (a[i] === '--page') o.page = a[++i];
    else if (a[i] === '--only') o.only = new RegExp(a[++i]);
    else if (a[i] === '--jobs') o.jobs = Number(a[++i]);
    else if (a[i] === '--retries') o.retries = Number(a[++i]);
    else if (a[i] === '--keep') o.keep = a[++i];
    else throw new Error('unknown option ' + a[i]);
  }
  if (!o.jobs) o.jobs = Math.max(1, Math.min(4, Math.floor(os.cpus().length / 2)));
  return o;
}

async function runScript(browser, base, name, keep) {
  const started = Date.now();
  const context = await browser.createBrowserContext();   // storage of its own: a first start
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  let result;
  try {
    await page.goto(base + '?script=scripts/' + name + '.pws');
    await page.waitForFunction(() => window.pomwickResult, { timeout: 5 * 60 * 1000, polling: 250 });
    result = await page.evaluate(() => window.pomwickResult);
    if (keep) {
      // The script's screenshots, from the game's file system, for a look.
      const shots = await page.evaluate(() => {
        const FS = window.Module.FS, out = {};
        for (const f of FS.readdir('/')) if (f.endsWith('.png')) out[f] = Array.from(FS.readFile('/' + f));
        return out;
      });
      for (const [f, bytes] of Object.entries(shots)) fs.writeFileSync(path.join(keep, name + '-' + f), Buffer.from(bytes));
    }
  } catch (e) {
    result = { passed: false, message: String(e.message || e) };
  }
  await context.close();
  return { name, passed: !!result.passed, message: result.message || '', log, seconds: (Date.now() - started) / 1000 };
}

async function main() {
  const o = options();
  if (!fs.existsSync(path.join(o.page, 'pomwick.wasm'))) throw new Error('no built page in ' + o.page + ' (tools/web/build.sh)');
  if (o.keep) fs.mkdirSync(o.keep, { recursive: true });
  const server = await lib.serve(o.page);
  const failures = [];
  const retried = [];
  const started = Date.now();
  try {
    const scripts = fs.readdirSync(path.join(o.page, 'scripts')).filter((f) => f.endsWith('.pws')).map((f) => f.slice(0, -4)).sort();
    const queue = scripts.filter((s) => !o.only || o.only.test('script.' + s));
    for (const s of queue.filter((s) => kSkipped[s])) console.log(`skip script.${s}: ${kSkipped[s]}`);
    const todo = queue.filter((s) => !kSkipped[s]);
    if (todo.length) {
      const browser = await lib.launch();
      try {
        const workers = Array.from({ length: Math.min(o.jobs, todo.length) }, async () => {
          while (todo.length) {
            const name = todo.shift();
            let r = await runScript(browser, server.url, name, o.keep);
            if (!r.passed && o.retries > 0) {
              // A software-drawn browser on a loaded machine can miss a frame a tap waited for:
              // the first failure is shown, and the script is run once more on its own.
              console.log(`RETRY script.${name} after: ${r.message.trim().split('\n')[0]}`);
              retried.push('script.' + name);
              r = await runScript(browser, server.url, name, o.keep);
            }
            console.log(`${r.passed ? 'pass' : 'FAIL'} script.${r.name} (${r.seconds.toFixed(1)} s)`);
            if (!r.passed) {
              failures.push('script.' + r.name);
              console.log('  ' + r.message.trim().split('\n').join('\n  '));
              for (const l of r.log.slice(-15)) console.log('  | ' + l);
            }
          }
        });
        await Promise.all(workers);
      } finally {
        await browser.close();
      }
    }
    for (const file of fs.readdirSync(__dirname).filter((f) => f.endsWith('_test.js')).sort()) {
      const name = 'browser.' + file.slice(0, -'_test.js'.length);
      if (o.only && !o.only.test(name)) continue;
      for (let attempt = 0; attempt <= o.retries; ++attempt) {
        const t0 = Date.now();
        try {
          await require(path.join(__dirname, file))({ url: server.url, page: o.page, keep: o.keep, lib });
          console.log(`pass ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
          break;
        } catch (e) {
          const why = `${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)\n  ${String(e.stack || e).split('\n').join('\n  ')}`;
          if (attempt < o.retries) {
            console.log('RETRY ' + why);
            retried.push(name);
          } else {
            failures.push(name);
            console.log('FAIL ' + why);
          }
        }
      }
    }
  } finally {
    server.stop();
  }
  if (retried.length) console.log(`browser tests: passed only when run again: ${retried.filter((n) => !failures.includes(n)).join(', ') || 'none'}`);
  console.log(`browser tests: ${failures.length ? failures.length + ' failed (' + failures.join(', ') + ')' : 'all passed'}` +
              ` in ${((Date.now() - started) / 1000).toFixed(0)} s`);
  process.exit(failures.length ? 1 : 0);
}

main().catch((e) => { console.error(e.stack || e); process.exit(1); });
