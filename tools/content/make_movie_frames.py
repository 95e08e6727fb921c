"""Frames of the two movies, written to standard output as raw RGB24 (1280x720, 30 fps) for ffmpeg.

  make_movie_frames.py abertura     4.5 s: stepping stones pop up on the meadow, the letters of
                                    "Meadow Steps" drop in one by one, then the "Reader" ribbon
  make_movie_frames.py carregando   3 s: a bar fills while a bee flies along its tip and five
                                    flowers pop up under it as the fill passes them

The moments when something appears are module constants, so make_jingles.py can put a note on each."""
import math
import random
import sys

from content_kit import (GREEN, INK, LAVENDER, MINT, SKY, WHITE, Supersampled, emoji, font, lighter,
                         vertical_gradient)
from PIL import Image, ImageDraw, ImageOps
from scenery import clouds, letter_sprites, meadow, ribbon, stone, stone_path

SIZE = (1280, 720)
FPS = 30

OPENING_SECONDS = 4.5
STONE_TIMES = [0.3 + 0.2 * k for k in range(6)]
LETTER_TIMES = [1.5 + 0.1 * k for k in range(11)]   # "Meadow Steps" has 11 letters
LETTER_FALL = 0.45
RIBBON_TIME = 3.0

LOADING_SECONDS = 3.0
FILL_START, FILL_END = 0.2, 2.6
FLOWER_FRACTIONS = [0.1, 0.3, 0.5, 0.7, 0.9]


def ease_out_back(t):
    t = min(1.0, max(0.0, t))
    c1 = 1.70158
    return 1 + (c1 + 1) * (t - 1) ** 3 + c1 * (t - 1) ** 2


def ease_out_bounce(t):
    t = min(1.0, max(0.0, t))
    n, d = 7.5625, 2.75
    if t < 1 / d:
        return n * t * t
    if t < 2 / d:
        t -= 1.5 / d
        return n * t * t + 0.75
    if t < 2.5 / d:
        t -= 2.25 / d
        return n * t * t + 0.9375
    t -= 2.625 / d
    return n * t * t + 0.984375


def ease_in_out(t):
    t = min(1.0, max(0.0, t))
    return t * t * (3 - 2 * t)


def put(frame, sprite, cx, cy, scale=1.0):
    if scale <= 0.01:
        return
    if abs(scale - 1.0) > 1e-3:
        sprite = sprite.resize((max(1, round(sprite.width * scale)), max(1, round(sprite.height * scale))),
                               Image.BICUBIC)
    frame.alpha_composite(sprite, (round(cx - sprite.width / 2), round(cy - sprite.height / 2)))


def stone_sprite(r, colour):
    size = int(r * 3.2)
    c = Supersampled(size, size)
    stone(c, size / 2, size / 2, r, colour)
    return c.result()


def opening_frames():
    w, h = SIZE
    background = meadow(SIZE, stones=False)
    stones = [(stone_sprite(r, colour), x, y) for x, y, r, colour in stone_path(w, h, 6)]
    letters = letter_sprites(int(h * 0.15))
    title_y = h * 0.26
    band = ribbon(int(h * 0.065))
    total = round(OPENING_SECONDS * FPS)
    for i in range(total):
        t = i / FPS
        frame = background.copy()
        for (sprite, x, y), start in zip(stones, STONE_TIMES):
            put(frame, sprite, x, y, ease_out_back((t - start) / 0.35))
        for (sprite, dx), start in zip(letters, LETTER_TIMES):
            if t < start:
                continue
            p = (t - start) / LETTER_FALL
            y = title_y - (1 - ease_out_bounce(p)) * h * 0.45
            put(frame, sprite, w / 2 + dx, y)
        put(frame, band, w / 2, h * 0.45, ease_out_back((t - RIBBON_TIME) / 0.4))
        if t < 0.3:
            # fade in from white
            frame = Image.blend(Image.new("RGBA", SIZE, WHITE + (255,)), frame, t / 0.3)
        yield frame


def loading_frames():
    w, h = SIZE
    rng = random.Random(3)
    background = vertical_gradient(w, h, lighter(SKY, 0.3), lighter(MINT, 0.55))
    c = Supersampled(w, h)
    clouds(c, rng, 4, alpha=230)
    c.ellipse(-0.2 * w, 0.82 * h, 1.2 * w, 1.6 * h, lighter(GREEN, 0.2) + (255,))
    background.alpha_composite(c.result())
    bar_w, bar_h = int(w * 0.62), int(h * 0.075)
    x0, y0 = (w - bar_w) / 2, h * 0.55
    track = Supersampled(bar_w, bar_h)
    track.rounded(0, 0, bar_w, bar_h, bar_h / 2, lighter(LAVENDER, 0.1) + (255,))
    track.rounded(6, 6, bar_w - 6, bar_h - 6, bar_h / 2 - 6, WHITE + (255,))
    background.alpha_composite(track.result(), (int(x0), int(y0)))
    bee = ImageOps.mirror(emoji("🐝", int(h * 0.12)))  # facing the way it flies
    flower = emoji("🌼", int(h * 0.08))
    label_font = font(int(h * 0.07))
    total = round(LOADING_SECONDS * FPS)
    for i in range(total):
        t = i / FPS
        frame = background.copy()
        amount = ease_in_out((t - FILL_START) / (FILL_END - FILL_START))
        shown = bar_h + (bar_w - bar_h) * amount
        if amount > 0:
            fill = Supersampled(bar_w, bar_h)
            fill.rounded(6, 6, shown - 6, bar_h - 6, bar_h / 2 - 6, GREEN + (255,))
            fill.rounded(20, 12, shown - 20, bar_h * 0.42, (bar_h * 0.42 - 12) / 2, lighter(GREEN, 0.5) + (255,))
            frame.alpha_composite(fill.result(), (int(x0), int(y0)))
        for fraction in FLOWER_FRACTIONS:
            passed = FILL_START + (FILL_END - FILL_START) * fill_time(fraction)
            put(frame, flower, x0 + bar_w * fraction, y0 + bar_h * 2.0, ease_out_back((t - passed) / 0.3))
        bob = math.sin(t * 2 * math.pi * 2.2) * h * 0.015
        put(frame, bee, x0 + shown - bar_h * 0.2, y0 - h * 0.08 + bob)
        dots = "." * (1 + int(t * 3) % 3)
        d = ImageDraw.Draw(frame)
        d.text((w / 2 - label_font.getlength("Carregando...") / 2, h * 0.33), "Carregando" + dots,
               font=label_font, fill=WHITE, stroke_width=6, stroke_fill=INK, anchor="ls")
        yield frame


def fill_time(fraction):
    """The moment (0..1 of the fill) when the smoothstep fill reaches 'fraction' of the bar."""
    lo, hi = 0.0, 1.0
    for _ in range(30):
        mid = (lo + hi) / 2
        if ease_in_out(mid) < fraction:
            lo = mid
        else:
            hi = mid
    return lo


def flower_times():
    return [FILL_START + (FILL_END - FILL_START) * fill_time(f) for f in FLOWER_FRACTIONS]


def main():
    movies = {"abertura": opening_frames, "carregando": loading_frames}
    if len(sys.argv) != 2 or sys.argv[1] not in movies:
        sys.exit(f"usage: {sys.argv[0]} {'|'.join(movies)}")
    out = sys.stdout.buffer
    for frame in movies[sys.argv[1]]():
        out.write(frame.convert("RGB").tobytes())


if __name__ == "__main__":
    main()
