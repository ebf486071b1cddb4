// SPDX-License-Identifier: MIT
// The share sheet: the full-screen view's Share hands the picture (a PNG) and the share text to
// the browser's Web Share where it can share files; a closed share sheet says nothing; where the
// browser has no share for files, or refuses (no activation left), the picture is downloaded, the
// text copied, and the game says so in the player's language. navigator.share/canShare and the
// clipboard are stubs that record what they get.
'use strict';
const assert = require('assert');
const toScene = require('./first_start');

const kPng = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const kText = { en: '#Pomwick\nhttps://pomwick.example.com/p', ja: '#ポムウィック\nhttps://pomwick.example.com/p' };
const kDownloaded = {
  en: 'The picture is downloaded and the text is copied.\n\nPaste it where you share the picture.',
  ja: '写真をダウンロードして、文をコピーしたよ。\n\n写真をシェアするところに はりつけてね。',
};
const kCases = [
  { sheet: 'shares', lang: 'en', shared: true, downloaded: false, notice: null },
  { sheet: 'cancelled', lang: 'en', shared: true, downloaded: false, notice: null },
  { sheet: 'absent', lang: 'ja', shared: false, downloaded: true, notice: kDownloaded.ja },
  { sheet: 'refuses', lang: 'en', shared: true, downloaded: true, notice: kDownloaded.en },
];

function stub(sheet) {
  window.pomwickShared = [];
  window.pomwickCopied = [];
  window.pomwickBlobs = [];
  const head = async (blob) => Array.from(new Uint8Array(await blob.arrayBuffer()).slice(0, 8));
  const made = URL.createObjectURL.bind(URL);
  URL.createObjectURL = (blob) => {
    head(blob).then((h) => window.pomwickBlobs.push({ type: blob.type, size: blob.size, head: h }));
    return made(blob);
  };
  Object.defineProperty(navigator, 'clipboard', { value: { writeText: async (t) => { window.pomwickCopied.push(t); } } });
  if (sheet === 'absent') {
    Object.defineProperty(navigator, 'share', { value: undefined });
    Object.defineProperty(navigator, 'canShare', { value: undefined });
    return;
  }
  Object.defineProperty(navigator, 'canShare', { value: (data) => !!(data && data.files && data.files.length) });
  Object.defineProperty(navigator, 'share', {
    value: async (data) => {
      const f = data.files[0];
      window.pomwickShared.push({ name: f.name, type: f.type, size: f.size, head: await head(f), text: data.text });
      if (sheet === 'cancelled') throw new DOMException('Share canceled', 'AbortError');
      if (sheet === 'refuses') throw new DOMException('Must be handling a user gesture', 'NotAllowedError');
    },
  });
}

async function shareOnce(browser, url, lib, c) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  try {
    await page.evaluateOnNewDocument(stub, c.sheet);
    await page.goto(url + '?lang=' + c.lang);
    await toScene(page, lib);
    await lib.tapButton(page, 'OnClickFullScreen');
    await lib.tapButton(page, 'OnClickShare');
    const seen = () => page.evaluate(() => ({ shared: window.pomwickShared, copied: window.pomwickCopied, blobs: window.pomwickBlobs,
                                               downloads: window.Module.pomwickDownloads || [] }));
    const what = await lib.waitFor('the picture to be shared or downloaded', async () => {
      const s = await seen();
      return (c.downloaded ? s.downloads.length && s.blobs.length : s.shared.length) ? s : null;
    }, 15000);
    const at = c.sheet + ' (' + c.lang + ')';
    if (c.shared) {
      assert.strictEqual(what.shared.length, 1, at + ': shared ' + what.shared.length + ' times');
      const f = what.shared[0];
      assert.strictEqual(f.type, 'image/png', at);
      assert.match(f.name, /^\d{14}(-\d+)?\.png$/, at);
      assert.deepStrictEqual(f.head, kPng, at + ': not a PNG');
      assert(f.size > 1000, at + ': a picture of ' + f.size + ' bytes');
      assert.strictEqual(f.text, kText[c.lang], at);
    } else {
      assert.strictEqual(what.shared.length, 0, at);
    }
    if (c.downloaded) {
      assert.match(what.downloads[0], /^\d{14}(-\d+)?\.png$/, at);
      assert.strictEqual(what.blobs[0].type, 'image/png', at);
      assert.deepStrictEqual(what.blobs[0].head, kPng, at + ': the download is not a PNG');
      const copied = await lib.waitFor('the text on the clipboard', async () => { const t = (await seen()).copied; return t.length ? t : null; }, 3000);
      assert.deepStrictEqual(copied, [kText[c.lang]], at + ': the clipboard');
    }
    // The notice: only where the picture went to the downloads; never the failure's.
    await lib.sleep(1500);
    const tree = JSON.stringify((await lib.probe(page, 'tree')).tree);
    if (c.notice) assert(tree.includes(JSON.stringify(c.notice)), at + ': the notice does not say it was downloaded');
    else assert(!tree.includes('"ShareNotice"'), at + ': a notice shows after the share sheet');
    const after = await seen();
    if (!c.downloaded) assert.strictEqual(after.downloads.length, 0, at + ': downloaded as well');
    // The view can share again.
    await lib.find(page, 'the Share button again', (i) => i.handler === 'OnClickShare', 5000);
  } catch (e) {
    e.message += '\n  | ' + log.slice(-12).join('\n  | ');
    throw e;
  } finally {
    await context.close();
  }
}

module.exports = async function ({ url, lib }) {
  const browser = await lib.launch();
  try {
    for (const c of kCases) await shareOnce(browser, url, lib, c);
  } finally {
    await browser.close();
  }
};
