// SPDX-License-Identifier: MIT
// The page's side of the share sheet (browser_share.cpp): navigator.share with the file where the
// browser can share files, else the file as a download and the text onto the clipboard. Each
// share has an outcome the game asks for: 0 open, 1 shared, 2 cancelled, 3 downloaded, 4 failed.
if (typeof ENVIRONMENT_IS_PTHREAD == 'undefined' || !ENVIRONMENT_IS_PTHREAD) {
  Module.pomwickShare = {
    next: 1,
    outcomes: new Map(),
    copy(text) {
      // The clipboard wants the page focused and active; a refusal leaves only the download.
      if (!navigator.clipboard || !navigator.clipboard.writeText) return;
      navigator.clipboard.writeText(text).catch((e) => out('the browser kept the text off the clipboard: ' + e));
    },
    downloadInstead(id, bytes, name, type, text) {
      const started = Module.pomwickPage && Module.pomwickPage.download(name, bytes, type);
      this.copy(text);
      this.outcomes.set(id, started ? 3 : 4);
    },
    start(bytes, name, type, text) {
      const id = this.next++;
      this.outcomes.set(id, 0);
      let file = null;
      try {
        file = new File([bytes], name, { type });
      } catch (e) {
        file = null;
      }
      const can = file && navigator.share && navigator.canShare && navigator.canShare({ files: [file] });
      if (!can) {
        this.downloadInstead(id, bytes, name, type, text);
        return id;
      }
      navigator.share({ files: [file], text }).then(() => this.outcomes.set(id, 1), (e) => {
        if (e && e.name === 'AbortError') this.outcomes.set(id, 2);   // closed by the player
        else {
          // No activation left, or the sheet refused: the file still reaches her.
          out('share of ' + name + ' failed (' + e + '): downloading it instead');
          this.downloadInstead(id, bytes, name, type, text);
        }
      });
      return id;
    },
    outcome(id) {
      const o = this.outcomes.has(id) ? this.outcomes.get(id) : 4;
      if (o) this.outcomes.delete(id);
      return o;
    },
  };
}
