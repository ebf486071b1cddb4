// SPDX-License-Identifier: MIT
// The page's side of the browser backend (browser_backend.cpp): downloads, window.open, the
// screen wake lock, starting the sound on the first touch, and the text-field bridge.
if (typeof ENVIRONMENT_IS_PTHREAD == 'undefined' || !ENVIRONMENT_IS_PTHREAD) {
  Module.pomwickPage = {
    download(name, bytes, type) {
      try {
        const url = URL.createObjectURL(new Blob([bytes], { type }));
        const a = document.createElement('a');
        a.href = url;
        a.download = name;
        a.style.display = 'none';
        document.body.appendChild(a);
        a.click();
        a.remove();
        // The download has its own copy once started; the address goes after a while.
        setTimeout(() => URL.revokeObjectURL(url), 60000);
        (Module.pomwickDownloads = Module.pomwickDownloads || []).push(name);
        return 1;
      } catch (e) {
        err('download of ' + name + ' failed: ' + e);
        return 0;
      }
    },
    open(address) {
      // Right after the grown-up's answer, within the tap's user activation, so no pop-up blocker.
      const w = window.open(address, '_blank', 'noopener,noreferrer');
      (Module.pomwickOpened = Module.pomwickOpened || []).push(address);
      if (!w) out('the browser kept ' + address + ' from opening (pop-ups blocked?)');
    },
    wakeLock: null,
    keepScreenOn(on) {
      this.wantAwake = on;
      if (on && !this.wakeLock && navigator.wakeLock) {
        navigator.wakeLock.request('screen').then((lock) => {
          this.wakeLock = lock;
          lock.addEventListener('release', () => { this.wakeLock = null; });
          if (!this.wantAwake) lock.release();
        }, () => {});
      } else if (!on && this.wakeLock) {
        this.wakeLock.release();
        this.wakeLock = null;
      }
    },
    locale() {
      return (navigator.languages && navigator.languages[0]) || navigator.language || 'en-US';
    },
  };

  // A page may not start sound before the player touches it: the first touch, click or key
  // resumes SDL's audio context, and the listeners go once it runs.
  (() => {
    const events = ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'];
    const resume = () => {
      const sdl = Module.SDL2;
      const context = sdl && sdl.audioContext;
      if (!context) return;
      if (context.state === 'suspended') context.resume();
      if (context.state === 'running' || context.state === 'closed') {
        for (const e of events) window.removeEventListener(e, resume, true);
      } else {
        context.onstatechange = () => { if (context.state === 'running') resume(); };
      }
    };
    for (const e of events) window.addEventListener(e, resume, true);
  })();

  // The text-field bridge: while a field of the game has the focus, a real input element lies
  // over it, invisible, and has the browser's focus, so a phone opens its keyboard and input
  // methods compose into it. What the player changes there is sent to the game as typing
  // (backspaces to the common start, then the new text): the game's field takes text at its end,
  // and its own rules (length, digits only) apply (the element has none of its own); the game's text is then put back into the
  // element, so both always agree.
  Module.pomwickText = {
    element: null,
    shown: false,
    shadow: '',        // what the game's field holds, as far as the ops sent so far go
    composing: false,
    ops: [],
    make() {
      const el = document.createElement('input');
      el.type = 'text';
      el.id = 'pomwick-text';
      el.autocomplete = 'off';
      el.spellcheck = false;
      el.setAttribute('autocapitalize', 'off');
      el.setAttribute('autocorrect', 'off');
      Object.assign(el.style, {
        position: 'fixed', opacity: '0', border: '0', padding: '0', margin: '0', outline: 'none',
        background: 'transparent', color: 'transparent', caretColor: 'transparent', fontSize: '16px',
        zIndex: '10', display: 'none',
      });
      el.addEventListener('compositionstart', () => { this.composing = true; });
      el.addEventListener('compositionupdate', (e) => { this.ops.push('c' + (e.data || '')); });
      el.addEventListener('compositionend', () => { this.composing = false; this.edited(); });
      el.addEventListener('input', () => { if (!this.composing) this.edited(); });
      el.addEventListener('keydown', (e) => {
        if (e.key === 'Enter') { e.preventDefault(); this.edited(); this.ops.push('e'); }
        else if (e.key === 'Escape') { e.preventDefault(); this.ops.push('k'); }
      });
      document.body.appendChild(el);
      this.element = el;
    },
    edited() {
      const now = Array.from(this.element.value), was = Array.from(this.shadow);
      let same = 0;
      while (same < now.length && same < was.length && now[same] === was[same]) ++same;
      for (let i = same; i < was.length; ++i) this.ops.push('b');
      if (same < now.length) this.ops.push('t' + now.slice(same).join(''));
      if (this.composing) return;
      this.shadow = this.element.value;
    },
    // Each frame while a field has the focus: its place in CSS pixels and the game's text.
    show(x, y, w, h, text, digitsOnly) {
      if (!this.element) this.make();
      const el = this.element;
      Object.assign(el.style, { left: x + 'px', top: y + 'px', width: Math.max(w, 1) + 'px', height: Math.max(h, 1) + 'px' });
      if (!this.shown) {
        this.shown = true;
        this.early = 0;
        this.ops = [];
        el.inputMode = digitsOnly ? 'numeric' : 'text';
        el.value = text;
        this.shadow = text;
        el.style.display = 'block';
        el.focus({ preventScroll: true });
        el.setSelectionRange(text.length, text.length);
      } else if (!this.composing && !this.ops.length && text !== this.shadow) {
        el.value = text;
        this.shadow = text;
      }
    },
    // The shown fields ("x,y,w,h,digits;" in the canvas's CSS pixels, from the game each time
    // they change). A tap that ends on one focuses the element then, inside the tap, because a
    // phone opens its keyboard only for a focus the player's own touch asked for; the game
    // focuses its field a frame later and show() finds the element ready.
    rects: [],
    early: 0,          // frames since such a tap focused the element and the game has not yet shown its field
    fields(list) {
      this.rects = list.split(';').filter((r) => r).map((r) => r.split(',').map(Number));
      if (!this.listening && Module.canvas) {
        this.listening = true;
        const tapped = (e) => {
          const t = e.changedTouches ? e.changedTouches[0] : e;
          if (t) this.tapped(t.clientX, t.clientY);
        };
        Module.canvas.addEventListener('touchend', tapped, true);
        Module.canvas.addEventListener('mouseup', tapped, true);
      }
    },
    tapped(x, y) {
      if (this.shown) return;
      const c = Module.canvas.getBoundingClientRect();
      const hit = this.rects.find(([l, t, w, h]) => x >= c.left + l && x < c.left + l + w && y >= c.top + t && y < c.top + t + h);
      if (!hit) return;
      if (!this.element) this.make();
      const el = this.element;
      Object.assign(el.style, { left: (c.left + hit[0]) + 'px', top: (c.top + hit[1]) + 'px', width: Math.max(hit[2], 1) + 'px',
                                height: Math.max(hit[3], 1) + 'px', display: 'block' });
      el.inputMode = hit[4] ? 'numeric' : 'text';
      el.focus({ preventScroll: true });
      this.early = 1;
    },
    // Each frame: a tap's early focus the game did not follow (the field did not take it) goes.
    frame() {
      if (!this.early || this.shown) return;
      if (++this.early > 30) {
        this.early = 0;
        this.element.blur();
        this.element.style.display = 'none';
        if (Module.canvas) Module.canvas.focus({ preventScroll: true });
      }
    },
    hide() {
      if (!this.shown) return;
      this.shown = false;
      this.composing = false;
      this.ops = [];
      this.element.blur();
      this.element.style.display = 'none';
      if (Module.canvas) Module.canvas.focus({ preventScroll: true });
    },
    take() { return this.ops.length ? this.ops.shift() : null; },
  };
}
