"""What each picture the content names looks like: one recipe per kind of picture, and
TABLE, the list of every name with its size and recipe. To give new content its art, add
a row to table() (a new recipe beside the others when nothing here fits) and run
scripts/make_art.py.

Kinds of picture:
  icon    transparent around a drawn object; tinted by the content's colour (white shows it
          as drawn)
  tint    white or grey art that the content's colour tints (panels, buttons, discs)
  sliced  a tint picture drawn as nine slices; its border (in pixels) is set in the
          content that uses it, as given here
  tile    an opaque seamless tile (grounds)
  pattern a seamless tile of white shapes on transparency, tinted by the content
"""
import math
import random
from dataclasses import dataclass

from art.kit import darker, intersect, lighter, minus, mix, union, with_alpha

OUTLINE = "#2B2233"


@dataclass
class Art:
    name: str  # the name the content uses
    size: int  # pixels (square unless height is given)
    draw: object  # draw(canvas)
    kind: str = "icon"
    border: tuple = ()  # sliced: left, bottom, right, top in pixels
    height: int = 0


# ---------------------------------------------------------------------------------------
# Themes: the colours their food, animals and pieces are drawn in.

THEMES = {
    "meadow": dict(
        berry="#D7263D", leaf="#43A047", mouse="#A08C7D", ear="#F4A6B0", apple="#E53935",
        melon="watermelon", rind="#2E7D32", stripe="#1B5E20", flesh="#EF5350",
        wool="#FFFFFF", face="#3E3A36", piece="#7BC043", spots="#4E8F2A", ground="#7BC043"),
    "desert": dict(
        berry="#F28C28", leaf="#8D9B3A", mouse="#D9A566", ear="#F4B8A0", apple="#F2C12E",
        melon="cantaloupe", rind="#C9A66B", stripe="#A07F48", flesh="#F6A04D",
        wool="#EAD7B0", face="#6D4C33", piece="#E07A3F", spots="#A64B1E", ground="#EDC9AF"),
    "snow": dict(
        berry="#3F51B5", leaf="#5E9C94", mouse="#E6ECF2", ear="#F2B8C6", apple="#8BC34A",
        melon="honeydew", rind="#A5D6A7", stripe="#7CB342", flesh="#DCEDC8",
        wool="#F4F8FF", face="#5B6B7F", piece="#4FA3D9", spots="#2A6F9E", ground="#F2F8FC", frost=True),
    "volcano": dict(
        berry="#C62828", leaf="#5D4037", mouse="#6A5F5F", ear="#E57373", apple="#8E2424",
        melon="lava", rind="#3A3030", stripe="#FF7043", flesh="#FF7043",
        wool="#7A7474", face="#2B2222", piece="#D84315", spots="#6D1B0B", ground="#3B2F2F", glow=True),
}


def glow(c, cx, cy, r, colour="#FF9800", alpha=0.55):
    """A soft halo that fades out before the picture's edge."""
    room = min(cx, cy, 1 - cx, 1 - cy) - 0.02
    r = min(r, room * 0.7)
    c.soft(c.circle(cx, cy, r), with_alpha(colour, alpha), (room - r) / 2.5)


def frost(c, points):
    for x, y, r in points:
        c.paint(c.circle(x, y, r), with_alpha("#FFFFFF", 0.9))


# ---------------------------------------------------------------------------------------
# Strokes of digits and signs, in a box 0.6 wide and 1 high.

DIGITS = {
    "1": [[(0.12, 0.22), (0.36, 0.02), (0.36, 1.0)]],
    "2": [[(0.04, 0.24), (0.16, 0.06), (0.34, 0.0), (0.52, 0.08), (0.58, 0.26), (0.5, 0.46), (0.04, 1.0),
           (0.6, 1.0)]],
    "3": [[(0.04, 0.1), (0.3, 0.0), (0.52, 0.08), (0.56, 0.26), (0.3, 0.44), (0.56, 0.6), (0.58, 0.82),
           (0.36, 1.0), (0.04, 0.9)]],
    "5": [[(0.56, 0.0), (0.1, 0.0), (0.06, 0.44), (0.3, 0.36), (0.52, 0.46), (0.6, 0.7), (0.5, 0.92),
           (0.28, 1.0), (0.02, 0.9)]],
    "+": [[(0.02, 0.5), (0.58, 0.5)], [(0.3, 0.22), (0.3, 0.78)]],
    "-": [[(0.04, 0.5), (0.56, 0.5)]],
}


def text(c, chars, x, y, height, colour="#FFFFFF", outline=OUTLINE, width=0.22):
    """Chars from DIGITS, left edge x, top y, height a fraction of the picture."""
    pen = x
    for ch in chars:
        for stroke in DIGITS[ch]:
            pts = [(pen + px * height, y + py * height) for px, py in stroke]
            if outline:
                c.line(pts, height * width + 0.03, outline)
        pen += 0.78 * height
    pen = x
    for ch in chars:
        for stroke in DIGITS[ch]:
            c.line([(pen + px * height, y + py * height) for px, py in stroke], height * width, colour)
        pen += 0.78 * height


def badge(c, chars, cx, cy, r, colour="#E53935"):
    """A small disc with a number: which of several alike boosters it is."""
    c.body(c.circle(cx, cy, r), colour, outline=OUTLINE, width=0.025, gloss=0.3)
    h = r * 1.2
    text(c, chars, cx - 0.3 * h * len(chars) - 0.05 * h * (len(chars) - 1), cy - h / 2, h, outline=None)


# ---------------------------------------------------------------------------------------
# Food and animals of a theme (the objective icons and the flying icons).

def berry(c, t):
    c.shadow(0.5, 0.9, 0.3, 0.05)
    if t.get("glow"):
        glow(c, 0.5, 0.55, 0.36)
    for x, y in ((0.36, 0.62), (0.64, 0.62), (0.5, 0.42)):
        c.body(c.circle(x, y, 0.2), t["berry"])
    if t.get("frost"):
        frost(c, [(0.3, 0.55, 0.02), (0.58, 0.36, 0.018), (0.7, 0.58, 0.015)])
    c.body(c.poly([(0.5, 0.26), (0.34, 0.12), (0.46, 0.18), (0.5, 0.05), (0.55, 0.18), (0.68, 0.12)], smooth=1),
           t["leaf"], width=0.03, gloss=0)


def mouse(c, t):
    body = t["mouse"]
    c.shadow(0.52, 0.86, 0.34, 0.05)
    c.line([(0.78, 0.7), (0.92, 0.62), (0.94, 0.46), (0.86, 0.36)], 0.07, darker(body, 0.55))
    c.line([(0.78, 0.7), (0.92, 0.62), (0.94, 0.46), (0.86, 0.36)], 0.035, mix(body, t["ear"], 0.5))
    c.body(c.ellipse(0.56, 0.62, 0.27, 0.21), body)
    for x in (0.42, 0.66):
        c.body(c.ellipse(x, 0.83, 0.07, 0.04), darker(body, 0.15), width=0.025, gloss=0, shade=0)
    c.body(c.circle(0.4, 0.32, 0.12), body, gloss=0)
    c.flat(c.circle(0.4, 0.32, 0.07), t["ear"], outline=darker(body, 0.3), width=0.0)
    c.body(union(c.circle(0.3, 0.55, 0.17), c.poly([(0.24, 0.42), (0.06, 0.62), (0.3, 0.7)])), body, gloss=0.3)
    c.body(c.circle(0.075, 0.61, 0.035), "#F06292", width=0.02, gloss=0, shade=0)
    c.flat(c.circle(0.25, 0.52, 0.04), "#1B1B1B", width=0)
    c.paint(c.circle(0.237, 0.505, 0.013), "#FFFFFF")
    for dy in (-0.03, 0.03):
        c.line([(0.12, 0.62 + dy), (0.02, 0.6 + 2 * dy)], 0.012, darker(body, 0.5))


def apple(c, t):
    colour = t["apple"]
    c.shadow(0.5, 0.92, 0.32, 0.05)
    if t.get("glow"):
        glow(c, 0.5, 0.58, 0.4)
    shape = union(c.circle(0.37, 0.56, 0.29), c.circle(0.63, 0.56, 0.29), c.ellipse(0.5, 0.7, 0.26, 0.2))
    c.body(minus(shape, c.ellipse(0.5, 0.25, 0.06, 0.05)), colour)
    if t.get("glow"):
        for pts in ([(0.32, 0.55), (0.4, 0.66), (0.36, 0.76)], [(0.62, 0.5), (0.58, 0.62), (0.66, 0.72)]):
            c.line(pts, 0.025, "#FF9800")
    c.line([(0.5, 0.3), (0.5, 0.18), (0.56, 0.08)], 0.06, "#3E2723")
    c.line([(0.5, 0.3), (0.5, 0.18), (0.56, 0.08)], 0.03, "#795548")
    c.body(c.rotated_ellipse(0.66, 0.15, 0.13, 0.06, -25), t["leaf"], width=0.03, gloss=0.3)
    if t.get("frost"):
        frost(c, [(0.3, 0.45, 0.02), (0.72, 0.62, 0.02), (0.45, 0.78, 0.015)])


def melon(c, t):
    kind = t["melon"]
    c.shadow(0.5, 0.9, 0.38, 0.05)
    if kind == "watermelon":
        # A slice: rind, pale band, red flesh and seeds.
        c.body(c.poly([(0.06, 0.34), (0.94, 0.34), (0.5, 0.9)], smooth=0), t["rind"], gloss=0)
        wedge = c.poly([(0.06, 0.34)] + [(0.5 + 0.44 * math.cos(math.radians(a)), 0.34 + 0.52 *
                                          math.sin(math.radians(a))) for a in range(0, 181, 10)][::-1] + [(0.94, 0.34)])
        c.body(wedge, t["rind"], gloss=0)
        inner = c.poly([(0.5 + 0.38 * math.cos(math.radians(a)), 0.34 + 0.45 * math.sin(math.radians(a)))
                        for a in range(0, 181, 10)])
        c.flat(inner, "#F1F8E9", width=0)
        flesh = c.poly([(0.5 + 0.34 * math.cos(math.radians(a)), 0.34 + 0.4 * math.sin(math.radians(a)))
                        for a in range(0, 181, 10)])
        c.body(flesh, t["flesh"], width=0, shade=0.2, gloss=0.25)
        for x, y in ((0.36, 0.44), (0.5, 0.5), (0.64, 0.44), (0.43, 0.6), (0.57, 0.6), (0.5, 0.38)):
            c.paint(c.ellipse(x, y, 0.018, 0.028), "#2B1B17")
        return
    if t.get("glow"):
        glow(c, 0.5, 0.56, 0.42)
    body = c.ellipse(0.5, 0.56, 0.4, 0.32)
    c.body(body, t["rind"])
    for k in (-2, -1, 0, 1, 2):
        pts = [(0.5 + k * 0.15 * math.cos(math.radians(a)) * 1.2, 0.56 + 0.3 * math.sin(math.radians(a)))
               for a in range(-80, 81, 10)]
        c.paint(intersect(c.stroke(pts, 0.035 if kind != "lava" else 0.028), body), t["stripe"])
    if kind == "cantaloupe":
        for k in range(-3, 4):
            c.paint(intersect(c.stroke([(0.1, 0.4 + k * 0.08), (0.9, 0.5 + k * 0.08)], 0.012), body),
                    with_alpha("#FFF3D6", 0.7))
    if t.get("frost"):
        frost(c, [(0.3, 0.4, 0.02), (0.62, 0.36, 0.018), (0.72, 0.62, 0.015)])
    c.line([(0.5, 0.26), (0.52, 0.16)], 0.05, "#5D4037")


def sheep(c, t):
    wool, face = t["wool"], t["face"]
    c.shadow(0.52, 0.9, 0.36, 0.05)
    for x in (0.36, 0.5, 0.66, 0.76):
        c.body(c.rrect(x - 0.035, 0.62, x + 0.035, 0.88, 0.03), face, width=0.025, gloss=0, shade=0)
    fluff = union(*[c.circle(x, y, r) for x, y, r in ((0.4, 0.48, 0.17), (0.58, 0.44, 0.18), (0.74, 0.52, 0.15),
                                                        (0.62, 0.64, 0.16), (0.44, 0.64, 0.16), (0.3, 0.56, 0.13))])
    c.body(fluff, wool, outline=darker(wool, 0.45), shade=0.22)
    c.body(c.ellipse(0.22, 0.46, 0.13, 0.16), face, gloss=0.25)
    c.body(c.rotated_ellipse(0.12, 0.36, 0.08, 0.04, -30), face, width=0.025, gloss=0)
    c.body(c.rotated_ellipse(0.34, 0.34, 0.08, 0.04, 30), face, width=0.025, gloss=0)
    c.body(union(c.circle(0.18, 0.32, 0.07), c.circle(0.27, 0.3, 0.07)), wool, outline=darker(wool, 0.45),
           width=0.025, gloss=0, shade=0)
    for x in (0.17, 0.27):
        c.paint(c.circle(x, 0.45, 0.035), "#FFFFFF")
        c.paint(c.circle(x + 0.008, 0.455, 0.018), "#111111")


def piece(c, t):
    colour = t["piece"]
    c.shadow(0.5, 0.86, 0.34, 0.05)
    if t.get("glow"):
        glow(c, 0.5, 0.55, 0.38)
    body = c.rotated_ellipse(0.5, 0.56, 0.36, 0.24, -18)
    c.body(body, colour)
    for x, y, r in ((0.38, 0.52, 0.05), (0.54, 0.46, 0.045), (0.66, 0.56, 0.04), (0.46, 0.66, 0.04)):
        c.paint(intersect(c.circle(x, y, r), body), t["spots"])
    belly = c.rotated_ellipse(0.48, 0.68, 0.26, 0.07, -18)
    c.paint(intersect(belly, body), with_alpha(lighter(colour, 0.5), 0.8))
    # The cut: a pale end with a ring.
    c.body(c.rotated_ellipse(0.82, 0.46, 0.07, 0.16, -18), lighter(colour, 0.45), width=0.03, gloss=0)
    c.flat(c.rotated_ellipse(0.82, 0.46, 0.035, 0.09, -18), "#F8BBD0", width=0)
    if t.get("frost"):
        frost(c, [(0.3, 0.48, 0.02), (0.6, 0.4, 0.016)])


def coin(c):
    c.shadow(0.5, 0.92, 0.32, 0.05)
    c.body(c.circle(0.5, 0.5, 0.41), "#F4A900", outline="#7A4A00", gloss=0.5)
    c.body(c.circle(0.5, 0.5, 0.3), "#FFD23F", outline=darker("#F4A900", 0.15), width=0.02, shade=0.15, gloss=0)
    c.body(c.star(0.5, 0.51, 0.2, 0.09), "#F4A900", width=0.0, shade=0.25, gloss=0)


# ---------------------------------------------------------------------------------------
# The loading curtain's fruit (full colour).

def strawberry(c):
    c.shadow(0.5, 0.92, 0.28, 0.05)
    body = c.poly([(0.5, 0.94), (0.16, 0.5), (0.2, 0.3), (0.5, 0.24), (0.8, 0.3), (0.84, 0.5)], smooth=3)
    c.body(body, "#E53935")
    rnd = random.Random(7)
    for i in range(14):
        x, y = 0.28 + 0.44 * rnd.random(), 0.34 + 0.46 * rnd.random()
        c.paint(intersect(c.ellipse(x, y, 0.014, 0.022), body), "#FFE082")
    c.body(c.poly([(0.5, 0.3), (0.26, 0.22), (0.4, 0.2), (0.36, 0.08), (0.5, 0.17), (0.64, 0.08), (0.6, 0.2),
                   (0.74, 0.22)], smooth=1), "#43A047", width=0.03, gloss=0)


def cherry(c):
    c.shadow(0.5, 0.92, 0.34, 0.05)
    c.line([(0.32, 0.62), (0.42, 0.3), (0.56, 0.1)], 0.035, "#3E2723")
    c.line([(0.7, 0.62), (0.64, 0.32), (0.56, 0.1)], 0.035, "#3E2723")
    c.body(c.rotated_ellipse(0.7, 0.14, 0.12, 0.05, -20), "#43A047", width=0.025, gloss=0)
    c.body(c.circle(0.32, 0.7, 0.2), "#C62828")
    c.body(c.circle(0.7, 0.7, 0.2), "#D32F2F")


def chili(c):
    c.shadow(0.5, 0.92, 0.34, 0.05)
    body = c.poly([(0.22, 0.28), (0.36, 0.22), (0.56, 0.44), (0.8, 0.66), (0.92, 0.9), (0.66, 0.84), (0.38, 0.62),
                   (0.2, 0.42)], smooth=3)
    c.body(body, "#E53935")
    c.body(c.poly([(0.14, 0.22), (0.3, 0.12), (0.4, 0.26), (0.26, 0.38)], smooth=2), "#43A047", width=0.03, gloss=0)
    c.line([(0.22, 0.18), (0.16, 0.06), (0.26, 0.02)], 0.045, "#2E7D32")


def date(c):
    c.shadow(0.5, 0.92, 0.24, 0.05)
    c.body(c.rotated_ellipse(0.5, 0.52, 0.2, 0.38, 15), "#8D4A1F", gloss=0.6)
    for pts in ([(0.42, 0.3), (0.46, 0.5), (0.42, 0.7)], [(0.56, 0.34), (0.6, 0.52), (0.56, 0.72)]):
        c.line(pts, 0.015, with_alpha("#4E2A10", 0.7))
    c.body(c.ellipse(0.45, 0.16, 0.05, 0.035), "#C8A165", width=0.025, gloss=0)


def dragonfruit(c):
    c.shadow(0.5, 0.92, 0.32, 0.05)
    c.body(c.rotated_ellipse(0.5, 0.56, 0.3, 0.36, 10), "#E91E63")
    for x, y, a in ((0.3, 0.4, -60), (0.5, 0.3, -90), (0.7, 0.42, -120), (0.32, 0.66, -30), (0.68, 0.68, -150),
                    (0.5, 0.56, -90), (0.5, 0.8, 90)):
        tip = (x + 0.14 * math.cos(math.radians(a)), y + 0.14 * math.sin(math.radians(a)))
        c.body(c.poly([(x - 0.05, y + 0.02), tip, (x + 0.05, y + 0.02)]), "#8BC34A", width=0.02, gloss=0, shade=0)
    c.body(c.poly([(0.44, 0.24), (0.5, 0.06), (0.56, 0.24)]), "#7CB342", width=0.025, gloss=0, shade=0)


def fig(c):
    c.shadow(0.5, 0.92, 0.3, 0.05)
    body = union(c.circle(0.5, 0.62, 0.3), c.poly([(0.4, 0.4), (0.48, 0.16), (0.52, 0.16), (0.6, 0.4)], smooth=1))
    c.body(body, "#6A1B9A")
    for pts in ([(0.36, 0.42), (0.32, 0.64), (0.4, 0.84)], [(0.64, 0.42), (0.68, 0.64), (0.6, 0.84)]):
        c.paint(intersect(c.stroke(pts, 0.014), body), with_alpha("#3E0A5C", 0.7))
    c.line([(0.5, 0.18), (0.52, 0.06)], 0.05, "#5D4037")


def watermelon_slice(c):
    melon(c, THEMES["meadow"])


def orange(c):
    c.shadow(0.5, 0.92, 0.32, 0.05)
    c.body(c.circle(0.5, 0.56, 0.36), "#FB8C00")
    rnd = random.Random(11)
    for _ in range(18):
        x, y = 0.3 + 0.4 * rnd.random(), 0.38 + 0.4 * rnd.random()
        c.paint(c.circle(x, y, 0.008), with_alpha("#E65100", 0.6))
    c.flat(c.circle(0.5, 0.22, 0.03), "#6D4C41", width=0.015)
    c.body(c.rotated_ellipse(0.62, 0.17, 0.12, 0.055, -20), "#43A047", width=0.025, gloss=0.2)


def pear(c):
    c.shadow(0.5, 0.92, 0.28, 0.05)
    c.body(union(c.circle(0.5, 0.64, 0.28), c.circle(0.5, 0.34, 0.16),
                 c.poly([(0.36, 0.36), (0.64, 0.36), (0.76, 0.6), (0.24, 0.6)])), "#C0CA33")
    c.line([(0.5, 0.2), (0.52, 0.06)], 0.045, "#5D4037")
    c.body(c.rotated_ellipse(0.62, 0.12, 0.1, 0.045, -25), "#43A047", width=0.025, gloss=0)


def plum(c):
    c.shadow(0.5, 0.92, 0.3, 0.05)
    body = c.ellipse(0.5, 0.56, 0.32, 0.34)
    c.body(body, "#5E35B1")
    c.paint(intersect(c.stroke([(0.5, 0.26), (0.46, 0.5), (0.5, 0.86)], 0.018), body), with_alpha("#311B92", 0.8))
    c.line([(0.5, 0.24), (0.52, 0.12)], 0.04, "#5D4037")
    c.body(c.rotated_ellipse(0.63, 0.14, 0.11, 0.05, -20), "#43A047", width=0.025, gloss=0)


def pomegranate(c):
    c.shadow(0.5, 0.92, 0.32, 0.05)
    c.body(c.poly([(0.4, 0.26), (0.36, 0.1), (0.45, 0.18), (0.5, 0.06), (0.55, 0.18), (0.64, 0.1), (0.6, 0.26)]),
           "#AD1457", width=0.03, gloss=0)
    c.body(c.circle(0.5, 0.58, 0.34), "#C2185B")
    c.paint(c.ellipse(0.62, 0.62, 0.06, 0.08), with_alpha("#F8BBD0", 0.35))


# ---------------------------------------------------------------------------------------
# Decorations and fixtures (their pictures in the level editor's lists).

def bush(c):
    c.shadow(0.5, 0.88, 0.4, 0.05)
    c.body(union(*[c.circle(x, y, r) for x, y, r in ((0.3, 0.6, 0.2), (0.5, 0.46, 0.24), (0.7, 0.6, 0.2),
                                                      (0.5, 0.68, 0.2))]), "#4C9A2A")
    for x, y in ((0.36, 0.5), (0.6, 0.4), (0.66, 0.66), (0.42, 0.7)):
        c.body(c.circle(x, y, 0.035), "#E53935", width=0.015, gloss=0.4, shade=0)


def flower(c):
    c.shadow(0.5, 0.9, 0.24, 0.04)
    c.line([(0.5, 0.88), (0.5, 0.46)], 0.05, "#2E7D32")
    c.body(c.rotated_ellipse(0.36, 0.72, 0.12, 0.05, 30), "#43A047", width=0.025, gloss=0)
    c.body(c.rotated_ellipse(0.64, 0.66, 0.12, 0.05, -30), "#43A047", width=0.025, gloss=0)
    for i in range(8):
        a = math.radians(i * 45)
        c.body(c.rotated_ellipse(0.5 + 0.15 * math.cos(a), 0.36 + 0.15 * math.sin(a), 0.1, 0.05, i * 45), "#FFFFFF",
               outline="#9E9E9E", width=0.02, gloss=0, shade=0.1)
    c.body(c.circle(0.5, 0.36, 0.08), "#FFC107", width=0.025, gloss=0.3)


def stump(c):
    c.shadow(0.5, 0.88, 0.36, 0.05)
    c.body(union(c.rect(0.22, 0.36, 0.78, 0.78), c.ellipse(0.5, 0.78, 0.28, 0.08),
                 c.poly([(0.22, 0.74), (0.12, 0.86), (0.3, 0.8)]), c.poly([(0.78, 0.74), (0.88, 0.86), (0.7, 0.8)])),
           "#8D6E63", gloss=0)
    for x in (0.34, 0.5, 0.66):
        c.line([(x, 0.46), (x, 0.74)], 0.015, with_alpha("#5D4037", 0.7))
    c.body(c.ellipse(0.5, 0.36, 0.28, 0.1), "#D7B98E", width=0.03, gloss=0, shade=0)
    for r in (0.18, 0.1):
        c.paint(minus(c.ellipse(0.5, 0.36, r, r * 0.36), c.ellipse(0.5, 0.36, r - 0.015, r * 0.36 - 0.012)),
                "#A1887F")


def cactus(c):
    c.shadow(0.5, 0.92, 0.3, 0.04)
    arms = union(c.rrect(0.4, 0.12, 0.6, 0.9, 0.1), c.rrect(0.16, 0.3, 0.3, 0.6, 0.07),
                 c.rrect(0.16, 0.5, 0.46, 0.62, 0.05), c.rrect(0.7, 0.22, 0.84, 0.5, 0.07),
                 c.rrect(0.54, 0.42, 0.84, 0.54, 0.05))
    c.body(arms, "#4CAF50")
    for x in (0.47, 0.53):
        c.line([(x, 0.2), (x, 0.86)], 0.012, with_alpha("#2E7D32", 0.8))
    c.body(c.circle(0.5, 0.13, 0.05), "#F06292", width=0.02, gloss=0.3, shade=0)


def rock(c, colour="#C8A27A"):
    c.shadow(0.5, 0.86, 0.4, 0.05)
    body = c.poly([(0.1, 0.82), (0.16, 0.5), (0.34, 0.3), (0.6, 0.26), (0.82, 0.42), (0.92, 0.82)], smooth=2)
    c.body(body, colour)
    for y in (0.52, 0.66):
        c.paint(intersect(c.stroke([(0.1, y), (0.5, y + 0.04), (0.92, y - 0.02)], 0.018), body),
                with_alpha(darker(colour, 0.3), 0.7))


def skull(c):
    c.shadow(0.5, 0.88, 0.34, 0.05)
    c.body(c.poly([(0.3, 0.34), (0.12, 0.26), (0.02, 0.08), (0.2, 0.18), (0.36, 0.24)], smooth=1), "#F5F0E1",
           outline="#8D8778", gloss=0)
    c.body(c.poly([(0.7, 0.34), (0.88, 0.26), (0.98, 0.08), (0.8, 0.18), (0.64, 0.24)], smooth=1), "#F5F0E1",
           outline="#8D8778", gloss=0)
    head = c.poly([(0.28, 0.26), (0.72, 0.26), (0.66, 0.62), (0.58, 0.86), (0.42, 0.86), (0.34, 0.62)], smooth=2)
    c.body(head, "#F5F0E1", outline="#8D8778")
    for x in (0.4, 0.6):
        c.paint(c.ellipse(x, 0.46, 0.055, 0.07), "#3E3A36")
    for x in (0.46, 0.54):
        c.paint(c.ellipse(x, 0.76, 0.02, 0.03), "#3E3A36")


def ice(c):
    c.shadow(0.5, 0.9, 0.36, 0.05)
    for pts, colour in (([(0.2, 0.88), (0.26, 0.36), (0.4, 0.88)], "#81D4FA"),
                        ([(0.36, 0.88), (0.5, 0.12), (0.66, 0.88)], "#B3E5FC"),
                        ([(0.6, 0.88), (0.74, 0.44), (0.86, 0.88)], "#4FC3F7")):
        c.body(c.poly(pts), colour, outline="#2A6F9E", gloss=0.6)
    c.line([(0.5, 0.24), (0.46, 0.6)], 0.025, with_alpha("#FFFFFF", 0.8))


def pine(c, snowy=True):
    c.shadow(0.5, 0.92, 0.3, 0.04)
    c.body(c.rect(0.45, 0.74, 0.55, 0.9), "#6D4C41", width=0.03, gloss=0)
    for top, bottom, half in ((0.06, 0.4, 0.2), (0.24, 0.6, 0.28), (0.42, 0.8, 0.36)):
        tier = c.poly([(0.5, top), (0.5 + half, bottom), (0.5 - half, bottom)])
        c.body(tier, "#2E7D4F", gloss=0)
        if snowy:
            cap = intersect(tier, c.poly([(0.5, top - 0.02), (0.5 + half * 0.7, top + (bottom - top) * 0.55),
                                          (0.5, top + (bottom - top) * 0.4),
                                          (0.5 - half * 0.7, top + (bottom - top) * 0.55)]))
            c.paint(cap, "#FFFFFF")


def snowman(c):
    c.shadow(0.5, 0.92, 0.32, 0.05)
    c.body(c.circle(0.5, 0.68, 0.24), "#FFFFFF", outline="#7A8CA0", shade=0.2)
    c.body(c.circle(0.5, 0.34, 0.16), "#FFFFFF", outline="#7A8CA0", shade=0.2)
    c.body(c.rrect(0.34, 0.44, 0.66, 0.5, 0.03), "#E53935", width=0.025, gloss=0, shade=0)
    c.body(c.rect(0.38, 0.06, 0.62, 0.2), "#37474F", width=0.03, gloss=0)
    c.body(c.rrect(0.3, 0.18, 0.7, 0.23, 0.02), "#37474F", width=0.03, gloss=0)
    for x in (0.44, 0.56):
        c.paint(c.circle(x, 0.31, 0.02), "#263238")
    c.body(c.poly([(0.5, 0.35), (0.68, 0.39), (0.5, 0.4)]), "#FB8C00", width=0.015, gloss=0, shade=0)
    for y in (0.62, 0.72):
        c.paint(c.circle(0.5, y, 0.022), "#263238")


def ember(c):
    glow(c, 0.5, 0.6, 0.4, "#FF6D00", 0.6)
    flame = c.poly([(0.5, 0.06), (0.64, 0.3), (0.76, 0.5), (0.74, 0.74), (0.6, 0.9), (0.4, 0.9), (0.26, 0.74),
                    (0.26, 0.5), (0.38, 0.36), (0.42, 0.5)], smooth=3)
    c.body(flame, "#FF7043", outline="#8E2A10")
    c.body(c.poly([(0.52, 0.4), (0.64, 0.62), (0.6, 0.84), (0.42, 0.84), (0.38, 0.66)], smooth=3), "#FFCA28",
           width=0, gloss=0.3)


def lavarock(c):
    rock(c, "#4E4040")
    c.line([(0.3, 0.5), (0.42, 0.62), (0.4, 0.78)], 0.03, "#FF7043")
    c.line([(0.6, 0.36), (0.58, 0.56), (0.7, 0.7)], 0.03, "#FF9800")
    glow(c, 0.5, 0.6, 0.2, "#FF6D00", 0.35)


def obsidian(c):
    c.shadow(0.5, 0.9, 0.34, 0.05)
    c.body(c.poly([(0.18, 0.88), (0.28, 0.4), (0.46, 0.1), (0.62, 0.34), (0.84, 0.44), (0.8, 0.88)]), "#2A2238",
           outline="#0C0A12", gloss=0.6, light=0.35)
    c.line([(0.46, 0.14), (0.5, 0.5), (0.8, 0.5)], 0.02, with_alpha("#8E7CC3", 0.8))
    c.line([(0.5, 0.5), (0.42, 0.86)], 0.02, with_alpha("#8E7CC3", 0.6))


def bench(c):
    c.shadow(0.5, 0.9, 0.42, 0.04)
    for x in (0.2, 0.8):
        c.body(c.rect(x - 0.04, 0.5, x + 0.04, 0.88), "#455A64", width=0.03, gloss=0)
    for y in (0.26, 0.38):
        c.body(c.rrect(0.08, y, 0.92, y + 0.08, 0.02), "#A1662F", width=0.03, gloss=0)
    c.body(c.rrect(0.04, 0.52, 0.96, 0.62, 0.02), "#B9783A", width=0.03, gloss=0)


def fence(c):
    c.shadow(0.5, 0.92, 0.44, 0.04)
    for y in (0.42, 0.7):
        c.body(c.rect(0.04, y, 0.96, y + 0.07), "#A1662F", width=0.03, gloss=0)
    for x in (0.16, 0.38, 0.62, 0.84):
        c.body(c.poly([(x - 0.07, 0.9), (x - 0.07, 0.26), (x, 0.14), (x + 0.07, 0.26), (x + 0.07, 0.9)]), "#C68A4A",
               width=0.03, gloss=0)


def gate(c):
    c.shadow(0.5, 0.92, 0.44, 0.04)
    for x in (0.1, 0.9):
        c.body(c.rect(x - 0.06, 0.12, x + 0.06, 0.92), "#8D5A2B", width=0.03, gloss=0)
        c.body(c.circle(x, 0.12, 0.07), "#A1662F", width=0.03, gloss=0.3)
    door = c.rect(0.18, 0.3, 0.82, 0.86)
    c.body(door, "#C68A4A", width=0.03, gloss=0)
    for y in (0.36, 0.8):
        c.paint(c.rect(0.18, y - 0.03, 0.82, y + 0.03), "#8D5A2B")
    c.paint(intersect(c.stroke([(0.2, 0.8), (0.8, 0.36)], 0.06), door), "#8D5A2B")
    c.body(c.rect(0.46, 0.56, 0.54, 0.64), "#FFC107", width=0.02, gloss=0)


def lamp(c):
    c.shadow(0.5, 0.92, 0.24, 0.04)
    glow(c, 0.5, 0.22, 0.22, "#FFEB3B", 0.5)
    c.body(c.rect(0.46, 0.3, 0.54, 0.86), "#37474F", width=0.03, gloss=0)
    c.body(c.rrect(0.36, 0.84, 0.64, 0.92, 0.02), "#37474F", width=0.03, gloss=0)
    c.body(c.poly([(0.36, 0.3), (0.4, 0.12), (0.6, 0.12), (0.64, 0.3)]), "#FFF59D", outline="#37474F", gloss=0.4)
    c.body(c.rrect(0.32, 0.06, 0.68, 0.13, 0.03), "#455A64", width=0.03, gloss=0)
    c.body(c.rect(0.33, 0.29, 0.67, 0.33), "#455A64", width=0.03, gloss=0)


def sign(c):
    c.shadow(0.5, 0.92, 0.3, 0.04)
    c.body(c.rect(0.45, 0.3, 0.55, 0.9), "#8D5A2B", width=0.03, gloss=0)
    c.body(c.poly([(0.12, 0.14), (0.76, 0.14), (0.9, 0.27), (0.76, 0.4), (0.12, 0.4)]), "#C68A4A", gloss=0)
    for y in (0.23, 0.31):
        c.line([(0.2, y), (0.66, y)], 0.025, with_alpha("#6D4C41", 0.8))


# ---------------------------------------------------------------------------------------
# Boosters: a coloured token with the booster's sign.

def token(c, colour):
    c.shadow(0.5, 0.94, 0.34, 0.04)
    c.body(c.circle(0.5, 0.5, 0.44), colour, outline=OUTLINE, width=0.03, gloss=0.25)
    ring = minus(c.circle(0.5, 0.5, 0.4), c.circle(0.5, 0.5, 0.37))
    c.paint(ring, with_alpha("#FFFFFF", 0.45))


def booster_magnet(c):
    token(c, "#4FC3F7")
    u = minus(union(c.circle(0.5, 0.46, 0.26), c.rect(0.24, 0.2, 0.76, 0.46)), c.circle(0.5, 0.46, 0.12))
    u = minus(u, c.rect(0.38, 0.2, 0.62, 0.46))
    u = minus(u, c.rect(0, 0, 1, 0.22))
    c.body(u, "#E53935", outline=OUTLINE)
    for x in (0.31, 0.69):
        c.body(c.rect(x - 0.07, 0.18, x + 0.07, 0.3), "#ECEFF1", outline=OUTLINE, width=0.025, gloss=0)


def booster_compass(c):
    token(c, "#26A69A")
    c.body(c.circle(0.5, 0.5, 0.28), "#FFFFFF", outline=OUTLINE, shade=0.15)
    c.body(c.poly([(0.5, 0.24), (0.58, 0.5), (0.42, 0.5)]), "#E53935", width=0.02, gloss=0, shade=0)
    c.body(c.poly([(0.5, 0.76), (0.58, 0.5), (0.42, 0.5)]), "#546E7A", width=0.02, gloss=0, shade=0)
    c.paint(c.circle(0.5, 0.5, 0.03), OUTLINE)


def snowflake(c, cx, cy, r, width, colour="#FFFFFF"):
    for i in range(6):
        a = math.radians(90 + i * 60)
        tip = (cx + r * math.cos(a), cy - r * math.sin(a))
        c.line([(cx, cy), tip], width, colour)
        mid = (cx + 0.55 * r * math.cos(a), cy - 0.55 * r * math.sin(a))
        for side in (-35, 35):
            c.line([mid, (mid[0] + 0.3 * r * math.cos(a + math.radians(side)),
                          mid[1] - 0.3 * r * math.sin(a + math.radians(side)))], width * 0.8, colour)


def booster_freeze(c):
    token(c, "#64B5F6")
    snowflake(c, 0.5, 0.5, 0.3, 0.085, OUTLINE)
    snowflake(c, 0.5, 0.5, 0.3, 0.05)


def bolt(c, colour="#FFEB3B"):
    c.body(c.poly([(0.58, 0.1), (0.26, 0.56), (0.48, 0.56), (0.4, 0.9), (0.74, 0.42), (0.52, 0.42)]), colour,
           outline=OUTLINE)


def booster_speed(c):
    token(c, "#FB8C00")
    bolt(c)


def booster_rewind(c):
    token(c, "#7E57C2")
    for x in (0.5, 0.78):
        c.body(c.poly([(x, 0.28), (x - 0.26, 0.5), (x, 0.72)], smooth=0), "#FFFFFF", outline=OUTLINE, gloss=0)


def booster_remove_wagon(c):
    token(c, "#EF5350")
    for x, a in ((0.26, 1.0), (0.44, 1.0), (0.62, 0.55)):
        c.body(c.circle(x, 0.42, 0.11), with_alpha("#7BC043", a), outline=with_alpha(OUTLINE, a), width=0.025)
    c.body(c.circle(0.74, 0.4, 0.09), "#7BC043", width=0.025)  # the head, looking back
    text(c, "-3", 0.28, 0.6, 0.2)


def shield(c, colour="#1E88E5"):
    c.body(c.poly([(0.5, 0.14), (0.78, 0.24), (0.76, 0.54), (0.5, 0.86), (0.24, 0.54), (0.22, 0.24)], smooth=1),
           colour, outline=OUTLINE)
    c.body(c.star(0.5, 0.48, 0.17, 0.075), "#FFD54F", width=0.02, gloss=0, shade=0)


def booster_invincibility(c):
    token(c, "#FFB300")
    shield(c)


def booster_coins(c):
    token(c, "#43A047")
    for y in (0.66, 0.56, 0.46):
        c.body(c.ellipse(0.36, y, 0.18, 0.08), "#FFC107", outline="#7A4A00", width=0.025, gloss=0, shade=0.2)
    text(c, "25", 0.52, 0.3, 0.28)


def hourglass(c):
    c.body(c.rrect(0.28, 0.14, 0.72, 0.22, 0.03), "#8D5A2B", outline=OUTLINE, width=0.03, gloss=0)
    c.body(c.rrect(0.28, 0.78, 0.72, 0.86, 0.03), "#8D5A2B", outline=OUTLINE, width=0.03, gloss=0)
    glass = c.poly([(0.33, 0.22), (0.67, 0.22), (0.52, 0.5), (0.67, 0.78), (0.33, 0.78), (0.48, 0.5)], smooth=1)
    c.body(glass, "#E1F5FE", outline=OUTLINE, width=0.03, gloss=0.5, shade=0.1)
    c.paint(intersect(glass, c.poly([(0.38, 0.3), (0.62, 0.3), (0.5, 0.48)])), "#FFB300")
    c.paint(intersect(glass, c.poly([(0.5, 0.6), (0.64, 0.78), (0.36, 0.78)])), "#FFB300")
    c.line([(0.5, 0.48), (0.5, 0.62)], 0.015, "#FFB300")


def booster_hourglass(c):
    token(c, "#8E6CDF")
    hourglass(c)


def bridge(c):
    c.paint(intersect(c.circle(0.5, 0.5, 0.4), c.rect(0, 0.6, 1, 1)), "#29B6F6")
    deck = minus(c.rrect(0.12, 0.4, 0.88, 0.62, 0.04), c.ellipse(0.5, 0.72, 0.28, 0.16))
    c.body(deck, "#A1662F", outline=OUTLINE, gloss=0)
    for x in (0.24, 0.4, 0.6, 0.76):
        c.line([(x, 0.3), (x, 0.42)], 0.04, "#6D4C41")
    c.line([(0.18, 0.3), (0.82, 0.3)], 0.04, "#6D4C41")


def door(c):
    c.body(c.rrect(0.3, 0.18, 0.7, 0.84, 0.06), "#8D5A2B", outline=OUTLINE, gloss=0)
    c.body(c.rrect(0.35, 0.24, 0.65, 0.84, 0.04), "#C68A4A", width=0.02, gloss=0.2)
    for y in (0.36, 0.56, 0.74):
        c.line([(0.37, y), (0.63, y)], 0.015, with_alpha("#6D4C41", 0.8))
    c.body(c.circle(0.6, 0.54, 0.035), "#FFC107", width=0.02, gloss=0, shade=0)


def booster_bridge(c, number=""):
    token(c, "#8BC34A")
    bridge(c)
    if number:
        badge(c, number, 0.78, 0.78, 0.14)


def booster_door(c, number=""):
    token(c, "#A1887F")
    door(c)
    if number:
        badge(c, number, 0.78, 0.78, 0.14)


def booster_level_up(c):
    token(c, "#66BB6A")
    c.body(c.poly([(0.5, 0.16), (0.78, 0.46), (0.6, 0.46), (0.6, 0.8), (0.4, 0.8), (0.4, 0.46), (0.22, 0.46)]),
           "#FFFFFF", outline=OUTLINE, gloss=0, shade=0.15)
    text(c, "+1", 0.56, 0.56, 0.22, colour="#FFD54F")


# ---------------------------------------------------------------------------------------
# Screens: panels, buttons, discs and icons of the menu and the HUD.

def panel(c, radius=0.22, centre="#DDE2E8"):
    """A rounded panel: a light rim inside a darker edge; the content tints it."""
    c.flat(c.rrect(0.01, 0.01, 0.99, 0.99, radius), "#9AA3B0", width=0)
    c.flat(c.rrect(0.03, 0.03, 0.97, 0.97, radius - 0.02), "#FFFFFF", width=0)
    c.flat(c.rrect(0.06, 0.06, 0.94, 0.94, radius - 0.04), centre, width=0)


def button(c):
    """A rounded button with a lip below and a shine above; the content tints it."""
    c.flat(c.rrect(0.02, 0.06, 0.98, 0.98, 0.3), "#8C8C8C", width=0)
    c.paint(c.rrect(0.02, 0.02, 0.98, 0.88, 0.3), c.gradient("#FFFFFF", "#D9D9D9"))
    c.paint(c.rrect(0.1, 0.08, 0.9, 0.36, 0.16), with_alpha("#FFFFFF", 0.55))


def bar(c):
    """A pill for progress bars."""
    c.flat(c.rrect(0.0, 0.0, 1.0, 1.0, 0.25), "#FFFFFF", width=0)


def disc(c):
    """A shaded disc; the content tints it (badges, the joystick's cap)."""
    c.paint(c.circle(0.5, 0.5, 0.48), c.gradient("#FFFFFF", "#C8C8C8"))
    c.paint(minus(c.circle(0.5, 0.5, 0.48), c.circle(0.5, 0.5, 0.44)), with_alpha("#7A7A7A", 0.6))
    c.paint(c.ellipse(0.42, 0.3, 0.22, 0.12), with_alpha("#FFFFFF", 0.6))


def indicator_arrow(c):
    """An arrow pointing up, white for the content to tint (the screen edge indicators)."""
    c.flat(c.poly([(0.5, 0.08), (0.9, 0.62), (0.64, 0.62), (0.64, 0.92), (0.36, 0.92), (0.36, 0.62),
                   (0.1, 0.62)]), "#FFFFFF", outline="#C8C8C8", width=0.03)


def icon_snake_no(c):
    """A red ring with a bar: the snake is too small to eat what it met."""
    c.paint(c.circle(0.5, 0.5, 0.44), with_alpha("#FFFFFF", 0.85))
    c.paint(minus(c.circle(0.5, 0.5, 0.44), c.circle(0.5, 0.5, 0.34)), "#E53935")
    c.line([(0.27, 0.27), (0.73, 0.73)], 0.1, "#E53935")


def icon_flee(c):
    """An exclamation mark on an amber disc: an animal runs away."""
    c.body(c.circle(0.5, 0.5, 0.42), "#FFB300", outline=OUTLINE, width=0.03, gloss=0.3)
    c.flat(c.rrect(0.44, 0.2, 0.56, 0.62, 0.05), "#FFFFFF")
    c.flat(c.circle(0.5, 0.76, 0.07), "#FFFFFF")


def splash(c, lobes):
    """A white blot of paint with lobes, tinted by the splash's colour."""
    shape = c.circle(0.5, 0.5, 0.3)
    for i in range(lobes):
        a = 2 * math.pi * i / lobes
        r = 0.12 + 0.04 * (i % 2)
        shape = union(shape, c.circle(0.5 + 0.3 * math.cos(a), 0.5 + 0.3 * math.sin(a), r))
    c.flat(shape, "#FFFFFF", width=0)


def heart(c):
    c.shadow(0.5, 0.92, 0.3, 0.05)
    c.body(union(c.circle(0.33, 0.38, 0.21), c.circle(0.67, 0.38, 0.21),
                 c.poly([(0.13, 0.45), (0.5, 0.88), (0.87, 0.45), (0.5, 0.32)])), "#E53950")


def speaker(c, on):
    """White, for the content to tint: a speaker with waves, or with a cross."""
    shape = union(c.rect(0.2, 0.38, 0.36, 0.62), c.poly([(0.3, 0.38), (0.52, 0.2), (0.52, 0.8), (0.3, 0.62)]))
    c.flat(shape, "#FFFFFF", outline="#C8C8C8", width=0.02)
    if on:
        for r in (0.16, 0.28):
            c.paint(c.arc(0.52, 0.5, r, -50, 50, 0.06), "#FFFFFF")
    else:
        c.line([(0.64, 0.38), (0.86, 0.62)], 0.07, "#FFFFFF")
        c.line([(0.64, 0.62), (0.86, 0.38)], 0.07, "#FFFFFF")


def gift(c):
    c.shadow(0.5, 0.92, 0.38, 0.05)
    c.body(c.rect(0.14, 0.42, 0.86, 0.86), "#7E57C2", gloss=0)
    c.body(c.rect(0.08, 0.3, 0.92, 0.44), "#9575CD", gloss=0)
    c.body(c.rect(0.44, 0.3, 0.56, 0.86), "#FFD54F", width=0.03, gloss=0, shade=0)
    for a in (-1, 1):
        c.body(c.rotated_ellipse(0.5 + a * 0.14, 0.22, 0.14, 0.08, a * 25), "#FFD54F", width=0.03, gloss=0)
    c.body(c.circle(0.5, 0.26, 0.05), "#FFC107", width=0.03, gloss=0)


def upgrade_level(c):
    """The snake's starting level: a snake's head with an arrow up."""
    c.shadow(0.46, 0.92, 0.34, 0.05)
    head = c.ellipse(0.44, 0.6, 0.32, 0.26)
    c.body(head, "#7BC043")
    for x in (0.32, 0.56):
        c.paint(c.circle(x, 0.5, 0.07), "#FFFFFF")
        c.paint(c.circle(x + 0.01, 0.51, 0.035), "#1B1B1B")
    c.line([(0.36, 0.72), (0.44, 0.76), (0.52, 0.72)], 0.03, darker("#7BC043", 0.55))
    c.body(c.poly([(0.78, 0.06), (0.96, 0.3), (0.86, 0.3), (0.86, 0.5), (0.7, 0.5), (0.7, 0.3), (0.6, 0.3)]),
           "#FFB300")


def upgrade_speed(c):
    c.shadow(0.5, 0.92, 0.3, 0.05)
    for y, length in ((0.34, 0.2), (0.5, 0.28), (0.66, 0.18)):
        c.line([(0.08, y), (0.08 + length, y)], 0.05, "#4FC3F7")
    bolt(c, "#FFEB3B")


def upgrade_power(c):
    c.shadow(0.5, 0.92, 0.3, 0.05)
    flame = c.poly([(0.5, 0.06), (0.64, 0.3), (0.78, 0.5), (0.76, 0.74), (0.6, 0.9), (0.4, 0.9), (0.24, 0.74),
                    (0.24, 0.5), (0.36, 0.34), (0.42, 0.5)], smooth=3)
    c.body(flame, "#E5533D")
    c.body(c.poly([(0.52, 0.4), (0.66, 0.62), (0.62, 0.84), (0.42, 0.84), (0.36, 0.66)], smooth=3), "#FFC107",
           width=0, gloss=0.3)


def joystick_base(c):
    """The joystick's pad: a disc lighter at its rim; the content tints it dark."""
    c.paint(c.circle(0.5, 0.5, 0.49), c.radial("#B8B8B8", "#FFFFFF", r=0.49))
    c.paint(minus(c.circle(0.5, 0.5, 0.49), c.circle(0.5, 0.5, 0.465)), "#FFFFFF")


def joystick_ring(c):
    c.paint(minus(c.circle(0.5, 0.5, 0.49), c.circle(0.5, 0.5, 0.43)), "#FFFFFF")
    for i in range(4):
        a = math.radians(i * 90)
        x, y = 0.5 + 0.36 * math.cos(a), 0.5 + 0.36 * math.sin(a)
        tip = (0.5 + 0.42 * math.cos(a), 0.5 + 0.42 * math.sin(a))
        side = (0.05 * math.cos(a + math.pi / 2), 0.05 * math.sin(a + math.pi / 2))
        c.paint(c.poly([tip, (x + side[0], y + side[1]), (x - side[0], y - side[1])]), with_alpha("#FFFFFF", 0.9))


def joystick_stick(c):
    c.soft(c.circle(0.5, 0.54, 0.44), with_alpha("#000000", 0.35), 0.03)
    c.paint(c.circle(0.5, 0.5, 0.44), c.radial("#FFFFFF", "#CFCFCF", cx=0.42, cy=0.38, r=0.6))
    c.paint(minus(c.circle(0.5, 0.5, 0.44), c.circle(0.5, 0.5, 0.41)), with_alpha("#9A9A9A", 0.7))


def shine(c):
    c.soft(c.circle(0.5, 0.5, 0.3), "#FFFFFF", 0.1)
    c.paint(c.circle(0.5, 0.5, 0.14), "#FFFFFF")


# ---------------------------------------------------------------------------------------
# Theme pictures: the biome menu's cards and the win illustration.

SCENES = {
    "meadow": dict(sky=("#8FD3FF", "#DDF3FF"), far="#8CCB5E", near="#5FAE3A", sun="#FFE45C"),
    "desert": dict(sky=("#FFB46B", "#FFE7B8"), far="#E8C27A", near="#D9A55B", sun="#FFF3B0"),
    "snow": dict(sky=("#9CC7EA", "#E8F4FF"), far="#DCEBF7", near="#FFFFFF", sun="#FFFFFF"),
    "volcano": dict(sky=("#3B1E2A", "#8A3B2A"), far="#5B2A2A", near="#3A2424", sun="#FF7043"),
}


def landscape(c, theme):
    s = SCENES[theme]
    card = c.rrect(0.02, 0.02, 0.98, 0.98, 0.12)
    c.paint(card, c.gradient(s["sky"][0], s["sky"][1]))
    inner = c.rrect(0.02, 0.02, 0.98, 0.98, 0.12)
    if theme == "volcano":
        c.paint(intersect(c.poly([(0.18, 0.72), (0.42, 0.22), (0.58, 0.22), (0.86, 0.72)]), inner), "#4A2C2C")
        c.paint(intersect(c.poly([(0.42, 0.22), (0.5, 0.3), (0.58, 0.22), (0.56, 0.4), (0.5, 0.34), (0.44, 0.44)]),
                          inner), "#FF7043")
        for x, y, r in ((0.46, 0.12, 0.06), (0.56, 0.06, 0.07), (0.38, 0.06, 0.05)):
            c.paint(intersect(c.circle(x, y, r), inner), with_alpha("#6D5A5A", 0.8))
    else:
        c.paint(intersect(c.circle(0.74, 0.26, 0.1), inner), s["sun"])
    if theme == "snow":
        c.paint(intersect(c.poly([(0.04, 0.68), (0.3, 0.26), (0.52, 0.68)]), inner), "#B0C8DE")
        c.paint(intersect(c.poly([(0.3, 0.68), (0.6, 0.2), (0.96, 0.68)]), inner), "#C5D8EA")
        c.paint(intersect(c.poly([(0.52, 0.3), (0.6, 0.2), (0.68, 0.3), (0.6, 0.34)]), inner), "#FFFFFF")
    hills = union(c.ellipse(0.2, 0.86, 0.5, 0.26), c.ellipse(0.86, 0.9, 0.5, 0.3))
    c.paint(intersect(hills, inner), s["far"])
    c.paint(intersect(c.ellipse(0.5, 1.06, 0.8, 0.3), inner), s["near"])
    if theme == "meadow":
        for x, y in ((0.2, 0.62), (0.78, 0.66)):
            c.flat(c.rect(x - 0.02, y, x + 0.02, y + 0.1), "#6D4C41", width=0.015)
            c.body(c.circle(x, y - 0.02, 0.08), "#3E8E2A", width=0.02, gloss=0.2)
    elif theme == "desert":
        c.paint(intersect(c.rrect(0.22, 0.56, 0.28, 0.82, 0.03), inner), "#4CAF50")
        c.paint(intersect(c.rrect(0.16, 0.62, 0.2, 0.72, 0.02), inner), "#4CAF50")
    elif theme == "snow":
        for x in (0.18, 0.8):
            c.paint(intersect(c.poly([(x, 0.56), (x + 0.07, 0.76), (x - 0.07, 0.76)]), inner), "#2E7D4F")
    else:
        c.line([(0.56, 0.4), (0.62, 0.6), (0.6, 0.8)], 0.025, "#FF9800")
    c.paint(minus(card, c.rrect(0.04, 0.04, 0.96, 0.96, 0.1)), "#FFFFFF")


def biome_unlocked(c, theme):
    landscape(c, theme)


def biome_locked(c, theme):
    landscape(c, theme)
    c.paint(c.rrect(0.02, 0.02, 0.98, 0.98, 0.12), with_alpha("#1B2440", 0.6))
    c.paint(c.arc(0.5, 0.42, 0.12, 180, 360, 0.05), "#CFD8DC")
    c.body(c.rrect(0.34, 0.42, 0.66, 0.68, 0.04), "#FFC107", outline=OUTLINE, gloss=0.3)
    c.paint(c.circle(0.5, 0.53, 0.03), OUTLINE)
    c.line([(0.5, 0.53), (0.5, 0.6)], 0.025, OUTLINE)


def win(c, theme):
    landscape(c, theme)
    for i in range(12):
        a = math.radians(i * 30)
        c.paint(c.poly([(0.5, 0.46), (0.5 + 0.6 * math.cos(a - 0.1), 0.46 + 0.6 * math.sin(a - 0.1)),
                        (0.5 + 0.6 * math.cos(a + 0.1), 0.46 + 0.6 * math.sin(a + 0.1))]), with_alpha("#FFFFFF", 0.18))
    c.body(c.poly([(0.34, 0.26), (0.66, 0.26), (0.62, 0.5), (0.56, 0.56), (0.44, 0.56), (0.38, 0.5)], smooth=1),
           "#FFC107", outline=OUTLINE)
    for a in (-1, 1):
        c.paint(c.arc(0.5 + a * 0.16, 0.36, 0.06, -90 if a > 0 else 90, 90 if a > 0 else 270, 0.03), OUTLINE)
    c.body(c.rect(0.46, 0.56, 0.54, 0.68), "#FFB300", outline=OUTLINE, width=0.02, gloss=0)
    c.body(c.rrect(0.36, 0.68, 0.64, 0.76, 0.02), "#8D5A2B", outline=OUTLINE, width=0.02, gloss=0)
    c.body(c.star(0.5, 0.38, 0.07, 0.032), "#FFF59D", width=0.0, gloss=0, shade=0)


# ---------------------------------------------------------------------------------------
# Seamless tiles: the grounds and the curtain's patterns.

def ground(c, theme):
    base = THEMES[theme]["ground"]
    rnd = random.Random(theme)
    c.wrap = True
    c.paint(c.rect(-1, -1, 2, 2), base)
    patches = {"meadow": ("#6FB13A", "#8ACD52"), "desert": ("#E2BC9E", "#F4D6BF"),
               "snow": ("#E4EEF7", "#FFFFFF"), "volcano": ("#332828", "#463838")}[theme]
    for _ in range(60):
        x, y, r = rnd.random(), rnd.random(), rnd.uniform(0.04, 0.1)
        c.soft(c.ellipse(x, y, r, r * rnd.uniform(0.5, 1.0)), with_alpha(rnd.choice(patches), 0.5), r * 0.5)
    if theme == "meadow":
        for _ in range(140):
            x, y = rnd.random(), rnd.random()
            lean = rnd.uniform(-0.012, 0.012)
            c.line([(x, y), (x + lean, y - rnd.uniform(0.02, 0.035))], 0.006, with_alpha(rnd.choice(("#5A9E30", "#9AD862")),
                                                                                        0.8))
        for _ in range(6):
            x, y = rnd.random(), rnd.random()
            for i in range(5):
                a = math.radians(i * 72)
                c.paint(c.circle(x + 0.008 * math.cos(a), y + 0.008 * math.sin(a), 0.006), "#FFFFFF")
            c.paint(c.circle(x, y, 0.005), "#FFC107")
    elif theme == "desert":
        # Wind ripples: a shaded ridge and its lit side, whole waves across the tile so they meet.
        for k in range(7):
            y0 = k / 7 + rnd.uniform(-0.03, 0.03)
            waves, phase, height = rnd.choice((1, 2)), rnd.uniform(0, 2 * math.pi), rnd.uniform(0.015, 0.03)
            pts = [(i / 32, y0 + height * math.sin(2 * math.pi * waves * i / 32 + phase)) for i in range(-2, 35)]
            c.line(pts, 0.008, with_alpha("#CDA98C", 0.55))
            c.line([(x, y + 0.01) for x, y in pts], 0.006, with_alpha("#FFF1E4", 0.45))
        for _ in range(10):
            c.flat(c.ellipse(rnd.random(), rnd.random(), 0.008, 0.006), "#B58E6E", width=0)
    elif theme == "snow":
        for _ in range(40):
            c.paint(c.circle(rnd.random(), rnd.random(), rnd.uniform(0.002, 0.004)), "#C9DDF0")
        for _ in range(8):
            x, y = rnd.random(), rnd.random()
            c.line([(x - 0.008, y), (x + 0.008, y)], 0.003, "#FFFFFF")
            c.line([(x, y - 0.008), (x, y + 0.008)], 0.003, "#FFFFFF")
    else:
        for _ in range(14):
            x, y = rnd.random(), rnd.random()
            pts = [(x, y)]
            for _ in range(3):
                x, y = x + rnd.uniform(-0.08, 0.08), y + rnd.uniform(-0.08, 0.08)
                pts.append((x, y))
            c.line(pts, 0.008, "#241B1B")
        for _ in range(4):
            x, y = rnd.random(), rnd.random()
            pts = [(x, y), (x + rnd.uniform(-0.06, 0.06), y + rnd.uniform(0.02, 0.06)),
                   (x + rnd.uniform(-0.06, 0.06), y + rnd.uniform(0.06, 0.1))]
            c.soft(c.stroke(pts, 0.02), with_alpha("#FF6D00", 0.4), 0.01)
            c.line(pts, 0.006, "#FF9800")


def curtain(c, theme):
    """White shapes on transparency, scattered, for the curtain's foreground colour to tint."""
    rnd = random.Random("curtain-" + theme)
    c.wrap = True
    white = with_alpha("#FFFFFF", 0.85)
    for k in range(10):
        x, y = (k % 5) / 5 + rnd.uniform(0, 0.08), (k // 5) / 2 + (0.25 if k % 2 else 0) + rnd.uniform(0, 0.08)
        s = rnd.uniform(0.05, 0.08)
        if theme == "meadow":
            c.paint(c.rotated_ellipse(x, y, s, s * 0.45, rnd.uniform(0, 180)), white)
        elif theme == "desert":
            c.paint(c.star(x, y, s, s * 0.45, points=8), white)
        elif theme == "snow":
            snowflake(c, x, y, s, 0.012, white)
        else:
            c.paint(c.poly([(x, y - s), (x + s * 0.6, y + s * 0.3), (x, y + s * 0.6), (x - s * 0.6, y + s * 0.3)],
                           smooth=2), white)


# ---------------------------------------------------------------------------------------
# The table: every name the content uses, with its picture.

def using(recipe, *args):
    """The recipe drawing with these arguments after the canvas."""
    return lambda canvas: recipe(canvas, *args)


def table():
    rows = []

    def add(name, draw, size=128, kind="icon", **extra):
        rows.append(Art(name, size, draw, kind, **extra))

    for theme, colours in THEMES.items():
        for kind, recipe in (("berry", berry), ("mouse", mouse), ("apple", apple), ("melon", melon),
                             ("sheep", sheep), ("piece", piece)):
            add(f"{theme}_{kind}", using(recipe, colours))
    add("coin", coin)
    add("objective_bg", using(panel, 0.26), kind="sliced", border=(40, 40, 40, 40))
    # Behind an objective done, or one the snake is too small for yet.
    add("objective_bg_dim", using(panel, 0.26, "#8E959E"), kind="sliced", border=(40, 40, 40, 40))

    for name, recipe in (("apple", using(apple, THEMES["meadow"])), ("berry", strawberry), ("cherry", cherry),
                         ("chili", chili), ("date", date), ("dragonfruit", dragonfruit), ("fig", fig),
                         ("melon", watermelon_slice), ("orange", orange), ("pear", pear), ("plum", plum),
                         ("pomegranate", pomegranate)):
        add(f"fruit_{name}", recipe)

    for theme in THEMES:
        add(f"{theme}_curtain_tile", using(curtain, theme), size=256, kind="pattern")
        add(f"{theme}_ground", using(ground, theme), size=256, kind="tile")
        add(f"{theme}_biome_unlocked", using(biome_unlocked, theme), size=256)
        add(f"{theme}_biome_locked", using(biome_locked, theme), size=256)
        add(f"{theme}_win", using(win, theme), size=256)

    for name, recipe in (("meadow_deco_bush", bush), ("meadow_deco_flower", flower), ("meadow_deco_stump", stump),
                         ("desert_deco_cactus", cactus), ("desert_deco_rock", rock), ("desert_deco_skull", skull),
                         ("snow_deco_ice", ice), ("snow_deco_pine", pine), ("snow_deco_snowman", snowman),
                         ("volcano_deco_ember", ember), ("volcano_deco_lavarock", lavarock),
                         ("volcano_deco_obsidian", obsidian),
                         ("fixture_bench", bench), ("fixture_fence", fence), ("fixture_gate", gate),
                         ("fixture_lamp", lamp), ("fixture_sign", sign)):
        add(name, recipe)

    for name, recipe in (("Magnet", booster_magnet), ("Compass", booster_compass), ("FreezeTime", booster_freeze),
                         ("Speed", booster_speed), ("Rewind", booster_rewind), ("RemoveWagon", booster_remove_wagon),
                         ("Invincibility", booster_invincibility), ("Coins25", booster_coins),
                         ("Hourglass", booster_hourglass), ("Bridge", booster_bridge),
                         ("Bridge2", using(booster_bridge, "2")), ("Bridge3", using(booster_bridge, "3")),
                         ("Door", booster_door), ("Door2", using(booster_door, "2")),
                         ("Door3", using(booster_door, "3")), ("LevelUp", booster_level_up)):
        add(f"Sprites/Boosters/{name}", recipe)

    add("ui_panel", panel, kind="sliced", border=(40, 40, 40, 40))
    add("ui_button", button, kind="sliced", border=(44, 44, 44, 44))
    add("ui_bar", bar, size=32, kind="sliced", border=(8, 8, 8, 8))
    add("ui_disc", disc, kind="tint")
    add("ui_heart", heart)
    add("ui_sound_on", using(speaker, True), kind="tint")
    add("ui_sound_off", using(speaker, False), kind="tint")
    add("ui_boosters", gift)
    add("ui_upgrade_level", upgrade_level)
    add("ui_upgrade_speed", upgrade_speed)
    add("ui_upgrade_power", upgrade_power)
    add("joystick_base", joystick_base, size=256, kind="tint")
    add("joystick_ring", joystick_ring, size=256, kind="tint")
    add("joystick_stick", joystick_stick, kind="tint")
    add("joystick_shine", shine, size=64, kind="tint")
    add("indicator_arrow", indicator_arrow, size=64, kind="tint")
    add("icon_snake_no", icon_snake_no)
    add("icon_flee", icon_flee)
    for lobes in (5, 6, 7):
        add(f"splash_{lobes}", using(splash, lobes), kind="tint")
    return rows


TABLE = table()
