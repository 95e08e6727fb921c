"""The meadow scenery and the course-book title, shared by the splash background, the logo and the
movie frames, so the opening movie and the still pictures look like one book."""
import math
import random

from content_kit import (CORAL, GREEN, GREEN_DARK, INK, LAVENDER, MINT, ORANGE, SKY, SKY_DARK, SUN, WHITE,
                         Supersampled, darker, emoji, font, lighter, vertical_gradient)
from PIL import Image, ImageDraw

TITLE = "Meadow Steps"
SUBTITLE = "Reader"
STONE_COLOURS = [CORAL, SUN, MINT, LAVENDER, SKY, ORANGE]
LETTER_COLOURS = [CORAL, ORANGE, SUN, GREEN, SKY_DARK, LAVENDER]


def clouds(c, rng, count, x_from=0.0, x_to=1.0, alpha=200):
    w, h = c.width, c.height
    span = (x_to - x_from) * w
    for k in range(count):
        x = x_from * w + (k + 0.5) * span / count + rng.uniform(-0.04, 0.04) * w
        y = rng.uniform(0.07, 0.22) * h
        s = rng.uniform(0.05, 0.08) * h
        for dx, dy, r in ((-1.3, 0.3, 0.9), (0, 0, 1.25), (1.3, 0.3, 0.9), (0.6, 0.45, 0.9), (-0.6, 0.45, 0.9)):
            c.circle(x + dx * s, y + dy * s, r * s, WHITE + (alpha,))


def sun(c, cx, cy, r):
    for k in range(12):
        a = k * math.pi / 6
        c.line([(cx + 1.3 * r * math.cos(a), cy + 1.3 * r * math.sin(a)),
                (cx + 1.85 * r * math.cos(a), cy + 1.85 * r * math.sin(a))], SUN + (220,), 0.22 * r)
    c.circle(cx, cy, r, SUN + (255,))
    c.circle(cx - 0.25 * r, cy - 0.25 * r, 0.45 * r, lighter(SUN, 0.5) + (255,))


def stone(c, x, y, r, colour):
    """A flat oval stepping stone with a darker side and a light top."""
    c.ellipse(x - r * 1.45, y - r * 0.55 + r * 0.22, x + r * 1.45, y + r * 0.55 + r * 0.22, darker(colour, 0.7) + (255,))
    c.ellipse(x - r * 1.45, y - r * 0.55, x + r * 1.45, y + r * 0.55, colour + (255,))
    c.ellipse(x - r * 0.95, y - r * 0.38, x + r * 0.15, y - r * 0.08, lighter(colour, 0.45) + (255,))


def stone_path(width, height, count):
    """Stones that climb like steps from the lower left to the middle right."""
    path = []
    for k in range(count):
        t = k / max(1, count - 1)
        path.append((width * (0.16 + 0.68 * t), height * (0.92 - 0.12 * t), height * (0.06 - 0.015 * t),
                     STONE_COLOURS[k % len(STONE_COLOURS)]))
    return path


def meadow(size, seed=7, stones=True, clear_path=True):
    """Sky, sun, clouds, three hills, flowers and (optionally) the stepping-stone path.

    With clear_path no flower lies where the stones go (also when the caller draws them itself)."""
    w, h = size
    rng = random.Random(seed)
    picture = vertical_gradient(w, h, lighter(SKY, 0.15), lighter(SKY, 0.8))
    c = Supersampled(w, h)
    sun(c, 0.1 * w, 0.15 * h, 0.075 * h)
    clouds(c, rng, 3, x_from=0.25, x_to=1.0)
    c.ellipse(-0.3 * w, 0.55 * h, 0.65 * w, 1.6 * h, lighter(GREEN, 0.3) + (255,))
    c.ellipse(0.3 * w, 0.6 * h, 1.35 * w, 1.6 * h, GREEN + (255,))
    c.ellipse(-0.2 * w, 0.8 * h, 1.2 * w, 1.7 * h, lighter(GREEN_DARK, 0.15) + (255,))
    if stones:
        for x, y, r, colour in stone_path(w, h, 6):
            stone(c, x, y, r, colour)
    picture.alpha_composite(c.result())
    flower, tulip = emoji("🌼", int(0.05 * h)), emoji("🌷", int(0.06 * h))
    for k in range(16):
        x = rng.uniform(0.02, 0.98) * w
        y = rng.uniform(0.64, 0.76) * h if k % 2 else rng.uniform(0.84, 0.97) * h
        if clear_path and y > 0.74 * h and 0.08 * w < x < 0.9 * w:
            continue  # keep the path clear
        f = tulip if k % 3 == 0 else flower
        picture.alpha_composite(f, (int(x) - f.width // 2, int(y) - f.height // 2))
    return picture


def letter_sprites(size):
    """The title as one sprite per letter: (sprite, centre x offset from the title's centre).

    Every sprite has the same height and baseline, so all share one centre y."""
    f = font(size)
    rim, edge = max(2, size // 14), max(1, size // 28)
    pad = rim + edge + 4
    ascent, descent = f.getmetrics()
    total = f.getlength(TITLE)
    sprites = []
    colour_index = 0
    for i, ch in enumerate(TITLE):
        if ch == " ":
            continue
        advance = f.getlength(ch)
        sprite = Image.new("RGBA", (int(advance) + 2 * pad, ascent + descent + 2 * pad), (0, 0, 0, 0))
        d = ImageDraw.Draw(sprite)
        colour = LETTER_COLOURS[colour_index % len(LETTER_COLOURS)]
        colour_index += 1
        at = (pad, pad + ascent)
        d.text((at[0], at[1] + edge + 2), ch, font=f, anchor="ls", fill=INK + (90,), stroke_width=rim + edge,
               stroke_fill=INK + (90,))
        d.text(at, ch, font=f, anchor="ls", fill=INK, stroke_width=rim + edge, stroke_fill=INK)
        d.text(at, ch, font=f, anchor="ls", fill=WHITE, stroke_width=rim, stroke_fill=WHITE)
        d.text(at, ch, font=f, anchor="ls", fill=colour)
        centre = f.getlength(TITLE[:i]) + advance / 2 - total / 2
        sprites.append((sprite, centre))
    return sprites


def ribbon(text_size):
    """'Reader' on a rounded green ribbon with a white rim."""
    f = font(text_size)
    w = int(f.getlength(SUBTITLE) + text_size * 1.6)
    h = int(text_size * 1.55)
    c = Supersampled(w, h + 8)
    c.rounded(0, 8, w, h + 8, h / 2, darker(GREEN_DARK, 0.8) + (255,))
    c.rounded(0, 0, w, h, h / 2, WHITE + (255,))
    c.rounded(6, 6, w - 6, h - 6, h / 2 - 6, GREEN_DARK + (255,))
    c.text(w / 2, h / 2 + text_size * 0.02, SUBTITLE, text_size, WHITE + (255,))
    return c.result()


def logo(width=1400, height=700):
    """The title in bright letters, a row of stepping stones climbing under it, and 'Reader'."""
    c = Supersampled(width, height)
    for k in range(6):
        x = width * (0.23 + 0.108 * k)
        y = height * (0.61 - 0.024 * k)
        stone(c, x, y, height * 0.04, STONE_COLOURS[k])
    picture = c.result()
    for sprite, dx in letter_sprites(int(height * 0.20)):
        picture.alpha_composite(sprite, (int(width / 2 + dx - sprite.width / 2), int(height * 0.26 - sprite.height / 2)))
    band = ribbon(int(height * 0.09))
    picture.alpha_composite(band, ((width - band.width) // 2, int(height * 0.70)))
    flower = emoji("🌼", int(height * 0.11))
    for x in (0.5 - band.width / width / 2 - 0.06, 0.5 + band.width / width / 2 + 0.06):
        picture.alpha_composite(flower, (int(x * width) - flower.width // 2, int(height * 0.78) - flower.height // 2))
    return picture
