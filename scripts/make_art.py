#!/usr/bin/python3
"""Draws every sprite and texture the content names (the table in scripts/art/recipes.py)
and writes them as PNG files where the window looks them up: a name with a folder as
assets/<name>.png, a bare name as assets/Sprites/<name>.png. The same table gives the
same files on every run.

  /usr/bin/python3 scripts/make_art.py                 # (re)draw everything
  /usr/bin/python3 scripts/make_art.py --only 'meadow_*' --only coin
  /usr/bin/python3 scripts/make_art.py --check         # the committed files are what the table draws
  /usr/bin/python3 scripts/make_art.py --list          # name, size, kind and file of each picture
  /usr/bin/python3 scripts/make_art.py --sheet /tmp/art.png   # every picture on one sheet, to look at

Needs Pillow (Debian's python3-pil, for /usr/bin/python3).
"""
import argparse
import fnmatch
import io
import multiprocessing
import os
import sys

from PIL import Image, ImageChops, ImageDraw, ImageStat

sys.dont_write_bytecode = True  # no caches left in the source tree
from art.kit import Canvas  # noqa: E402
from art.recipes import TABLE  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")


def file_of(name, assets=ASSETS):
    return os.path.join(assets, (name if "/" in name else "Sprites/" + name) + ".png")


def draw(art):
    canvas = Canvas(art.size, art.height or None)
    art.draw(canvas)
    image = canvas.finish()
    return image.convert("RGB") if art.kind == "tile" else image


def premultiplied(image):
    return image.convert("RGBA").convert("RGBa")


def reads_the_same(a, b):
    """Whether a palette version shows what the full-colour one does."""
    diff = ImageChops.difference(premultiplied(a), premultiplied(b))
    stat = ImageStat.Stat(diff)
    return max(stat.mean) <= 1.5 and max(high for _, high in diff.getextrema()) <= 48


def encode(image):
    """PNG bytes: a 256-colour palette where it reads the same, else full colour."""
    if image.mode == "RGB":
        palette = image.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    else:
        palette = image.quantize(colors=256, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
    chosen = palette if reads_the_same(image, palette.convert(image.mode)) else image
    out = io.BytesIO()
    if chosen.mode == "P":
        chosen.save(out, "PNG", optimize=True, bits=8)  # the game's reader takes 8-bit palettes
    else:
        chosen.save(out, "PNG", optimize=True)
    return out.getvalue()


BY_NAME = {art.name: art for art in TABLE}


def made(name):
    """A picture drawn and encoded, in a worker process (recipes travel by name)."""
    return encode(draw(BY_NAME[name]))


def make_all(rows):
    """The encoded pictures of rows, in their order, drawn side by side."""
    with multiprocessing.Pool(min(6, os.cpu_count() or 1)) as pool:
        return pool.map(made, [art.name for art in rows], chunksize=1)


def selected(patterns):
    if not patterns:
        return list(TABLE)
    rows = [a for a in TABLE if any(fnmatch.fnmatchcase(a.name, p) for p in patterns)]
    if not rows:
        sys.exit("make_art: nothing in the table matches " + ", ".join(patterns))
    return rows


def write(rows, assets):
    total = 0
    for art, data in zip(rows, make_all(rows)):
        path = file_of(art.name, assets)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        total += len(data)
    print(f"make_art: {len(rows)} pictures, {total // 1024} KiB, under {assets}")


def check(rows, assets):
    """Draws each picture again and compares it with its file, pixel by pixel."""
    bad = []
    for art, data in zip(rows, make_all(rows)):
        path = file_of(art.name, assets)
        if not os.path.exists(path):
            bad.append(f"{art.name}: no file {os.path.relpath(path, ROOT)}")
            continue
        drawn = Image.open(io.BytesIO(data)).convert("RGBA")
        held = Image.open(path).convert("RGBA")
        if drawn.size != held.size or ImageChops.difference(drawn, held).getbbox():
            bad.append(f"{art.name}: {os.path.relpath(path, ROOT)} is not what the table draws")
    named = {os.path.normpath(file_of(a.name, assets)) for a in TABLE}
    for folder, _, files in os.walk(os.path.join(assets, "Sprites")):
        for f in files:
            path = os.path.normpath(os.path.join(folder, f))
            if f.endswith(".png") and path not in named:
                bad.append(f"{os.path.relpath(path, ROOT)}: no row of the table makes it")
    for line in bad:
        print("make_art:", line)
    print(f"make_art: {len(rows) - len([b for b in bad if 'table draws' in b or 'no file' in b])} of {len(rows)} "
          "pictures as the table draws them")
    return 1 if bad else 0


def sheet(rows, path):
    """Every picture on a grey and a light background, with its name."""
    cell = 150
    columns = 8
    lines = (len(rows) + columns - 1) // columns
    out = Image.new("RGBA", (columns * cell, lines * cell), (70, 80, 100, 255))
    pen = ImageDraw.Draw(out)
    for i, (art, data) in enumerate(zip(rows, make_all(rows))):
        x, y = (i % columns) * cell, (i // columns) * cell
        if (i // columns + i % columns) % 2:
            pen.rectangle([x, y, x + cell, y + cell], fill=(200, 205, 215, 255))
        image = Image.open(io.BytesIO(data)).convert("RGBA")
        image.thumbnail((cell - 24, cell - 24))
        out.alpha_composite(image, (x + (cell - image.width) // 2, y + 4))
        pen.text((x + 3, y + cell - 14), art.name.split("/")[-1][:24], fill=(0, 0, 0, 255))
    out.save(path)
    print(f"make_art: sheet of {len(rows)} pictures in {path}")


def main():
    parser = argparse.ArgumentParser(description="Draws the sprites and textures the content names.")
    parser.add_argument("--only", action="append", default=[], metavar="GLOB", help="names to draw (repeatable)")
    parser.add_argument("--assets", default=ASSETS, help="assets folder to write to or check (default: the project's)")
    parser.add_argument("--check", action="store_true", help="compare the files with what the table draws")
    parser.add_argument("--list", action="store_true", help="print the table")
    parser.add_argument("--sheet", metavar="PNG", help="draw every picture on one sheet")
    args = parser.parse_args()
    rows = selected(args.only)
    if args.list:
        for art in rows:
            border = f" border {list(art.border)}" if art.border else ""
            print(f"{art.name}\t{art.size}px\t{art.kind}{border}\t{os.path.relpath(file_of(art.name, args.assets), ROOT)}")
        return 0
    if args.sheet:
        sheet(rows, args.sheet)
        return 0
    if args.check:
        return check(rows, args.assets)
    write(rows, args.assets)
    return 0


if __name__ == "__main__":
    sys.exit(main())
