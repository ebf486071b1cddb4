#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Start-up and memory figures: runs the game through bench/scripts/startup_tour.pws several
times, headless or in a window (on an Xvfb server of its own, started once, when there is no
display), and prints the range of each figure over the runs.

    tools/measure_startup.py [--window] [--runs N] [--build DIR] [--script FILE]

Every run starts on the same data folder with its saved data deleted (a first start: the age
window opens), keeping the font index that the first, unreported run builds. Figures per screen
change, in milliseconds: `after start` is from launching the process to the screen's first
frame, `switch` from asking for the screen to its first frame, `to frame` from the switch at
the safe point to the first frame (the pause the player sees); memory in MiB: resident when the
first frame is drawn, the peak so far, and `settled`: resident just before the next screen is
asked for (sampled every 20 ms; for the last screen, 2.4 s after its first frame), once the old
screen's pictures are freed and given back.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run_once(args, data_dir, log_path):
    env = dict(os.environ)
    env["POMWICK_RES"] = os.path.join(args.build, "res")
    env["POMWICK_SCREEN_LOG"] = log_path
    cmd = [os.path.join(args.build, "app", "pomwick"), "--data-dir", data_dir, "--fresh", "--script", args.script]
    if args.window:
        env.pop("SDL_VIDEODRIVER", None)
        if args.display:
            env["DISPLAY"] = args.display
    else:
        cmd.insert(1, "--headless")
    if os.path.exists(log_path):
        os.remove(log_path)
    launched = time.monotonic() * 1000
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    samples = []   # (monotonic ms, resident MiB) of the game process
    while proc.poll() is None:
        rss = game_resident(proc.pid)
        if rss is not None:
            samples.append((time.monotonic() * 1000, rss))
        time.sleep(0.02)
    stderr = proc.stderr.read()
    if proc.returncode != 0:
        sys.exit(f"run failed ({proc.returncode}):\n{stderr}")
    rows = []
    with open(log_path) as f:
        for line in f:
            row = dict(kv.split("=", 1) for kv in line.split())
            for k in ("at", "switch", "to_frame", "rss_mb", "peak_mb"):
                row[k] = float(row[k])
            row["after_start"] = row["at"] - launched
            rows.append(row)
    # The screen log and these samples share the monotonic clock. A screen is left when the next
    # one is asked for: its first frame's time less its switch; the tour ends 2.5 s of game time
    # into the last screen (less on the wall clock headless, which runs frames back to back), and
    # the samples of the last 0.3 s would catch the game shutting down.
    ended = samples[-1][0] - 300 if samples else 0
    for i, row in enumerate(rows):
        leave = rows[i + 1]["at"] - rows[i + 1]["switch"] if i + 1 < len(rows) else min(row["at"] + 2400, ended)
        shown = [rss for at, rss in samples if row["at"] <= at < leave]
        row["settled"] = shown[-1] if shown else row["rss_mb"]
    return rows


def start_xvfb():
    """An X server of our own for every run, so that `after start` counts the game only, not a
    server starting too. Returns the process and its display name."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1400x24", "-nolisten", "tcp"],
                              pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        server.kill()
        sys.exit("Xvfb did not start")
    return server, ":" + number


def game_resident(pid):
    """Resident MiB of the game process (or its pomwick descendant, when started through a wrapper)."""
    todo = [pid]
    while todo:
        p = todo.pop()
        try:
            with open(f"/proc/{p}/comm") as f:
                if f.read().strip() == "pomwick":
                    with open(f"/proc/{p}/status") as s:
                        for line in s:
                            if line.startswith("VmRSS:"):
                                return int(line.split()[1]) / 1024
            with open(f"/proc/{p}/task/{p}/children") as f:
                todo.extend(int(c) for c in f.read().split())
        except (OSError, ValueError):
            continue
    return None


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--window", action="store_true", help="in a window (Xvfb when no display is set)")
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--build", default=os.path.join(ROOT, "build"))
    p.add_argument("--script", default=os.path.join(ROOT, "bench", "scripts", "startup_tour.pws"))
    args = p.parse_args()
    work = tempfile.mkdtemp(prefix="pomwick-startup-")
    server = None
    args.display = None
    if args.window and not os.environ.get("DISPLAY"):
        server, args.display = start_xvfb()
    try:
        data_dir, log_path = os.path.join(work, "data"), os.path.join(work, "screens.log")
        run_once(args, data_dir, log_path)   # builds the font index; not reported
        runs = [run_once(args, data_dir, log_path) for _ in range(args.runs)]
    finally:
        shutil.rmtree(work, ignore_errors=True)
        if server:
            server.terminate()
            server.wait()
    mode = "window" if args.window else "headless"
    print(f"{mode}, {args.runs} runs, ranges min-max")
    print(f"{'#':>2} {'screen':<10} {'after start':>15} {'switch':>13} {'to frame':>11} {'resident MiB':>13} {'peak MiB':>11} {'settled MiB':>12}")

    def rng(values, fmt="{:.0f}"):
        return f"{fmt.format(min(values))}-{fmt.format(max(values))}"

    for i in range(min(len(r) for r in runs)):
        col = [r[i] for r in runs]
        print(f"{i:>2} {col[0]['screen']:<10} {rng([c['after_start'] for c in col]):>15} {rng([c['switch'] for c in col]):>13} "
              f"{rng([c['to_frame'] for c in col]):>11} {rng([c['rss_mb'] for c in col]):>13} {rng([c['peak_mb'] for c in col]):>11} "
              f"{rng([c['settled'] for c in col]):>12}")


if __name__ == "__main__":
    main()
