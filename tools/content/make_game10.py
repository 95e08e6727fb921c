"""Lesson 10, numbers 1 to 10: the pictures and words of Game10.

Writes only Imagens/Jogos/Game10/:
- numero1 ... numero10: the draggable numbers, 160 px round tokens with a chunky coloured numeral;
- grupo1 ... grupo10: the targets, 256x300 cards showing that many things to count above an
  empty dashed slot where the number goes;
- feito1 ... feito10: what a right drop reveals over its card, a green frame and the number in
  the slot (transparent elsewhere, so the counted things stay visible);
Audios/Game10/one ... ten ("Three. Three cats.") are lines of spoken_lines.tsv, spoken by make_speech.py.

Run with Debian's /usr/bin/python3 (Pillow). Output is deterministic."""
from content_kit import (CORAL_DARK, CREAM, GREEN, GREEN_DARK, INK, LAVENDER_DARK, ORANGE, PINK,
                         SKY_DARK, SUN_DARK, WHITE, Supersampled, darker, emoji, lighter, save_png)
from speech import spoken
from PIL import Image

NUMBER = 160
CARD_W, CARD_H = 256, 300
# Where the things to count lie on the card, and the slot under them (card pixels).
AREA = (14, 14, CARD_W - 14, 206)
SLOT = (34, 214, CARD_W - 34, CARD_H - 16)

WORDS = ["one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"]
# n: the emoji counted (the spoken line names them)
GROUPS = {
    1: "☀️",
    2: "🦆",
    3: "🐱",
    4: "🐟",
    5: "⭐",
    6: "🍎",
    7: "🌸",
    8: "⚽",
    9: "🐞",
    10: "🦋",
}
# Dice-like rows, so a group can be counted at a glance.
ROWS = {1: [1], 2: [2], 3: [1, 2], 4: [2, 2], 5: [2, 1, 2], 6: [3, 3], 7: [2, 3, 2], 8: [3, 2, 3],
        9: [3, 3, 3], 10: [4, 3, 3]}
# One bright colour per numeral.
NUMBER_COLOURS = {1: CORAL_DARK, 2: ORANGE, 3: SUN_DARK, 4: GREEN_DARK, 5: SKY_DARK, 6: LAVENDER_DARK,
                  7: (236, 112, 168), 8: (64, 176, 160), 9: (120, 140, 230), 10: (226, 96, 70)}
CARD_EDGE = PINK  # lesson 10's colour


def numeral(n, size):
    """The numeral in its colour with an ink outline, trimmed, fitting a size x size square."""
    c = Supersampled(size, size)
    text = str(n)
    c.text(size / 2, size / 2, text, size * (0.86 if len(text) == 1 else 0.62), NUMBER_COLOURS[n] + (255,),
           stroke=size * 0.035, stroke_fill=INK + (255,))
    picture = c.result()
    return picture.crop(picture.getbbox())


def number_token(n):
    """A round token to pick up: a pale disc in the numeral's colour with a white rim."""
    c = Supersampled(NUMBER, NUMBER)
    colour = NUMBER_COLOURS[n]
    r = NUMBER / 2 - 6
    c.circle(NUMBER / 2, NUMBER / 2 + 4, r, darker(colour, 0.7) + (255,))
    c.circle(NUMBER / 2, NUMBER / 2, r, WHITE + (255,))
    c.circle(NUMBER / 2, NUMBER / 2, r - 8, lighter(colour, 0.78) + (255,))
    picture = numeral(n, int(NUMBER * 0.62))
    c.paste(picture, NUMBER / 2, NUMBER / 2)
    return c.result()


def group_card(n):
    char = GROUPS[n]
    c = Supersampled(CARD_W, CARD_H)
    c.rounded(4, 10, CARD_W - 4, CARD_H - 2, 40, darker(CARD_EDGE, 0.7) + (255,))
    c.rounded(4, 4, CARD_W - 4, CARD_H - 8, 40, WHITE + (255,))
    c.rounded(11, 11, CARD_W - 11, CARD_H - 15, 34, CREAM + (255,))
    # The empty slot: a dashed rounded box the number goes into.
    x0, y0, x1, y1 = SLOT
    c.rounded(x0, y0, x1, y1, 22, lighter(CARD_EDGE, 0.55) + (255,))
    dash = darker(CARD_EDGE, 0.75) + (255,)
    for x in range(int(x0) + 24, int(x1) - 20, 22):
        c.line([(x, y0 + 3), (x + 10, y0 + 3)], dash, 5)
        c.line([(x, y1 - 3), (x + 10, y1 - 3)], dash, 5)
    for y in range(int(y0) + 22, int(y1) - 18, 22):
        c.line([(x0 + 3, y), (x0 + 3, y + 8)], dash, 5)
        c.line([(x1 - 3, y), (x1 - 3, y + 8)], dash, 5)
    rows = ROWS[n]
    ax0, ay0, ax1, ay1 = AREA
    cell = min((ax1 - ax0) / max(rows), (ay1 - ay0) / len(rows), 150)
    picture = emoji(char, int(cell * 0.9))
    top = ay0 + ((ay1 - ay0) - cell * len(rows)) / 2
    for r, count in enumerate(rows):
        left = ax0 + ((ax1 - ax0) - cell * count) / 2
        for k in range(count):
            c.paste(picture, left + cell * (k + 0.5), top + cell * (r + 0.5))
    return c.result()


def done_overlay(n):
    c = Supersampled(CARD_W, CARD_H)
    ring = GREEN_DARK + (255,)
    c.draw.rounded_rectangle(c.box(5, 5, CARD_W - 5, CARD_H - 9), radius=c.s(38), outline=ring, width=c.s(10))
    x0, y0, x1, y1 = SLOT
    c.rounded(x0, y0, x1, y1, 22, lighter(GREEN, 0.55) + (255,), outline=ring, width=4)
    picture = numeral(n, int((y1 - y0) * 1.05))
    k = min((x1 - x0 - 20) / picture.width, (y1 - y0 - 12) / picture.height)
    picture = picture.resize((round(picture.width * k), round(picture.height * k)), Image.LANCZOS)
    c.paste(picture, (x0 + x1) / 2, (y0 + y1) / 2)
    return c.result()



def main():
    for n in range(1, 11):
        save_png(number_token(n), f"Jogos/Game10/numero{n}", palette=False)
        save_png(group_card(n), f"Jogos/Game10/grupo{n}", palette=False)
        save_png(done_overlay(n), f"Jogos/Game10/feito{n}", palette=False)
    for word in WORDS:
        spoken(f"Game10/{word}")


if __name__ == "__main__":
    main()
