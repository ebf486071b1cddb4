// Opens URL in headless Chromium through the DevTools protocol (no npm packages: Node's own
// WebSocket), waits for the page's "smoke: ..." console line, saves a screenshot and prints the line.
// Exit code 0 only for "smoke: ok".
//
//   node --experimental-websocket shot.mjs URL OUT.png [TIMEOUT_MS]
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [url, out, timeoutArg] = process.argv.slice(2);
const timeoutMs = Number(timeoutArg || 60000);
const profile = mkdtempSync(join(tmpdir(), 'pomwick-smoke-'));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  `--user-data-dir=${profile}`, '--window-size=800,420', '--hide-scrollbars',
  '--remote-debugging-port=0', 'about:blank'];
if (process.getuid?.() === 0) args.unshift('--no-sandbox');   // Chromium refuses to start as root otherwise
const browser = spawn(process.env.CHROMIUM || 'chromium', args, { stdio: 'ignore' });

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let verdict = null;
const finish = (code) => { browser.kill(); setTimeout(() => { rmSync(profile, { recursive: true, force: true }); process.exit(code); }, 300); };
const timer = setTimeout(() => { console.log(`smoke: FAILED no verdict within ${timeoutMs} ms`); finish(1); }, timeoutMs);

const portFile = join(profile, 'DevToolsActivePort');
while (!existsSync(portFile)) await sleep(100);
const port = readFileSync(portFile, 'utf8').split('\n')[0];
let targets = [];
while (!targets.some((t) => t.type === 'page')) {
  targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  await sleep(100);
}
const ws = new WebSocket(targets.find((t) => t.type === 'page').webSocketDebuggerUrl);
let nextId = 1;
const pending = new Map();
const send = (method, params = {}) => new Promise((resolve) => {
  const id = nextId++;
  pending.set(id, resolve);
  ws.send(JSON.stringify({ id, method, params }));
});
ws.onmessage = async (event) => {
  const msg = JSON.parse(event.data);
  if (msg.id && pending.has(msg.id)) { pending.get(msg.id)(msg.result); pending.delete(msg.id); return; }
  if (msg.method === 'Runtime.consoleAPICalled') {
    const text = msg.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
    if (text.startsWith('smoke:') && !verdict) {
      verdict = text;
      await sleep(500);   // a few frames, so the canvas shows the texture
      const shot = await send('Page.captureScreenshot', { format: 'png' });
      writeFileSync(out, Buffer.from(shot.data, 'base64'));
      console.log(verdict);
      clearTimeout(timer);
      finish(verdict.startsWith('smoke: ok') ? 0 : 1);
    } else if (!text.startsWith('smoke:')) {
      console.log(`page: ${text}`);
    }
  }
};
await new Promise((r) => { ws.onopen = r; });
await send('Runtime.enable');
await send('Page.enable');
await send('Emulation.setDeviceMetricsOverride', { width: 800, height: 420, deviceScaleFactor: 1, mobile: false });
await send('Page.navigate', { url });
