// SPDX-License-Identifier: MIT
// A save survives the browser being closed at once: the scene is saved with a title, the browser
// is closed the moment the game shows the save, and the next start of the browser (same profile)
// finds the scene with its title in the save window.
'use strict';
const assert = require('assert');
const fs = require('fs');

async function toSaveWindow(lib, page) {
  await lib.tapButton(page, 'OnClickPlay');
  await lib.screen(page, '04.Scene');
}

module.exports = async function ({ url, lib }) {
  const profile = lib.tempFolder('close');
  try {
    let browser = await lib.launch({ profile });
    let page = await browser.newPage();
    await page.goto(url);
    await lib.screen(page, '02.Main');
    for (let i = 0; i < 7; ++i) await lib.tapButton(page, 'OnClickRight');
    await lib.tapButton(page, 'OnClickAccept');
    await toSaveWindow(lib, page);
    await lib.tapButton(page, 'OnClickClose');   // the first visit's tutorial
    await lib.tapButton(page, 'OnClickCategory', 2);
    await lib.tapButton(page, 'OnSelected');
    await lib.tapButton(page, 'OnClickMenu');
    await lib.tapButton(page, 'OnClickSaveLoad');
    await lib.tapNamed(page, 'IF_Title0');
    await page.keyboard.type('Kept');
    await lib.sleep(300);
    await lib.tapAtLayout(page, -20, 358);
    await lib.tapButton(page, 'OnClickSave', 0);
    await lib.find(page, 'the saved scene\'s picture', (i) => i.name === 'GO_ScreenShot0', 10000);
    await browser.close();   // at once: no page hiding, no second chance to write

    browser = await lib.launch({ profile });
    try {
      page = await browser.newPage();
      await page.goto(url);
      await lib.screen(page, '02.Main');
      await toSaveWindow(lib, page);
      await lib.tapButton(page, 'OnClickMenu');
      await lib.tapButton(page, 'OnClickSaveLoad');
      const shot = await lib.find(page, 'the saved scene after the restart', (i) => i.name === 'GO_ScreenShot0', 10000);
      assert(shot);
      await lib.find(page, 'its title after the restart', (i) => i.text === 'Kept', 10000);
    } finally {
      await browser.close();
    }
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
};
