// SPDX-License-Identifier: MIT
// Typing as on a phone: a tap on a field focuses the page's input element inside the tap itself
// (a phone opens its keyboard only then), the input method composes through Chromium's own IME
// calls (the composing text shows in the game's field, the game takes it once committed), and
// the desktop's rules hold: length limits, no control characters, digits only in the page field.
// Closing the field closes the keyboard.
'use strict';
const assert = require('assert');
const toScene = require('./first_start');

module.exports = async function ({ url, lib }) {
  const browser = await lib.launch();
  const log = [];
  try {
    const page = await browser.newPage();
    page.on('console', (m) => log.push(m.text()));
    page.on('pageerror', (e) => log.push('page error: ' + e.message));
    // What had the focus when each tap ended, seen after the canvas's own listeners.
    await page.evaluateOnNewDocument(() => {
      window.pomwickFocusAtTap = [];
      window.addEventListener('touchend', () => window.pomwickFocusAtTap.push(document.activeElement ? document.activeElement.id : ''));
    });
    await page.goto(url);
    const ime = await page.target().createCDPSession();
    const probe = () => lib.probe(page);
    const fieldText = async (name) => { const i = (await probe()).items.find((i) => i.name === name); return i ? i.text : null; };
    const shownText = async () => JSON.stringify((await lib.probe(page, 'tree')).tree);
    const element = () => page.evaluate(() => {
      const el = document.getElementById('pomwick-text');
      return el && { value: el.value, inputMode: el.inputMode, focused: document.activeElement === el, shown: el.style.display !== 'none' };
    });
    // A tap on the field: the element has the focus when the tap ends, and the game's field then.
    const tapField = async (name) => {
      await page.evaluate(() => { window.pomwickFocusAtTap = []; });
      await lib.tapNamed(page, name);
      assert.deepStrictEqual(await page.evaluate(() => window.pomwickFocusAtTap), ['pomwick-text'], name + ': the tap did not focus the input element');
      await lib.waitFor(name + ' to take the focus', async () => (await probe()).focus === name, 5000);
    };
    const compose = async (field, composing, committed) => {
      await ime.send('Input.imeSetComposition', { text: composing, selectionStart: composing.length, selectionEnd: composing.length });
      await lib.waitFor('"' + composing + '" composing in ' + field, async () => (await shownText()).includes(composing), 5000);
      await ime.send('Input.insertText', { text: committed });
    };
    const expectText = (field, want) => lib.waitFor(field + ' to hold "' + want + '"', async () => (await fieldText(field)) === want, 5000);

    await toScene(page, lib);
    await lib.tapButton(page, 'OnClickCategory', 3);
    await lib.tapButton(page, 'OnSelected');

    // A speech bubble: Japanese through a composition; not taken before it is committed.
    await tapField('IF_SpeechBubble');
    await compose('IF_SpeechBubble', 'にほんご', '日本語');
    await expectText('IF_SpeechBubble', '日本語');
    assert(!(await shownText()).includes('にほんご'), 'the composing text stays after the commit');
    // Cut at the bubble's 40 characters as on the desktop; the element then holds what the game kept.
    await ime.send('Input.insertText', { text: 'a'.repeat(60) });
    await expectText('IF_SpeechBubble', '日本語' + 'a'.repeat(37));
    await lib.waitFor('the element to hold the game\'s text', async () => (await element()).value === '日本語' + 'a'.repeat(37), 3000);
    await lib.tapAtLayout(page, 0, -620);
    await lib.waitFor('the keyboard to close with the field', async () => { const e = await element(); return (await probe()).focus === '' && !e.focused && !e.shown; }, 5000);

    // A title: a composition, then control characters are dropped.
    await lib.tapButton(page, 'OnClickMenu');
    await lib.tapButton(page, 'OnClickSaveLoad');
    await tapField('IF_Title0');
    assert.strictEqual((await element()).inputMode, 'text');
    await compose('IF_Title0', 'こうえん', '公園');
    await expectText('IF_Title0', '公園');
    await ime.send('Input.insertText', { text: 'a\tb\u0007c\u0085d' });
    await expectText('IF_Title0', '公園abcd');

    // The page field: the numeric keyboard, digits only, at most four.
    await tapField('IF_Page');
    assert.strictEqual((await element()).inputMode, 'numeric', 'the page field does not ask for the numeric keyboard');
    await ime.send('Input.insertText', { text: '1x2の3' });
    await expectText('IF_Page', '123');
    await ime.send('Input.insertText', { text: '456' });
    await expectText('IF_Page', '1234');
  } catch (e) {
    e.message += '\n  | ' + log.slice(-12).join('\n  | ');
    throw e;
  } finally {
    await browser.close();
  }
};
