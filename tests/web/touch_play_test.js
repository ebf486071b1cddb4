// SPDX-License-Identifier: MIT
// A child's first game in the browser, with the browser's own touchscreen taps and typing into the
// page's text field (no script driver): intro, age, Play, the strip's first place, the avatar
// editor, a girl dressed and saved, placed in the scene, a speech bubble with typed text, the
// scene saved with a title; then the page is reloaded and the scene loaded back, and it must be
// the same scene: the same things at the same places with the same texts.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');

// The placed things of the scene: the layer that holds the girl, as the probe's tree gives it.
function sceneLayer(tree) {
  let found = null;
  const walk = (n, parent) => {
    if (found) return;
    if (n.name === 'Image_Avatar0') { found = parent; return; }
    for (const c of n.children || []) walk(c, n);
  };
  for (const r of tree) walk(r, null);
  return found;
}

module.exports = async function ({ url, keep, lib }) {
  const profile = lib.tempFolder('touch');
  let browser = await lib.launch({ profile });
  try {
    let page = await lib.newPage(browser);
    try {
    await page.goto(url);
    await lib.screen(page, '01.Intro');
    await lib.screen(page, '02.Main');
    await lib.answerAge(page);   // a first start asks it
    await lib.tapButton(page, 'OnClickPlay');
    await lib.screen(page, '04.Scene');
    await lib.closeTutorial(page);   // the first visit's
    // The strip's first place: make a girl there.
    await lib.tapButton(page, 'OnClickAvatarSlot', 0);
    await lib.tapButton(page, 'OnClickAvatarAdd');
    await lib.screen(page, '05.Avatar');
    await lib.closeTutorial(page);
    await lib.tapButton(page, 'OnSelected');     // something to wear from the shown grid
    await lib.tapButton(page, 'OnClickScene');
    await lib.tapButton(page, 'OnClickSaveAvatar', 1);
    await lib.waitText(page, 'Avatar Saved.');
    await lib.tapButton(page, 'OnClickClose');
    await lib.screen(page, '04.Scene');
    // She stands in the scene once her place in the strip is tapped.
    await lib.tapButton(page, 'OnClickAvatarSlot', 0);
    await lib.find(page, 'the girl in the scene', (i) => i.name === 'Image_Avatar0');
    // A speech bubble, and text typed into it through the page's input element.
    await lib.tapButton(page, 'OnClickCategory', 3);
    await lib.tapButton(page, 'OnSelected');
    await lib.tapNamed(page, 'Image_SpeechBubble0');
    await lib.waitFor('the bubble\'s field to take the focus', async () => (await lib.probe(page)).focus === 'IF_SpeechBubble');
    await lib.waitFor('the text field in the page', () => page.evaluate(() => document.activeElement && document.activeElement.id === 'pomwick-text'));
    await page.keyboard.type('Hi there');
    await lib.sleep(300);
    await lib.tapAtLayout(page, 0, -620);
    await lib.waitText(page, 'Hi there', 5000);   // the bubble says it
    // Saved with a title.
    await lib.tapButton(page, 'OnClickMenu');
    await lib.tapButton(page, 'OnClickSaveLoad');
    await lib.tapNamed(page, 'IF_Title0');
    await page.keyboard.type('Park day');
    await lib.sleep(300);
    await lib.tapAtLayout(page, -20, 358);
    await lib.tapButton(page, 'OnClickSave', 0);
    await lib.waitShown(page, 'GO_ScreenShot0', 10000);
    await lib.tapButton(page, 'OnClickSaveLoadExit');
    await lib.sleep(800);
    const before = sceneLayer((await lib.probe(page, 'tree')).tree);
    assert(before, 'no scene layer holding the girl');
    if (keep) fs.writeFileSync(path.join(keep, 'touch-before.png'), await page.screenshot());

    // The page again: the saved scene is in the save window with its title, and loads as it was.
    await page.reload();
    await lib.screen(page, '02.Main');
    await lib.tapButton(page, 'OnClickPlay');
    await lib.screen(page, '04.Scene');
    await lib.tapButton(page, 'OnClickMenu');
    await lib.tapButton(page, 'OnClickSaveLoad');
    await lib.waitShown(page, 'GO_ScreenShot0', 10000);   // the saved scene's picture
    await lib.find(page, 'the title after the reload', (i) => i.text === 'Park day');
    await lib.tapButton(page, 'OnClickLoad', 0);
    await lib.sleep(1200);
    const after = sceneLayer((await lib.probe(page, 'tree')).tree);
    if (keep) fs.writeFileSync(path.join(keep, 'touch-after.png'), await page.screenshot());
    assert(after, 'the girl is not in the loaded scene');
    assert.deepStrictEqual(after, before, 'the loaded scene differs from the saved one');
    assert(await lib.saying(page, 'Hi there'), 'the bubble\'s text is not in the loaded scene');
    } catch (e) {
      throw await lib.explain(page, e, 'touch_play', keep);
    }
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
};
