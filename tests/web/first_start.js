// SPDX-License-Identifier: MIT
// A first start played to the scene editor, for the browser tests: the age question answered,
// Play, and the first visit's tutorial closed. Each wait lets a closing window go before the next tap.
'use strict';

module.exports = async function toScene(page, lib) {
  await lib.screen(page, '02.Main');
  for (let i = 0; i < 7; ++i) await lib.tapButton(page, 'OnClickRight');
  await lib.tapButton(page, 'OnClickAccept');
  await lib.sleep(1000);
  await lib.tapButton(page, 'OnClickPlay');
  await lib.screen(page, '04.Scene');
  await lib.tapButton(page, 'OnClickClose');
  await lib.sleep(800);
};
