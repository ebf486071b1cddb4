// SPDX-License-Identifier: MIT
// The game's page: starts the game (pomwick.js, pomwick.wasm, pomwick.data), or with
// ?script=PATH a game script beside the page, run by the game's script driver. How a script
// ended is in window.pomwickResult ({passed, message}) and on the console ("pomwick script ...").
// Also ?lang=LOCALE (a system language for this start), ?screen=NAME, and ?bench=scene (the
// full scene editor's frame rate, in window.pomwickBench).
'use strict';
(() => {
  const params = new URLSearchParams(location.search);
  const status = document.getElementById('status');
  const canvas = document.getElementById('canvas');
  const args = [];
  const script = params.get('script');
  if (params.get('lang')) args.push('--lang', params.get('lang'));
  if (params.get('screen')) args.push('--screen', params.get('screen'));
  if (params.get('slot')) args.push('--avatar-slot', params.get('slot'));
  if (params.get('bench')) args.push('--bench', params.get('bench'));

  const say = (text) => { status.textContent = text; status.classList.toggle('gone', !text); };
  const failed = (why) => {
    say(why);
    if (script && !window.pomwickResult) window.pomwickResult = { passed: false, message: why };
    console.error('pomwick: ' + why);
  };
  if (!window.crossOriginIsolated) {
    failed('This page needs to be served cross-origin isolated (tools/web/serve.sh).');
    return;
  }

  window.pomwickTimes = { opened: performance.now() };
  var Module = window.Module = {
    canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // Emscripten's own progress lines; an empty one once the game runs.
    setStatus: (text) => say(text ? text.replace(/\(\d+\/\d+\)/, '').trim() || 'Loading…' : ''),
    monitorRunDependencies: (left) => { if (!left) say(''); },
    onAbort: (what) => failed('The game stopped: ' + what),
    preRun: [],
    onRuntimeInitialized: () => { window.pomwickTimes.ready = performance.now(); },
  };
  if (script) {
    // The script is a file beside the page; the driver reads it from the game's file system.
    const name = '/scripts/' + script.split('/').pop();
    args.push('--script', name);
    Module.preRun.push(() => {
      Module.addRunDependency('script');
      fetch(script).then((r) => {
        if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
        return r.text();
      }).then((text) => {
        Module.FS.mkdirTree('/scripts');
        Module.FS.writeFile(name, text);
        Module.removeRunDependency('script');
      }, (e) => failed('cannot fetch the script ' + script + ': ' + e.message));
    });
  }
  canvas.addEventListener('pointerdown', () => canvas.focus({ preventScroll: true }));

  for (const src of ['pomwick-data.js', 'pomwick.js']) {
    const s = document.createElement('script');
    s.src = src;
    s.async = false;
    s.onerror = () => failed('cannot load ' + src);
    document.body.appendChild(s);
  }
})();
