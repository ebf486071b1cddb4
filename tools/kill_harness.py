#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments while it saves, and checks that nothing it had
reported saved is lost or damaged.

Each run starts the game headless on one data folder with a script that saves a scene (a speech
bubble with a text of its own, into a slot of its own) and then avatars (each into a slot of its
own, each with its own hat); the script notes every save the game has shown as done. At a random
moment the process is killed. Then:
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
import time

HATS = 6            # hat items 1..HATS of list Q
SAVES_PER_RUN = 6   # more than a kill usually lets through


def script_for(first_slot, hats, scene_slot, scene_text):
    # The save/load window opens on the page of CurrentSceneData, which the harness sets to
    # scene_slot (the first of its page): a free slot is saved at once, without a question.
    lines = ["open-screen 04.Scene", "wait 0.5", "tap OnClickCategory 3", "wait 0.2", "tap-item 1 D",
             "tap-node Image_SpeechBubble0", f"type {scene_text}", "tap-at 0 -620", "tap OnClickMenu",
             "tap OnClickSaveLoad", "expect shown GO_SaveLoad", "wait 0.5", "tap OnClickSave 0", "wait 0.2",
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
            "tap OnClickSaveAvatar 1",
            "expect text Txt_Info Avatar Saved.",
            f"note saved {slot} {hat}",
            "tap OnClickClose",
            "wait 0.5",
        ]
    return "\n".join(lines) + "\n"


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
            delay = rng.uniform(0.5, 14.0)
            time.sleep(delay)
            if p.poll() is None:
                p.send_signal(signal.SIGKILL)
                killed_mid += 1
            out, _ = p.communicate()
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
                    print(f"run {run} (seed {a.seed}, killed after {delay:.2f} s): store unusable: {e}")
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
        print(f"kill harness: {a.runs} runs ({killed_mid} killed mid-run), {reported} reported saves intact "
              f"({len(expected['SceneData'])} scenes, {len(expected['AvatarData'])} avatars), "
              f"{sum(len(k) for k in known.values())} slots checked, seed {a.seed}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
