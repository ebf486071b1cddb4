// SPDX-License-Identifier: MIT
// Keeps the game on the device (offline-worker.js): from the second visit on it starts with no
// network. ?offline=0 leaves the worker out (a developer trying a fresh build at once).
'use strict';
(() => {
  if (!('serviceWorker' in navigator)) return;
  if (new URLSearchParams(location.search).get('offline') === '0') return;
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('offline-worker.js').then((registration) => {
      window.pomwickOffline = { registration };
    }, (e) => console.warn('pomwick: the game cannot be kept for offline play: ' + e.message));
  });
})();
