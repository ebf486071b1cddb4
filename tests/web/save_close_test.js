// SPDX-License-Identifier: MIT
// A save survives the browser being closed at once: the scene is saved with a title, the browser
// is closed the moment the game shows the save, and the next start of the browser (same profile)
// finds the scene with its title in the save window.
'use strict';
const fs = require('fs');

async function toSaveWindow(lib, page) {
  await lib.tapButton(page, 'OnClickPlay');
  await lib.screen(page, '04.Scene');
}

module.exports = async function ({ url, keep, lib }) {
  const profile = lib.tempFolder('close');
  try {
    let browser = await lib.launch({ profile });
    let page = await lib.newPage(browser);
    try {
    await page.goto(url);
    await lib.screen(page, '02.Main');
    await lib.answerAge(page);
    await toSaveWindow(lib, page);
    await lib.closeTutorial(page);   // the first visit's
    await lib.tapButton(page, 'OnClickCategory', 2);
    await lib.tapButton(page, 'OnSelected');
    await lib.tapButton(page, 'OnClickMenu');
    await lib.tapButton(page, 'OnClickSaveLoad');
    await lib.tapNamed(page, 'IF_Title0');
    await page.keyboard.type('Kept');
    await lib.sleep(300);
    await lib.tapAtLayout(page, -20, 358);
    await lib.tapButton(page, 'OnClickSave', 0);
    await lib.waitShown(page, 'GO_ScreenShot0', 10000);
    } catch (e) {
      const error = await lib.explain(page, e, 'save_close', keep);
      await browser.close();
      throw error;
    }
    await browser.close();   // at once: no page hiding, no second chance to write

    browser = await lib.launch({ profile });
    try {
      page = await lib.newPage(browser);
      try {
      await page.goto(url);
      await lib.screen(page, '02.Main');
      await toSaveWindow(lib, page);
      await lib.tapButton(page, 'OnClickMenu');
      await lib.tapButton(page, 'OnClickSaveLoad');
      await lib.waitShown(page, 'GO_ScreenShot0', 10000);   // the saved scene's picture
      await lib.find(page, 'its title after the restart', (i) => i.text === 'Kept', 10000);
      } catch (e) {
        throw await lib.explain(page, e, 'save_close-restart', keep);
      }
    } finally {
      await browser.close();
    }
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
};
