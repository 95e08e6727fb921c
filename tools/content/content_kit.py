"""Shared pieces of the picture generators: output folders, the one soft palette, fonts,
anti-aliased shapes, emoji rendering and deterministic PNG saving."""
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

ROOT = Path(__file__).resolve().parents[2]
RESOURCES = ROOT / "content" / "Resources"
IMAGES = RESOURCES / "Imagens"
MOVIES = ROOT / "content" / "Movies"

FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_EMOJI = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
# Noto Color Emoji is a bitmap font: 109 is the one size it draws at (136x128 px glyphs).
EMOJI_SIZE = 109

# Reference screen of the layouts; every touch target is at least 96 px on it.
REFERENCE = (2208, 1242)

# One soft palette for everything drawn by code.
INK = (61, 74, 92)          # outlines and text on light ground
CREAM = (255, 248, 231)
WHITE = (255, 255, 255)
GREEN = (142, 202, 110)
GREEN_DARK = (88, 150, 76)
SKY = (168, 216, 240)
SKY_DARK = (90, 160, 205)
SUN = (255, 214, 102)
SUN_DARK = (232, 170, 50)
ORANGE = (255, 176, 104)
CORAL = (244, 146, 146)
CORAL_DARK = (214, 98, 106)
LAVENDER = (190, 172, 226)
LAVENDER_DARK = (140, 118, 190)
MINT = (150, 222, 200)
PINK = (248, 186, 214)
GREY = (206, 210, 218)
GREY_DARK = (150, 156, 168)

# Button colours of the ten lessons, in lesson order.
LESSON_COLOURS = [ORANGE, GREEN, LAVENDER, CORAL, SUN, MINT, SKY, GREY_DARK, SKY_DARK, PINK]


def darker(colour, factor=0.78):
    return tuple(int(c * factor) for c in colour[:3])


def lighter(colour, amount=0.45):
    return tuple(int(c + (255 - c) * amount) for c in colour[:3])


def font(size):
    return ImageFont.truetype(FONT_BOLD, size)


class Supersampled:
    """Draws at SCALE times the size and shrinks at the end: Pillow's shapes have no anti-aliasing."""

    SCALE = 4

    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.image = Image.new("RGBA", (width * self.SCALE, height * self.SCALE), background)
        self.draw = ImageDraw.Draw(self.image)

    def s(self, value):
        return int(round(value * self.SCALE))

    def box(self, x0, y0, x1, y1):
        return [self.s(x0), self.s(y0), self.s(x1), self.s(y1)]

    def rounded(self, x0, y0, x1, y1, radius, fill, outline=None, width=0):
        self.draw.rounded_rectangle(self.box(x0, y0, x1, y1), radius=self.s(radius), fill=fill,
                                    outline=outline, width=self.s(width))

    def ellipse(self, x0, y0, x1, y1, fill, outline=None, width=0):
        self.draw.ellipse(self.box(x0, y0, x1, y1), fill=fill, outline=outline, width=self.s(width))

    def circle(self, cx, cy, r, fill, outline=None, width=0):
        self.ellipse(cx - r, cy - r, cx + r, cy + r, fill, outline, width)

    def polygon(self, points, fill, outline=None, width=0):
        pts = [(self.s(x), self.s(y)) for x, y in points]
        self.draw.polygon(pts, fill=fill)
        if outline and width:
            self.draw.line(pts + [pts[0]], fill=outline, width=self.s(width), joint="curve")
            for x, y in pts:
                r = self.s(width) / 2
                self.draw.ellipse([x - r, y - r, x + r, y + r], fill=outline)

    def line(self, points, fill, width):
        pts = [(self.s(x), self.s(y)) for x, y in points]
        self.draw.line(pts, fill=fill, width=self.s(width), joint="curve")
        r = self.s(width) / 2
        for x, y in (pts[0], pts[-1]):
            self.draw.ellipse([x - r, y - r, x + r, y + r], fill=fill)

    def text(self, cx, cy, text, size, fill, stroke=0, stroke_fill=None):
        f = font(self.s(size))
        self.draw.text((self.s(cx), self.s(cy)), text, font=f, fill=fill, anchor="mm",
                       stroke_width=self.s(stroke), stroke_fill=stroke_fill)

    def text_at(self, x, y, text, size, fill, stroke=0, stroke_fill=None, anchor="ls"):
        f = font(self.s(size))
        self.draw.text((self.s(x), self.s(y)), text, font=f, fill=fill, anchor=anchor,
                       stroke_width=self.s(stroke), stroke_fill=stroke_fill)

    def paste(self, picture, cx, cy):
        """Pastes a finished (final-size) picture centred at (cx, cy)."""
        big = picture.resize((picture.width * self.SCALE, picture.height * self.SCALE), Image.LANCZOS)
        self.image.alpha_composite(big, (self.s(cx) - big.width // 2, self.s(cy) - big.height // 2))

    def result(self):
        return self.image.resize((self.width, self.height), Image.LANCZOS)


def emoji(char, size):
    """The emoji drawn by Noto Color Emoji, trimmed and scaled to fit a size x size square."""
    f = ImageFont.truetype(FONT_EMOJI, EMOJI_SIZE)
    glyph = Image.new("RGBA", (200, 200), (0, 0, 0, 0))
    ImageDraw.Draw(glyph).text((100, 100), char, font=f, embedded_color=True, anchor="mm")
    bbox = glyph.getbbox()
    if bbox is None:
        raise SystemExit(f"emoji {char!r} ({' '.join(f'U+{ord(c):04X}' for c in char)}) draws nothing")
    glyph = glyph.crop(bbox)
    k = size / max(glyph.size)
    scaled = glyph.resize((max(1, round(glyph.width * k)), max(1, round(glyph.height * k))), Image.LANCZOS)
    if k > 1.2:
        # Upscaled bitmaps go soft; a light unsharp mask brings the edges back.
        scaled = sharpen(scaled)
    return scaled


def sharpen(picture):
    rgb = picture.convert("RGB").filter(ImageFilter.UnsharpMask(radius=2, percent=60, threshold=2))
    rgb.putalpha(picture.getchannel("A"))
    return rgb


def centred(picture, width, height):
    canvas = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    canvas.alpha_composite(picture, ((width - picture.width) // 2, (height - picture.height) // 2))
    return canvas


def sticker(picture, border=8, shadow=6):
    """White sticker rim and a soft drop shadow, so a picture reads on any background."""
    pad = border + shadow * 2
    base = centred(picture, picture.width + 2 * pad, picture.height + 2 * pad)
    alpha = base.getchannel("A").point(lambda a: 255 if a > 40 else 0)
    rim = alpha.filter(ImageFilter.MaxFilter(2 * border + 1)).filter(ImageFilter.GaussianBlur(1.2))
    shade = rim.filter(ImageFilter.GaussianBlur(shadow)).point(lambda a: a * 45 // 255)
    out = Image.new("RGBA", base.size, (0, 0, 0, 0))
    out.alpha_composite(Image.merge("RGBA", [Image.new("L", base.size, v) for v in INK] + [shade]),
                        (0, shadow // 2 + 2))
    out.alpha_composite(Image.merge("RGBA", [Image.new("L", base.size, 255)] * 3 + [rim]))
    out.alpha_composite(base)
    return out


def struck_out(picture):
    """A coral bar with a white rim across the picture: the "off" state of a toggle."""
    w, h = picture.size
    c = Supersampled(w, h)
    c.image.alpha_composite(picture.resize(c.image.size, Image.LANCZOS))
    c.line([(w * 0.22, h * 0.22), (w * 0.78, h * 0.78)], WHITE + (255,), w * 0.13)
    c.line([(w * 0.22, h * 0.22), (w * 0.78, h * 0.78)], CORAL_DARK + (255,), w * 0.075)
    return c.result()


def save_png(picture, relative, palette=True):
    """Saves under content/Resources/Imagens; 'relative' has no extension, as the app names it.

    Flat drawn art loses nothing visible as a 256-colour palette PNG (with alpha) and is a quarter
    of the size; pictures with long gradients pass palette=False."""
    path = IMAGES / f"{relative}.png"
    path.parent.mkdir(parents=True, exist_ok=True)
    if palette:
        picture = picture.convert("RGBA").quantize(256, method=Image.FASTOCTREE, dither=Image.NONE)
    picture.save(path, optimize=True)
    return path


def vertical_gradient(width, height, top, bottom):
    column = Image.new("RGB", (1, height))
    for y in range(height):
        t = y / max(1, height - 1)
        column.putpixel((0, y), tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)))
    return column.resize((width, height), Image.NEAREST).convert("RGBA")


def alpha_only(picture, colour):
    """A flat-coloured silhouette of the picture."""
    return Image.merge("RGBA", [Image.new("L", picture.size, v) for v in colour] + [picture.getchannel("A")])


def multiply_alpha(picture, factor):
    out = picture.copy()
    out.putalpha(ImageChops.multiply(picture.getchannel("A"), Image.new("L", picture.size, int(255 * factor))))
    return out
