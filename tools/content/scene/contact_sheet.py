#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Contact sheets of the scene content, for review by eye.

    python3 contact_sheet.py --out DIR [--src CONTENT_SRC]

Generates the content (or takes an existing source tree), rasterises every
picture as the bake step does (1.5 px per unit, rsvg-convert), and writes:
  B.png C.png D.png E.png F.png  every entry with its code, its grid button,
                                 its rectangle (blue) and touch box (red);
                                 bubbles show the text field (green);
                                 backgrounds are shown tiled 2 x 2
  sample_scene.png               a composed 720 x 810 scene
It also reports pictures that are empty or whose paint touches their edge
(a sign of clipping).
"""

import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile

# No __pycache__ in the source tree: the build watches this folder for changes.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import generate  # noqa: E402
import pngread  # noqa: E402
import svgkit  # noqa: E402

DENSITY = 1.5
n = svgkit.num


def rasterise(src, dst):
    """Every .svg under src to a .png at the same relative path under dst."""
    jobs = []
    for root, _, files in os.walk(src):
        for f in files:
            rel = os.path.relpath(os.path.join(root, f), src)
            target = os.path.join(dst, rel)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            if f.endswith(".svg"):
                jobs.append((os.path.join(src, rel), target[:-4] + ".png"))
            else:
                shutil.copyfile(os.path.join(src, rel), target)

    def run(job):
        subprocess.run(["rsvg-convert", "-z", str(DENSITY), job[0], "-o", job[1]], check=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        list(pool.map(run, jobs))
    return [j[1] for j in jobs]


def _edge_report(path):
    w, h, rows = pngread.read_rgba(path)
    if not any(row[i] > 8 for row in rows for i in range(3, len(row), 4)):
        return path, "empty"
    border = [rows[0], rows[-1]] + [bytes((r[3], r[-1])) for r in rows]
    if any(row[i] > 24 for row in border[:2] for i in range(3, len(row), 4)) or \
            any(b[0] > 24 or b[1] > 24 for b in border[2:]):
        return path, "paint touches the edge"
    return path, None


def check(pngs):
    """Edge and emptiness check of item pictures (backgrounds fill their area on purpose)."""
    small = [p for p in pngs if "/Scene/F/" not in p and "/ImagesAni/F/" not in p and "/ClothesButtons/" not in p]
    problems = []
    with concurrent.futures.ProcessPoolExecutor() as pool:
        for path, issue in pool.map(_edge_report, small):
            if issue:
                problems.append(f"{path}: {issue}")
    return problems


def load_list(src, letter):
    with open(os.path.join(src, f"Data/Scene{letter}.json"), encoding="utf-8") as f:
        return json.load(f)["Llist"]


def picture_of(letter, e):
    """Relative path (raster tree) of the picture an entry shows first."""
    c = e["sCode"]
    if letter == "F" and c.startswith("#"):
        return None
    if c[4] != "0":
        return f"ImagesAni/{letter}/{c}/{c}_0.png"
    if letter == "D":
        return f"Images/Scene/D/{c}.png"
    if letter == "F":
        return f"Images/Scene/F/{c}.png"
    return f"Atlas/{letter}.atlas/{c}.png"


def frames_of(raster, letter, e):
    c = e["sCode"]
    if c.startswith("#") or c[4] == "0":
        return []
    with open(os.path.join(raster, f"ImagesAni/{letter}/{c}.anim.json"), encoding="utf-8") as f:
        return [p + ".png" for p in json.load(f)["frames"]]


def label(x, y, text, size=14, colour="#333", anchor="middle"):
    return (f'<text x="{n(x)}" y="{n(y)}" font-family="Noto Sans" font-size="{size}" fill="{colour}" '
            f'text-anchor="{anchor}" font-weight="bold">{text}</text>')


def image(href, x, y, w, h):
    return f'<image xlink:href="{href}" x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}" preserveAspectRatio="none"/>'


CHECKER = ('<pattern id="chk" width="16" height="16" patternUnits="userSpaceOnUse">'
           '<rect width="16" height="16" fill="#FFFFFF"/><rect width="8" height="8" fill="#EEF0F3"/>'
           '<rect x="8" y="8" width="8" height="8" fill="#EEF0F3"/></pattern>')


def item_sheet(raster, letter, entries):
    step = 2 if letter == "D" else 1
    shown = entries[::step]
    biggest = max(max(e["iWidth"], e["iHeight"]) for e in shown)
    k = min(1.0, 220.0 / biggest)  # one scale per sheet keeps sizes comparable
    cw, ch, cols = 260, 360, 6
    rows = (len(shown) + cols - 1) // cols
    body = [f'<defs>{CHECKER}</defs><rect width="100%" height="100%" fill="#F8F9FB"/>',
            label(20, 34, f"List {letter}: {len(shown)} buttons, picture scale {k:.2f}", 22, "#222", "start")]
    for i, e in enumerate(shown):
        x0, y0 = 10 + (i % cols) * cw, 50 + (i // cols) * ch
        body.append(f'<rect x="{x0}" y="{y0}" width="{cw - 10}" height="{ch - 10}" rx="12" fill="url(#chk)" stroke="#D5D9E0"/>')
        w, h = e["iWidth"] * k, e["iHeight"] * k
        cx, cy = x0 + (cw - 10) / 2, y0 + 125
        px, py = cx - w / 2, cy - h / 2
        body.append(image(picture_of(letter, e), px, py, w, h))
        body.append(f'<rect x="{n(px)}" y="{n(py)}" width="{n(w)}" height="{n(h)}" fill="none" stroke="#3B82F6" stroke-width="1.5"/>')
        bw, bh = e["iWidthCollider"] * k, e["iHeightCollider"] * k
        bx, by = cx + e["iOffsetX"] * k - bw / 2, cy - e["iOffsetY"] * k - bh / 2
        body.append(f'<rect x="{n(bx)}" y="{n(by)}" width="{n(bw)}" height="{n(bh)}" fill="none" stroke="#EF4444" '
                    f'stroke-width="2" stroke-dasharray="6 4"/>')
        if letter == "D":
            t = entries[2 * i + 1]
            tw, th = t["iWidth"] * k, t["iHeight"] * k
            tx, ty = cx + t["iXPosition"] * k - tw / 2, cy - t["iYPosition"] * k - th / 2
            body.append(f'<rect x="{n(tx)}" y="{n(ty)}" width="{n(tw)}" height="{n(th)}" fill="none" stroke="#10B981" stroke-width="2"/>')
            body.append(label(cx + t["iXPosition"] * k, cy - t["iYPosition"] * k + 7, "Hello!", 20, t["sCode"]))
        frames = frames_of(raster, letter, e)
        fy = y0 + 245
        for j, fr in enumerate(frames[:8]):
            fw = 28 * e["iWidth"] / max(e["iWidth"], e["iHeight"])
            fh = 28 * e["iHeight"] / max(e["iWidth"], e["iHeight"])
            body.append(image(fr, x0 + 8 + j * 30, fy + (28 - fh) / 2, fw, fh))
        button = f"ClothesButtons/Scene/{letter}/{i:03d}.png"
        body.append(image(button, x0 + cw - 10 - 82, y0 + 268, 76, 76))
        body.append(label(x0 + 12, y0 + 296, e["sCode"], 18, "#222", "start"))
        body.append(label(x0 + 12, y0 + 320, f'{e["iWidth"]}x{e["iHeight"]}', 13, "#667", "start"))
        if frames:
            body.append(label(x0 + 12, y0 + 338, f"{len(frames)} frames", 13, "#667", "start"))
    return svgkit.document(cols * cw + 10, 60 + rows * ch, "".join(body))


def background_sheet(raster, entries):
    k = 0.2  # 144 x 162 per scene: whole pixels, so tile joins in the sheet are real ones
    tw, th = 720 * k, 810 * k
    cw, ch, cols = int(2 * tw + 30), int(2 * th + 120), 4
    rows = (len(entries) + cols - 1) // cols
    body = ['<rect width="100%" height="100%" fill="#F8F9FB"/>',
            label(20, 34, f"List F: {len(entries)} backgrounds, each tiled 2 x 2 over the scene area", 22, "#222", "start")]
    for i, e in enumerate(entries):
        x0, y0 = 10 + (i % cols) * cw, 50 + (i // cols) * ch
        body.append(f'<rect x="{x0}" y="{y0}" width="{cw - 10}" height="{ch - 10}" rx="12" fill="#FFFFFF" stroke="#D5D9E0"/>')
        ax, ay = x0 + 10, y0 + 10
        pic = picture_of("F", e)
        if pic is None:
            body.append(f'<rect x="{n(ax)}" y="{n(ay)}" width="{n(2 * tw)}" height="{n(2 * th)}" fill="{e["sCode"]}" stroke="#CCC"/>')
        else:
            from struct import unpack
            with open(os.path.join(raster, pic), "rb") as f:
                pw, ph = unpack(">II", f.read(24)[16:24])
            uw, uh = round(pw / DENSITY * k), round(ph / DENSITY * k)
            for dx in range(int(2 * tw / uw + 0.999)):
                for dy in range(int(2 * th / uh + 0.999)):
                    body.append(image(pic, ax + dx * uw, ay + dy * uh, uw, uh))
        frames = frames_of(raster, "F", e)
        body.append(image(f"ClothesButtons/Scene/F/{i:03d}.png", x0 + cw - 100, y0 + 2 * th + 20, 80, 80))
        body.append(label(x0 + 12, y0 + 2 * th + 50, e["sCode"], 18, "#222", "start"))
        if frames:
            body.append(label(x0 + 12, y0 + 2 * th + 72, f"{len(frames)} frames", 13, "#667", "start"))
    return svgkit.document(cols * cw + 10, 60 + rows * ch, "".join(body))


def sample_scene(raster, lists):
    """A meadow with a few items, pets, a bubble and a sticker at chosen places
    (scene units, y up) -- a quick look at how the pieces sit together."""
    B, C, D, E, F = (lists[c] for c in "BCDEF")
    bg = F[6]
    body = [image(picture_of("F", bg), 0, 0, 720, 810)]

    def place(letter, e, x, y, flip=False):
        w, h = e["iWidth"], e["iHeight"]
        t = f' transform="translate({n(2 * (360 + x))} 0) scale(-1 1)"' if flip else ""
        body.append(f"<g{t}>" + image(picture_of(letter, e), 360 + x - w / 2, 405 - y - h / 2, w, h) + "</g>")
    place("B", B[7], -250, -60)
    place("B", B[22], 250, 200)
    place("B", B[23], 40, -250)
    place("B", B[0], -280, -310)
    place("B", B[49], 160, 20)
    place("C", C[0], -120, -170)
    place("C", C[1], 210, -170, flip=True)
    place("C", C[4], -10, -90)
    place("E", E[0], -170, 300)
    bubble, text = D[0], D[1]
    place("D", bubble, -60, 120)
    body.append(label(360 - 60 + text["iXPosition"], 405 - 120 - text["iYPosition"] + 10, "Hi friends!", 30, text["sCode"]))
    return svgkit.document(720, 810, "".join(body))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--src", help="existing content source tree (default: generate one)")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="scene-sheet-") as tmp:
        src = args.src
        if not src:
            src = os.path.join(tmp, "src")
            generate.generate(src)
        raster = os.path.join(tmp, "raster")
        pngs = rasterise(src, raster)
        lists = {c: load_list(raster, c) for c in "BCDEF"}
        sheets = {c: item_sheet(raster, c, lists[c]) for c in "BCDE"}
        sheets["F"] = background_sheet(raster, lists["F"])
        sheets["sample_scene"] = sample_scene(raster, lists)
        for name, svg in sheets.items():
            path = os.path.join(raster, f"sheet_{name}.svg")
            svgkit.write(path, svg)
            subprocess.run(["rsvg-convert", path, "-o", os.path.join(args.out, f"{name}.png")], check=True)
        problems = check(pngs)
    for p in problems:
        print("warning:", os.path.relpath(p, raster) if p.startswith(raster) else p)
    print(f"contact sheets in {args.out}; {len(problems)} warnings")


if __name__ == "__main__":
    main()
