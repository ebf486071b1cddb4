#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Kills the game with SIGKILL at random moments while it saves, and checks that nothing it had
reported saved is lost or damaged.

Each run starts the game headless on one data folder with a script that saves a scene (a speech
bubble with a text of its own, into a slot of its own) and then avatars (each into a slot of its
own, each with its own hat). The script notes the start of every save ("begin KIND SLOT") and
every save the game has shown as done. The kill is aimed from the run's own timing, not from a
fixed clock, so it lands inside the saves whatever the machine's speed (a save takes milliseconds):
  - "operation" runs pick one of the run's saves and a moment within it, uniformly over the time
    such a save took in the measuring runs (from its begin note to its done note);
  - "write" runs pick one save and aim at its write: from the first change of the store's log
    file after the begin note, a random part of the time a write held the store's write lock;
  - one run in MEASURE_EVERY is not killed: it measures the saves and their writes.
At the moment the game is stopped (SIGSTOP), the harness reads what it had done (the notes it had
written, whether it held the store's write lock in /proc/locks), and then kills it (SIGKILL); a
stopped process runs nothing more, so this is a kill at the moment it stopped. The summary says
how many kills landed during a save and how many while a write transaction was open. Then:
  - the store opens and SQLite's integrity check passes;
  - every scene and avatar the game reported saved is in its slot, readable, as it was made;
  - every slot seen in an earlier run is byte-identical now (a later save never touches it);
  - every other slot is free or holds a readable avatar (never half a record).

  tools/kill_harness.py --game build/app/pomwick [--runs 100] [--seed N] [--data DIR]
Exit status 0 when every run held, 1 with the first fault otherwise.
"""
import argparse
import base64
import json
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

HATS = 6            # hat items 1..HATS of list Q
SAVES_PER_RUN = 6   # more than a kill usually lets through
MEASURE_EVERY = 10  # one run in so many is not killed: it measures how long saves and writes take


def script_for(first_slot, hats, scene_slot, scene_text):
    # The save/load window opens on the page of CurrentSceneData, which the harness sets to
    # scene_slot (the first of its page): a free slot is saved at once, without a question.
    lines = ["open-screen 04.Scene", "wait 0.5", "tap OnClickCategory 3", "wait 0.2", "tap-item 1 D",
             "tap-node Image_SpeechBubble0", f"type {scene_text}", "tap-at 0 -620", "tap OnClickMenu",
             "tap OnClickSaveLoad", "expect shown GO_SaveLoad", "wait 0.5", f"note begin scene {scene_slot}", "tap OnClickSave 0", "wait 0.2",
             "expect hidden GO_WindowInfo", f"note scene {scene_slot} {scene_text}"]
    for i, hat in enumerate(hats):
        slot = first_slot + i
        lines += [
            f"open-screen 05.Avatar {slot}",
            "wait 0.3",
            "tap-tab 16",
            f"tap-item {hat} Q",
            "tap OnClickScene",
            "wait 0.5",
            f"note begin avatar {slot}",
            "tap OnClickSaveAvatar 1",
            "expect text Txt_Info Avatar Saved.",
            f"note saved {slot} {hat}",
            "tap OnClickClose",
            "wait 0.5",
        ]
    return "\n".join(lines) + "\n"


WAL_WRITE_LOCK = 120   # SQLite's byte of the -shm file locked while a write transaction is open


def write_lock_held(pid, shm_inode):
    """True while process PID holds the store's WAL write lock (a write transaction is open)."""
    try:
        with open("/proc/locks") as f:
            for line in f:
                w = line.split()
                # "1: POSIX  ADVISORY  WRITE 1234 08:01:5678 120 120" (a "->" marks a waiter)
                if "->" in w or len(w) < 8 or w[4] != str(pid):
                    continue
                if w[3] == "WRITE" and w[5].rsplit(":", 1)[-1] == str(shm_inode) and w[6] == str(WAL_WRITE_LOCK):
                    return True
    except OSError:
        pass
    return False


def stopped(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] in ("T", "t")
    except OSError:
        return True


def shm_inode(store):
    try:
        return os.stat(store + "-shm").st_ino
    except OSError:
        return None


class Lines:
    """The game's output lines, each with the moment it was read. A save takes milliseconds, so
    the pipe is read without a thread between it and the kill: pump() takes what has come."""

    def __init__(self, stream):
        self.fd = stream.fileno()
        os.set_blocking(self.fd, False)
        self.lines = []
        self.rest = b""
        self.done = False

    def pump(self):
        try:
            chunk = os.read(self.fd, 1 << 16)
        except BlockingIOError:
            return
        if not chunk:
            self.done = True
            return
        now = time.monotonic()
        self.rest += chunk
        while b"\n" in self.rest:
            line, _, self.rest = self.rest.partition(b"\n")
            self.lines.append((now, line.decode(errors="replace")))

    def wait_for(self, text, deadline):
        """The moment `text` was read, polling busily; None when the output ended or the deadline passed."""
        seen = 0
        while True:
            self.pump()
            for at, line in self.lines[seen:]:
                if line == text:
                    return at
            seen = len(self.lines)
            if self.done or time.monotonic() >= deadline:
                return None

    def finish(self):
        """Reads what is left once the game has ended."""
        while not self.done:
            self.pump()
            if not self.done:
                time.sleep(0.001)


def operations(scene_slot, first_slot):
    """(kind, begin note, done-note prefix) of every save of a run, in order."""
    ops = [("scene", f"begin scene {scene_slot}", f"scene {scene_slot} ")]
    ops += [("avatar", f"begin avatar {first_slot + i}", f"saved {first_slot + i} ") for i in range(SAVES_PER_RUN)]
    return ops


def watch_writes(pid, store, stop, intervals):
    """Records (start, end) of every write transaction of PID until `stop` is set (first run)."""
    inode, since = None, None
    while not stop.is_set():
        inode = inode or shm_inode(store)
        held = inode is not None and write_lock_held(pid, inode)
        now = time.monotonic()
        if held and since is None:
            since = now
        elif not held and since is not None:
            intervals.append((since, now))
            since = None
        time.sleep(0.0003)


def median(values, default):
    v = sorted(values)
    return v[len(v) // 2] if v else default


def read_slots(store, prefix):
    """slot -> text of every PREFIX + n key; raises on a store that does not open or check."""
    db = sqlite3.connect(f"file:{store}?mode=ro", uri=True)
    try:
        check = db.execute("PRAGMA integrity_check").fetchone()[0]
        if check != "ok":
            raise RuntimeError(f"integrity check: {check}")
        rows = db.execute("SELECT key, value FROM prefs WHERE key GLOB ?", (prefix + "[0-9]*",)).fetchall()
    finally:
        db.close()
    return {int(k[len(prefix):]): v for k, v in rows}


def record_of(game, text, work, cls):
    """The members of a slot text read by the game's own record reader; None if unreadable."""
    path = os.path.join(work, "slot.txt")
    with open(path, "w") as f:
        f.write(text)
    r = subprocess.run([game, "nrbf", "dump", "--base64", path], capture_output=True, text=True)
    if r.returncode != 0:
        return None
    record = json.loads(r.stdout)
    return record["members"] if record.get("class") == cls else None


def hat_of(members):
    return members.get("sHat")


def bubble_of(members):
    texts = members.get("sSpeechBubbleText") or [None]
    return texts[0]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", required=True)
    ap.add_argument("--runs", type=int, default=20)
    ap.add_argument("--seed", type=int, default=int(time.time()))
    ap.add_argument("--data", help="data folder (default: a new temporary one)")
    ap.add_argument("--res", help="resource folder (POMWICK_RES)")
    a = ap.parse_args()
    rng = random.Random(a.seed)
    env = dict(os.environ)
    if a.res:
        env["POMWICK_RES"] = a.res
    with tempfile.TemporaryDirectory(prefix="pomwick-kill-") as work:
        data = a.data or os.path.join(work, "data")
        os.makedirs(data, exist_ok=True)
        store = os.path.join(data, "prefs.sqlite")
        # The tutorial would cover the editor at the first visit.
        for key in ("ATutorial", "STutorial"):
            subprocess.run([a.game, "prefs", "set", key, "int", "0", "--data-dir", data], check=True, env=env)
        kinds = {  # key prefix -> (record class, what the harness made it with, how to read that back)
            "AvatarData": ("ASaveData", lambda made: "Q%03d" % made, hat_of),
            "SceneData": ("SSaveData", lambda made: made, bubble_of),
        }
        known = {k: {} for k in kinds}      # slot -> text, as first seen after a run
        expected = {k: {} for k in kinds}   # slot -> what the game reported saved
        reported = killed_mid = 0
        op_times = {"scene": [], "avatar": []}     # seconds from a save's begin note to its done note
        write_times = []                           # seconds the first run held the write lock, per write
        kills_in_op = {"scene": 0, "avatar": 0}    # kills between the target save's begin and done notes
        kills_in_write = {"scene": 0, "avatar": 0}  # kills while the store's write lock was held
        plans = {"operation": 0, "write": 0}
        for run in range(a.runs):
            first = (run * SAVES_PER_RUN) % (2997 - SAVES_PER_RUN)
            hats = [rng.randint(1, HATS) for _ in range(SAVES_PER_RUN)]
            scene_slot = (run * 3) % 2997
            scene_text = f"R{run}x{rng.randint(0, 99999)}"
            subprocess.run([a.game, "prefs", "set", "CurrentSceneData", "int", str(scene_slot), "--data-dir", data],
                           check=True, env=env)
            script = os.path.join(work, "run.pws")
            with open(script, "w") as f:
                f.write(script_for(first, hats, scene_slot, scene_text))
            # The game is started outside its own process group so that only it is killed.
            p = subprocess.Popen([a.game, "--headless", "--data-dir", data, "--script", script],
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env)
            lines = Lines(p.stdout)
            ops = operations(scene_slot, first)
            plan = "measure" if run % MEASURE_EVERY == 0 else rng.choice(["operation", "write"])
            target = rng.randrange(len(ops))
            kind, begin_note, _ = ops[target]
            killed_at = None
            in_write = in_op = False
            if plan == "measure":
                stop, intervals = threading.Event(), []
                watcher = threading.Thread(target=watch_writes, args=(p.pid, store, stop, intervals), daemon=True)
                watcher.start()
                while p.poll() is None:
                    lines.pump()
                    time.sleep(0.0002)
                stop.set()
                watcher.join()
                write_times.extend(e - b for b, e in intervals)
            else:
                begun = lines.wait_for(begin_note, time.monotonic() + 60)
                if begun is not None and p.poll() is None:
                    if plan == "operation":
                        # A save takes milliseconds: the moment is waited for busily, not slept to.
                        moment = begun + rng.uniform(0, 1.1 * median(op_times[kind], 0.05))
                    else:
                        # The write starts when the log file is first written after the begin note;
                        # the moment is a random part of a typical write (held lock) from there.
                        wal = store + "-wal"
                        before = os.stat(wal).st_mtime_ns if os.path.exists(wal) else 0
                        give_up = begun + 2 * median(op_times[kind], 0.05)
                        while time.monotonic() < give_up:
                            try:
                                if os.stat(wal).st_mtime_ns != before:
                                    break
                            except OSError:
                                pass
                        moment = time.monotonic() + rng.uniform(0, median(write_times, 0.002))
                    while time.monotonic() < moment:
                        pass
                    # Stopped first, so that what it had done at that moment can be read off at
                    # leisure (the locks it holds, the notes it had written), then killed: a kill
                    # of a stopped process is a kill at the moment it stopped.
                    if p.poll() is None:
                        os.kill(p.pid, signal.SIGSTOP)
                        while p.poll() is None and not stopped(p.pid):
                            pass
                        inode = shm_inode(store)
                        in_write = bool(inode) and write_lock_held(p.pid, inode)
                        lines.pump()
                        said = [line for _, line in lines.lines]
                        in_op = begin_note in said and not any(line.startswith(ops[target][2]) for line in said)
                        p.send_signal(signal.SIGKILL)
                        killed_at = time.monotonic()
                        killed_mid += 1
                p.wait()
            lines.finish()
            out = "\n".join(line for _, line in lines.lines)
            # Each save's time from its begin note to its done note, for aiming later kills (from
            # the runs that read the output as it came).
            if plan == "measure":
                for op_kind, begin, done in ops:
                    b = next((t for t, line in lines.lines if line == begin), None)
                    d = next((t for t, line in lines.lines if line.startswith(done)), None)
                    if b is not None and d is not None:
                        op_times[op_kind].append(d - b)
            if killed_at is not None:
                kills_in_op[kind] += in_op
                kills_in_write[kind] += in_write
                plans[plan] += 1
            for line in out.splitlines():
                words = line.split()
                if len(words) == 3 and words[0] in ("saved", "scene"):
                    kind = "AvatarData" if words[0] == "saved" else "SceneData"
                    expected[kind][int(words[1])] = int(words[2]) if kind == "AvatarData" else words[2]
                    reported += 1
            for prefix, (cls, made_as, read_back) in kinds.items():
                try:
                    slots = read_slots(store, prefix)
                except Exception as e:  # noqa: BLE001 - any failure to read is the fault we look for
                    print(f"run {run} (seed {a.seed}, {plan} kill in {kind} save): store unusable: {e}")
                    return 1
                for slot, text in known[prefix].items():
                    if slots.get(slot) != text:
                        print(f"run {run} (seed {a.seed}): {prefix}{slot} changed after it was saved")
                        return 1
                for slot, text in slots.items():
                    if slot in known[prefix] or text == "empty":
                        continue
                    members = record_of(a.game, text, work, cls)
                    if members is None:
                        print(f"run {run} (seed {a.seed}): {prefix}{slot} holds an unreadable record")
                        return 1
                    got = read_back(members)
                    if slot in expected[prefix] and not (got or "").startswith(made_as(expected[prefix][slot])):
                        print(f"run {run} (seed {a.seed}): {prefix}{slot} holds {got}, saved as "
                              f"{made_as(expected[prefix][slot])}")
                        return 1
                    known[prefix][slot] = text
                missing = [s for s in expected[prefix] if s not in slots]
                if missing:
                    print(f"run {run} (seed {a.seed}): reported saves missing from {prefix} {missing}")
                    return 1
        in_op, in_write = sum(kills_in_op.values()), sum(kills_in_write.values())
        print(f"kill harness: {a.runs} runs, {killed_mid} killed mid-run ({plans['operation']} aimed within a save, "
              f"{plans['write']} at a write); {in_op} kills landed during a save "
              f"({kills_in_op['scene']} scene, {kills_in_op['avatar']} avatar), {in_write} while a write transaction "
              f"was open ({kills_in_write['scene']} scene, {kills_in_write['avatar']} avatar); "
              f"{reported} reported saves intact ({len(expected['SceneData'])} scenes, "
              f"{len(expected['AvatarData'])} avatars), {sum(len(k) for k in known.values())} slots checked; "
              f"a save took {median(op_times['scene'], 0):.3f} s (scene) and {median(op_times['avatar'], 0):.3f} s "
              f"(avatar), a write {1000 * median(write_times, 0):.1f} ms ({len(write_times)} writes seen); "
              f"seed {a.seed}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
