"""Backgrounds: one soft themed colour field per lesson (Imagens/Fundos/Fundo<n>), the splash
background (Imagens/FundoAbertura) and the course-book logo (Imagens/Logo).

Lesson backgrounds stay calm in the middle, where the activity's pictures lie; their motifs keep to
the edges."""
import random

from content_kit import (CORAL, CREAM, GREEN, GREY, LAVENDER, MINT, ORANGE, PINK, REFERENCE, SKY, SKY_DARK, SUN,
                         WHITE, Supersampled, darker, lighter, save_png, vertical_gradient)
from scenery import clouds, logo, meadow


def bubbles(c, rng, colours, count):
    w, h = c.width, c.height
    for _ in range(count):
        r = rng.uniform(0.04, 0.11) * h
        # keep to the left and right thirds and the top band
        x = rng.choice([rng.uniform(0, w * 0.28), rng.uniform(w * 0.72, w)])
        y = rng.uniform(0, h)
        c.circle(x, y, r, rng.choice(colours) + (60,))


def hills(c, colour):
    w, h = c.width, c.height
    c.ellipse(-0.25 * w, 0.72 * h, 0.6 * w, 1.5 * h, lighter(colour, 0.3) + (255,))
    c.ellipse(0.35 * w, 0.76 * h, 1.3 * w, 1.55 * h, colour + (255,))


def rainbow_arcs(c):
    w, h = c.width, c.height
    for k, colour in enumerate([CORAL, ORANGE, SUN, GREEN, SKY, LAVENDER]):
        r = 0.55 * h - k * 0.035 * h
        c.ellipse(w / 2 - r * 2.2, h * 1.05 - r, w / 2 + r * 2.2, h * 1.05 + r, None,
                  outline=colour + (110,), width=0.03 * h)


def road(c):
    w, h = c.width, c.height
    c.rounded(-40, 0.86 * h, w + 40, 1.1 * h, 30, GREY + (255,))
    for k in range(12):
        x = k * w / 11
        c.rounded(x - 0.025 * w, 0.925 * h, x + 0.025 * w, 0.94 * h, 8, WHITE + (230,))


def dots(c, rng, colour, count):
    w, h = c.width, c.height
    for _ in range(count):
        x = rng.choice([rng.uniform(0, w * 0.22), rng.uniform(w * 0.78, w)])
        c.circle(x, rng.uniform(0, h), rng.uniform(0.012, 0.025) * h, colour + (120,))


def lesson_background(n, size=REFERENCE):
    w, h = size
    rng = random.Random(n)
    themes = {
        1: (lighter(ORANGE, 0.75), lighter(CORAL, 0.55), lambda c: bubbles(c, rng, [ORANGE, CORAL, SUN], 14)),
        2: (lighter(SKY, 0.35), lighter(SKY, 0.8), lambda c: (clouds(c, rng, 4), hills(c, GREEN))),
        3: (lighter(LAVENDER, 0.7), lighter(LAVENDER, 0.4), lambda c: bubbles(c, rng, [LAVENDER, PINK, SKY], 14)),
        4: (CREAM, lighter(SUN, 0.7), rainbow_arcs),
        5: (lighter(SUN, 0.75), lighter(ORANGE, 0.6), lambda c: bubbles(c, rng, [SUN, ORANGE], 12)),
        6: (lighter(MINT, 0.7), lighter(MINT, 0.4), lambda c: dots(c, rng, darker(MINT, 0.9), 40)),
        7: (lighter(SKY, 0.6), lighter(SKY, 0.3), lambda c: bubbles(c, rng, [SKY_DARK, SUN, WHITE], 14)),
        8: (lighter(SKY, 0.4), lighter(SKY, 0.85), lambda c: (clouds(c, rng, 3), road(c))),
        9: (lighter(SKY_DARK, 0.35), lighter(SKY, 0.7), lambda c: clouds(c, rng, 5)),
        10: (lighter(PINK, 0.7), lighter(PINK, 0.4), lambda c: dots(c, rng, CORAL, 40)),
    }
    top, bottom, decorate = themes[n]
    picture = vertical_gradient(w, h, top, bottom)
    c = Supersampled(w, h)
    decorate(c)
    picture.alpha_composite(c.result())
    return picture


def main():
    for n in range(1, 11):
        save_png(lesson_background(n), f"Fundos/Fundo{n}", palette=False)
    save_png(meadow(REFERENCE), "FundoAbertura", palette=False)
    save_png(logo(), "Logo", palette=False)


if __name__ == "__main__":
    main()
