#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What a still screen costs: the game's own CPU time (user + system, from /proc) while it shows
a screen nobody touches, in a window on an Xvfb server of its own (or $DISPLAY), on two cores.

    tools/bench/idle_cpu.py [--build DIR] [--game FILE] [--seconds S] [--settle S] [--runs N] [SCREEN ...]

SCREEN is one of age (the age window at a first start), menu, scene, avatar (the editors with
their tutorials seen); all four by default. Each run starts the game on a data folder of its
own, waits --settle seconds (default 4) for the screen to come to rest, then counts --seconds
(default 10) of CPU time. Prints per screen the share of one core, every run, with the load
average at the start and the end. --game times another build of the game (an older one) on
the resources of --build.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from measure_startup import start_xvfb  # noqa: E402  (an X server of our own)
TICKS = os.sysconf("SC_CLK_TCK")

# What each screen needs in the saved data, and how the game is asked to open it.
SCREENS = {
    "age": ([], ["--screen", "02.Main"]),
    "menu": ([("Age", "string", "08"), ("AgeCheckYear", "string", "2026")], ["--screen", "02.Main"]),
    "scene": ([("Age", "string", "08"), ("AgeCheckYear", "string", "2026"), ("STutorial", "int", "0")],
              ["--screen", "04.Scene"]),
    "avatar": ([("Age", "string", "08"), ("AgeCheckYear", "string", "2026"), ("ATutorial", "int", "0")],
               ["--screen", "05.Avatar", "--avatar-slot", "0"]),
}


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS   # utime, stime


def load():
    return os.getloadavg()[0]


def run_once(args, screen, env, work):
    prefs, flags = SCREENS[screen]
    data = os.path.join(work, screen)
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    game = args.game or os.path.join(args.build, "app", "pomwick")
    for key, kind, value in prefs:
        subprocess.run([game, "prefs", "--data-dir", data, "set", key, kind, value], env=env, check=True,
                       stdout=subprocess.DEVNULL)
    cmd = ["taskset", "-c", "0,1", game, "--data-dir", data, "--size", "720x1280"] + flags
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        time.sleep(args.settle)
        if proc.poll() is not None:
            sys.exit(f"{screen}: the game ended early ({proc.returncode}): {proc.stderr.read()}")
        before_load, before = load(), cpu_seconds(proc.pid)
        t0 = time.monotonic()
        time.sleep(args.seconds)
        spent, wall = cpu_seconds(proc.pid) - before, time.monotonic() - t0
        return 100 * spent / wall, before_load, load()
    finally:
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--build", default=os.path.join(ROOT, "build"))
    p.add_argument("--game", help="the game's program (default: BUILD/app/pomwick)")
    p.add_argument("--seconds", type=float, default=10)
    p.add_argument("--settle", type=float, default=4)
    p.add_argument("--runs", type=int, default=3)
    p.add_argument("screens", nargs="*", default=list(SCREENS))
    args = p.parse_args()
    for s in args.screens:
        if s not in SCREENS:
            sys.exit(f"unknown screen {s!r}: one of {', '.join(SCREENS)}")
    env = dict(os.environ)
    env["POMWICK_RES"] = os.path.join(args.build, "res")
    env.pop("SDL_VIDEODRIVER", None)
    server = None
    if not env.get("DISPLAY"):
        server, env["DISPLAY"] = start_xvfb()
    work = tempfile.mkdtemp(prefix="pomwick-idle-")
    try:
        print(f"CPU of the game over {args.seconds:.0f} s of a still screen after {args.settle:.0f} s, "
              f"in a window, 2 cores (taskset -c 0,1); % of one core")
        for s in args.screens:
            runs = [run_once(args, s, env, work) for _ in range(args.runs)]
            shares = sorted(r[0] for r in runs)
            loads = ", ".join(f"{a:.2f}->{b:.2f}" for _, a, b in runs)
            print(f"{s:<7} median {shares[len(shares) // 2]:6.2f} %   runs {' '.join(f'{x:.2f}' for x in shares)}   load {loads}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
        if server:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    main()
