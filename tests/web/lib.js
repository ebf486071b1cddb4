// SPDX-License-Identifier: MIT
// What the browser tests share: the page served with the isolation headers (tools/web/serve.sh),
// Debian's Chromium driven by puppeteer-core, and reading the running game through its probe.
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..', '..');

// The browser: $POMWICK_CHROMIUM, else the first of Debian's names on PATH.
function findChromium() {
  if (process.env.POMWICK_CHROMIUM) return process.env.POMWICK_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch (e) { /* next */ }
  }
  throw new Error('no Chromium found: install Debian\'s chromium or set POMWICK_CHROMIUM');
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
    s.on('error', reject);
  });
}

// tools/web/serve.sh (or $POMWICK_WEB_SERVE) on a free port, or on `port` (the same origin served
// again); resolves once it listens.
async function serve(folder, port = 0) {
  port = port || await freePort();
  const script = process.env.POMWICK_WEB_SERVE || path.join(root, 'tools', 'web', 'serve.sh');
  const child = spawn(script, [String(port), path.resolve(folder)], { stdio: ['ignore', 'pipe', 'pipe'] });
  await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('serve.sh did not start')), 15000);
    child.stdout.on('data', (d) => { if (String(d).includes('serving')) { clearTimeout(timer); resolve(); } });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error('serve.sh ended with ' + code)); });
  });
  child.stderr.on('data', () => {});   // the request log
  const ended = new Promise((resolve) => child.on('exit', resolve));
  return { url: `http://127.0.0.1:${port}/`, port, stop: () => { child.kill(); return ended; } };
}

// A Chromium of its own (with its own profile folder unless one is given).
async function launch(options = {}) {
  const args = [
    // No GPU on the test machines: WebGL through SwiftShader, as a phone without one would not be.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--autoplay-policy=user-gesture-required', '--no-first-run', '--no-default-browser-check',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
  ];
  // Chromium's sandbox refuses to start as root; a normal user keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args,
    userDataDir: options.profile,
    protocolTimeout: 10 * 60 * 1000,
    dumpio: !!process.env.POMWICK_WEB_DUMPIO,
    defaultViewport: options.viewport || { width: 405, height: 720, deviceScaleFactor: 1, hasTouch: true, isMobile: true },
  });
}

// A new tab whose console lines are kept (page.pomwickLog) for a failure's explanation.
async function newPage(browser) {
  const page = await browser.newPage();
  page.pomwickLog = [];
  page.on('console', (m) => page.pomwickLog.push(m.text()));
  page.on('pageerror', (e) => page.pomwickLog.push('page error: ' + e.message));
  return page;
}

// A failed test's error with what the page last said and where its screenshot is (in `keep`, or a
// temporary folder), for a look at what the player would have seen.
async function explain(page, error, name, keep) {
  const folder = keep || tempFolder('failed');
  const shot = path.join(folder, name + '-failed.png');
  try {
    await Promise.race([page.screenshot({ path: shot }), sleep(5000).then(() => { throw new Error('no screenshot'); })]);
    error.message += '\n  screenshot: ' + shot;
  } catch (e) { /* the page may be gone */ }
  const said = (page.pomwickLog || []).slice(-12);
  if (said.length) error.message += '\n  the page last said:\n  | ' + said.join('\n  | ');
  return error;
}

function tempFolder(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'pomwick-web-' + name + '-'));
}

// The game's probe (app/web/probe.cpp): screen, focus and what takes presses, in CSS pixels.
async function probe(page, what = '') {
  return page.evaluate((what) => {
    const M = window.Module;
    if (!M || !M.pomwickEngine || !M._pomwick_probe) return null;
    const asked = M.stringToNewUTF8(what);
    const ptr = M._pomwick_probe(M.pomwickEngine, asked);
    M._free(asked);
    const out = JSON.parse(M.UTF8ToString(ptr));
    M._free(ptr);
    const canvas = M.canvas.getBoundingClientRect();
    const k = canvas.width / out.width;
    for (const item of out.items || []) {
      const [x, y, w, h] = item.rect;
      item.css = { x: canvas.left + x * k, y: canvas.top + y * k, w: w * k, h: h * k };
      item.centre = { x: canvas.left + (x + w / 2) * k, y: canvas.top + (y + h / 2) * k };
    }
    return out;
  }, what);
}

// Whether a node of that name is shown (active with all its parents), whether it takes presses or not.
async function shown(page, name) {
  const p = await probe(page, 'tree');
  const walk = (n) => n.name === name || (n.children || []).some(walk);
  return !!(p && p.tree && p.tree.some(walk));
}

async function waitFor(what, test, timeoutMs = 15000, everyMs = 100) {
  const deadline = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await test();
    if (last) return last;
    if (Date.now() > deadline) throw new Error('timed out waiting for ' + what);
    await new Promise((r) => setTimeout(r, everyMs));
  }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The topmost shown thing `pick` chooses, once it stands still (the same place in two looks a
// tenth of a second apart: a window has finished opening), as a player waits before tapping.
async function find(page, what, pick, timeoutMs = 15000) {
  let last = null;
  return waitFor(what, async () => {
    const p = await probe(page);
    const item = p && p.items ? p.items.slice().reverse().find(pick) : null;
    const still = item && last && JSON.stringify(item.rect) === JSON.stringify(last.rect);
    last = item;
    return still ? item : null;
  }, timeoutMs);
}

// A real tap of the browser's touchscreen on it.
async function tapOn(page, what, pick) {
  const item = await find(page, what, pick);
  await page.touchscreen.tap(item.centre.x, item.centre.y);
  await sleep(200);
  return item;
}
const tapButton = (page, handler, arg) =>
  tapOn(page, handler + (arg === undefined ? '' : ' ' + arg), (i) => i.handler === handler && (arg === undefined || i.arg === arg));
const tapNamed = (page, name) => tapOn(page, name, (i) => i.name === name);
// Whether a shown label or field says exactly that.
async function saying(page, text) {
  const p = await probe(page, 'tree');
  const walk = (n) => n.text === text || (n.children || []).some(walk);
  return !!(p && p.tree && p.tree.some(walk));
}
const waitText = (page, text, timeoutMs) => waitFor('"' + text + '" to show', () => saying(page, text), timeoutMs);
const waitShown = (page, name, timeoutMs) => waitFor(name + ' to show', () => shown(page, name), timeoutMs);
const waitHidden = (page, name, timeoutMs) => waitFor(name + ' to go', async () => !(await shown(page, name)), timeoutMs);

// A screen's first-visit tutorial closed with its button, and gone before the next tap.
async function closeTutorial(page) {
  await waitShown(page, 'GO_WindowTutorial');
  await tapButton(page, 'OnClickClose');
  await waitHidden(page, 'GO_WindowTutorial');
}

// A first start's age question answered with the browser's taps: seven, and the window gone.
async function answerAge(page) {
  await waitShown(page, 'GO_WindowAge');
  for (let i = 0; i < 7; ++i) await tapButton(page, 'OnClickRight');
  await tapButton(page, 'OnClickAccept');
  await waitHidden(page, 'GO_WindowAge');
}

async function screen(page, name, timeoutMs = 20000) {
  return waitFor('screen ' + name, async () => { const p = await probe(page); return p && p.screen === name ? p : null; }, timeoutMs);
}

// A tap at a point of the game's 720 x 1280 layout (y up from the centre), as a script's tap-at.
async function tapAtLayout(page, x, y) {
  const p = await probe(page);
  const at = await page.evaluate((p, x, y) => {
    const c = window.Module.canvas.getBoundingClientRect();
    const k = Math.min(c.width / 720, c.height / 1280);
    return { x: c.left + c.width / 2 + x * k, y: c.top + c.height / 2 - y * k };
  }, p, x, y);
  await page.touchscreen.tap(at.x, at.y);
  await sleep(200);
}

module.exports = { root, findChromium, serve, launch, newPage, explain, tempFolder, probe, shown, saying, waitText, waitFor, waitShown, waitHidden, sleep,
                   find, tapOn, tapButton, tapNamed, closeTutorial, answerAge, screen, tapAtLayout };
