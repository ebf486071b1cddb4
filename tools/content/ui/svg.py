# SPDX-License-Identifier: MIT
"""Tiny SVG document builder: one Doc per output file, fragments are plain strings."""

from xml.sax.saxutils import escape, quoteattr


def num(v):
    """Short decimal for coordinates (keeps the sources diffable)."""
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        key = k.rstrip("_").replace("_", "-")
        if key == "xml-lang":
            key = "xml:lang"
        out.append(f"{key}={quoteattr(num(v) if isinstance(v, (int, float)) else str(v))}")
    return " ".join(out)


def el(tag, body=None, **kw):
    a = attrs(**kw)
    head = f"<{tag} {a}" if a else f"<{tag}"
    if body is None:
        return head + "/>"
    return f"{head}>{body}</{tag}>"


def g(*parts, transform=None, opacity=None, **kw):
    return el("g", "".join(parts), transform=transform, opacity=opacity, **kw)


def at(x, y, s=1.0, body=""):
    """Place a fragment drawn in its own unit box at (x, y), scaled by s."""
    return g(body, transform=f"translate({num(x)} {num(y)}) scale({num(s)})")


def rect(x, y, w, h, r=0, **kw):
    return el("rect", x=x, y=y, width=w, height=h, rx=r if r else None, **kw)


def circle(cx, cy, r, **kw):
    return el("circle", cx=cx, cy=cy, r=r, **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **kw)


def path(d, **kw):
    return el("path", d=d, **kw)


def line(x1, y1, x2, y2, **kw):
    return el("line", x1=x1, y1=y1, x2=x2, y2=y2, **kw)


def polygon(points, **kw):
    return el("polygon", points=" ".join(f"{num(x)},{num(y)}" for x, y in points), **kw)


def text(x, y, s, size, family="Noto Sans", weight="bold", anchor="middle", lang=None, **kw):
    return el("text", escape(s), x=x, y=y, font_family=family, font_size=size,
              font_weight=weight, text_anchor=anchor, xml_lang=lang, **kw)


class Doc:
    """One SVG file; width/height are layout units of the 720x1280 reference screen."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._n = 0

    def uid(self, prefix="i"):
        self._n += 1
        return f"{prefix}{self._n}"

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1):
        """Linear gradient in the bounding box; stops = [(offset, colour[, opacity])]."""
        gid = self.uid("lg")
        self.defs.append(el("linearGradient", "".join(_stop(s) for s in stops),
                            id=gid, x1=x1, y1=y1, x2=x2, y2=y2))
        return f"url(#{gid})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        gid = self.uid("rg")
        self.defs.append(el("radialGradient", "".join(_stop(s) for s in stops),
                            id=gid, cx=cx, cy=cy, r=r, fx=fx, fy=fy))
        return f"url(#{gid})"

    def clip(self, shape):
        cid = self.uid("cp")
        self.defs.append(el("clipPath", shape, id=cid))
        return f"url(#{cid})"

    def add(self, *parts):
        self.body.extend(parts)
        return self

    def svg(self):
        defs = el("defs", "".join(self.defs)) if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{num(self.w)}" '
                f'height="{num(self.h)}" viewBox="0 0 {num(self.w)} {num(self.h)}">'
                + defs + "".join(self.body) + "</svg>\n")


def _stop(s):
    off, col = s[0], s[1]
    op = s[2] if len(s) > 2 else None
    return el("stop", offset=off, stop_color=col, stop_opacity=op)
