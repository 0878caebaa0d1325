"""The drawing kit of the art generator: flat shapes with an outline, a soft light from the
top left and a gloss, drawn four times larger than the picture and scaled down so edges
come out smooth. Coordinates are fractions of the picture (0..1, y down), so a recipe
reads the same at any size. Everything is deterministic: recipes that scatter things
take them from random.Random objects seeded by name.
"""
import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

SUPERSAMPLE = 4


def rgb(hex_colour):
    """'#RRGGBB' or '#RRGGBBAA' to a tuple."""
    h = hex_colour.lstrip("#")
    values = tuple(int(h[i:i + 2], 16) for i in range(0, len(h), 2))
    return values if len(values) == 4 else values + (255,)


def mix(a, b, t):
    a, b = rgb(a) if isinstance(a, str) else a, rgb(b) if isinstance(b, str) else b
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


def lighter(c, t=0.3):
    return mix(c, (255, 255, 255, rgb(c)[3] if isinstance(c, str) else c[3]), t)


def darker(c, t=0.3):
    return mix(c, (0, 0, 0, rgb(c)[3] if isinstance(c, str) else c[3]), t)


def with_alpha(c, alpha):
    c = rgb(c) if isinstance(c, str) else c
    return c[:3] + (int(round(alpha * 255)),)


class Canvas:
    """A picture being drawn; masks are "L" images of its supersampled size."""

    def __init__(self, size, height=None, background=None):
        self.size = (size, height or size)
        self.w, self.h = size * SUPERSAMPLE, (height or size) * SUPERSAMPLE
        fill = (0, 0, 0, 0) if background is None else rgb(background) if isinstance(background, str) else background
        self.image = Image.new("RGBA", (self.w, self.h), fill)
        self.wrap = False  # seamless tiles: every shape also drawn shifted by a whole tile

    # -- coordinates
    def x(self, v):
        return v * self.w

    def y(self, v):
        return v * self.h

    def d(self, v):
        """A length as a fraction of the width."""
        return v * self.w

    # -- masks
    def empty(self):
        return Image.new("L", (self.w, self.h), 0)

    def _shapes(self, paint):
        mask = self.empty()
        draw = ImageDraw.Draw(mask)
        shifts = [(0, 0)]
        if self.wrap:
            shifts = [(dx, dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
        for dx, dy in shifts:
            paint(draw, dx * self.w, dy * self.h)
        return mask

    def ellipse(self, cx, cy, rx, ry=None):
        ry = rx if ry is None else ry
        return self._shapes(lambda d, ox, oy: d.ellipse(
            [self.x(cx - rx) + ox, self.y(cy - ry) + oy, self.x(cx + rx) + ox, self.y(cy + ry) + oy], fill=255))

    def circle(self, cx, cy, r):
        """A circle of radius r (a fraction of the width) whatever the picture's aspect."""
        return self._shapes(lambda d, ox, oy: d.ellipse(
            [self.x(cx) - self.d(r) + ox, self.y(cy) - self.d(r) + oy, self.x(cx) + self.d(r) + ox,
             self.y(cy) + self.d(r) + oy], fill=255))

    def rotated_ellipse(self, cx, cy, rx, ry, degrees):
        points = []
        a = math.radians(degrees)
        for i in range(72):
            t = 2 * math.pi * i / 72
            x, y = rx * math.cos(t), ry * math.sin(t)
            points.append((cx + x * math.cos(a) - y * math.sin(a), cy + x * math.sin(a) + y * math.cos(a)))
        return self.poly(points)

    def poly(self, points, smooth=0):
        """A polygon; smooth rounds its corners by that many passes of corner cutting."""
        for _ in range(smooth):
            points = chaikin(points)
        return self._shapes(lambda d, ox, oy: d.polygon([(self.x(p[0]) + ox, self.y(p[1]) + oy) for p in points],
                                                          fill=255))

    def rrect(self, x0, y0, x1, y1, r):
        return self._shapes(lambda d, ox, oy: d.rounded_rectangle(
            [self.x(x0) + ox, self.y(y0) + oy, self.x(x1) + ox, self.y(y1) + oy], radius=self.d(r), fill=255))

    def rect(self, x0, y0, x1, y1):
        return self._shapes(lambda d, ox, oy: d.rectangle(
            [self.x(x0) + ox, self.y(y0) + oy, self.x(x1) + ox, self.y(y1) + oy], fill=255))

    def stroke(self, points, width, closed=False):
        """A line through points with round joints and ends, width a fraction of the width."""
        pts = list(points) + ([points[0]] if closed else [])
        r = self.d(width) / 2

        def paint(d, ox, oy):
            xy = [(self.x(p[0]) + ox, self.y(p[1]) + oy) for p in pts]
            d.line(xy, fill=255, width=max(1, int(round(2 * r))), joint="curve")
            for px, py in ([] if closed else [xy[0], xy[-1]]):
                d.ellipse([px - r, py - r, px + r, py + r], fill=255)

        return self._shapes(paint)

    def arc(self, cx, cy, r, start, end, width):
        """Part of a ring: degrees clockwise from +x (y down), width a fraction of the width."""
        steps = max(8, int(abs(end - start) / 5))
        pts = [(cx + r * math.cos(math.radians(start + (end - start) * i / steps)),
                cy + r * math.sin(math.radians(start + (end - start) * i / steps)) * self.w / self.h)
               for i in range(steps + 1)]
        return self.stroke(pts, width)

    def star(self, cx, cy, outer, inner, points=5, rotation=-90):
        pts = []
        for i in range(points * 2):
            r = outer if i % 2 == 0 else inner
            a = math.radians(rotation + 180 * i / points)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a) * self.w / self.h))
        return self.poly(pts)

    # -- painting
    def paint(self, mask, colour):
        """Colour (a tuple or hex, or an RGBA image) laid over the picture through mask."""
        if isinstance(colour, Image.Image):
            layer = colour
        else:
            layer = Image.new("RGBA", (self.w, self.h), rgb(colour) if isinstance(colour, str) else colour)
        alpha = ImageChops.multiply(layer.getchannel("A"), mask)
        layer = layer.copy()
        layer.putalpha(alpha)
        self.image = Image.alpha_composite(self.image, layer)

    def gradient(self, top, bottom, angle=0, box=None):
        """An RGBA image from top to bottom colour, turned by angle degrees (light from the
        upper left at about -30); box limits the ramp to a part of the picture."""
        top = rgb(top) if isinstance(top, str) else top
        bottom = rgb(bottom) if isinstance(bottom, str) else bottom
        ramp = Image.linear_gradient("L").rotate(angle, resample=Image.BICUBIC, expand=False)
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        ramp = ramp.resize((max(1, int(x1 - x0)), max(1, int(y1 - y0))), Image.BILINEAR)
        full = Image.new("L", (self.w, self.h), 0)
        full.paste(ramp, (int(x0), int(y0)))
        if y0 > 0:
            full.paste(0, (0, 0, self.w, int(y0)))
        if y1 < self.h:
            full.paste(255, (0, int(y1), self.w, self.h))
        return Image.composite(Image.new("RGBA", (self.w, self.h), bottom), Image.new("RGBA", (self.w, self.h), top),
                               full)

    def radial(self, inner, outer, cx=0.5, cy=0.5, r=0.5):
        """An RGBA image from inner colour at (cx, cy) to outer colour at radius r (a
        fraction of the width) and beyond."""
        inner = rgb(inner) if isinstance(inner, str) else inner
        outer = rgb(outer) if isinstance(outer, str) else outer
        # 256 x 256, from 0 at the centre to 255 at its edge's middle.
        side = max(2, int(round(2 * self.d(r))))
        ramp = Image.radial_gradient("L").resize((side, side), Image.BILINEAR)
        full = Image.new("L", (self.w, self.h), 255)
        full.paste(ramp, (int(round(self.x(cx) - side / 2)), int(round(self.y(cy) - side / 2))))
        return Image.composite(Image.new("RGBA", (self.w, self.h), outer), Image.new("RGBA", (self.w, self.h), inner),
                               full)

    def body(self, mask, colour, outline=None, width=0.035, shade=0.28, gloss=0.45, light=0.22):
        """A shape with an outline (darker than its colour unless given), a fill lit from
        the upper left, a shadowed lower right rim and a gloss."""
        colour = rgb(colour) if isinstance(colour, str) else colour
        line = darker(colour, 0.55) if outline is None else (rgb(outline) if isinstance(outline, str) else outline)
        if width > 0:
            self.paint(dilate(mask, self.d(width), self.wrap), line)
        box = mask.getbbox()
        if not box:
            return
        if light > 0:
            self.paint(mask, self.gradient(lighter(colour, light), darker(colour, light * 0.6), angle=0, box=box))
        else:
            self.paint(mask, colour)
        bw, bh = box[2] - box[0], box[3] - box[1]
        if shade > 0:
            shift = shifted(mask, -0.12 * bw, -0.12 * bh)
            rim = blur(ImageChops.subtract(mask, shift), max(1, 0.04 * bw), self.wrap)
            self.paint(ImageChops.multiply(rim, mask), with_alpha(darker(colour, 0.35), shade))
        if gloss > 0:
            g = self._shapes(lambda d, ox, oy: d.ellipse([box[0] + 0.18 * bw, box[1] + 0.1 * bh, box[0] + 0.48 * bw,
                                                          box[1] + 0.32 * bh], fill=255))
            g = g.rotate(25, center=(box[0] + 0.33 * bw, box[1] + 0.21 * bh), resample=Image.BICUBIC)
            g = blur(g, max(1, 0.03 * bw))
            self.paint(ImageChops.multiply(g, erode(mask, 0.04 * bw, self.wrap)), with_alpha("#FFFFFF", gloss))

    def flat(self, mask, colour, outline=None, width=0.035):
        """A shape in one colour with an outline."""
        self.body(mask, colour, outline, width, shade=0, gloss=0, light=0)

    def line(self, points, width, colour, closed=False):
        self.paint(self.stroke(points, width, closed), colour)

    def soft(self, mask, colour, radius):
        """A blurred shape: glows and shadows."""
        self.paint(blur(mask, self.d(radius), self.wrap), colour)

    def shadow(self, cx, cy, rx, ry, alpha=0.25):
        self.soft(self.ellipse(cx, cy, rx, ry), with_alpha("#000000", alpha), 0.02)

    def finish(self):
        """The picture at its size, with the colour of its edges carried into the transparent
        pixels around them so filtering never fringes an edge with black. A seamless tile is
        scaled as part of its repeats, so its edges meet."""
        if not self.wrap:
            return bleed(self.image.resize(self.size, Image.LANCZOS))
        m = 4 * SUPERSAMPLE
        padded = Image.new("RGBA", (self.w + 2 * m, self.h + 2 * m))
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                padded.paste(self.image, (m + dx * self.w, m + dy * self.h))
        small = padded.resize((self.size[0] + 8, self.size[1] + 8), Image.LANCZOS)
        return small.crop((4, 4, 4 + self.size[0], 4 + self.size[1]))


def chaikin(points):
    out = []
    n = len(points)
    for i in range(n):
        a, b = points[i], points[(i + 1) % n]
        out.append((0.75 * a[0] + 0.25 * b[0], 0.75 * a[1] + 0.25 * b[1]))
        out.append((0.25 * a[0] + 0.75 * b[0], 0.25 * a[1] + 0.75 * b[1]))
    return out


def blur(image, radius, wrap=False):
    """A Gaussian blur; wrap blurs across the edges as a seamless tile needs."""
    if radius <= 0:
        return image
    if not wrap:
        return image.filter(ImageFilter.GaussianBlur(radius))
    m = int(3 * radius) + 2
    w, h = image.size
    m = min(m, w, h)
    padded = Image.new(image.mode, (w + 2 * m, h + 2 * m))
    for dx in (-1, 0, 1):
        for dy in (-1, 0, 1):
            padded.paste(image, (m + dx * w, m + dy * h))
    return padded.filter(ImageFilter.GaussianBlur(radius)).crop((m, m, m + w, m + h))


def dilate(mask, radius, wrap=False):
    """The mask grown by radius pixels, round at its corners."""
    if radius <= 0:
        return mask
    return blur(mask, radius / 2, wrap).point(lambda v: 255 if v > 6 else v * 40)


def erode(mask, radius, wrap=False):
    inverse = ImageChops.invert(mask)
    return ImageChops.invert(dilate(inverse, radius, wrap))


def shifted(mask, dx, dy):
    out = Image.new("L", mask.size, 0)
    out.paste(mask, (int(round(dx)), int(round(dy))))
    return out


def union(*masks):
    out = masks[0]
    for m in masks[1:]:
        out = ImageChops.lighter(out, m)
    return out


def minus(a, b):
    return ImageChops.subtract(a, b)


def intersect(a, b):
    return ImageChops.multiply(a, b)


def bleed(image):
    """Fully transparent pixels take the colour of the nearest drawn ones."""
    alpha = image.getchannel("A")
    if alpha.getextrema()[0] == 255:
        return image
    filled = Image.new("RGBA", image.size, (0, 0, 0, 0))
    for radius in (32, 16, 8, 4, 2, 1):
        spread = image.convert("RGBa").filter(ImageFilter.GaussianBlur(radius)).convert("RGBA")
        spread_alpha = spread.getchannel("A").point(lambda v: 255 if v > 0 else 0)
        spread.putalpha(255)
        filled.paste(spread, (0, 0), spread_alpha)
    out = filled
    out.putalpha(0)
    visible = alpha.point(lambda v: 255 if v > 0 else 0)
    out.paste(image, (0, 0), visible)
    out.putalpha(alpha)
    return out
