"""Pictures and sounds of lessons 6 and 7.

Lesson 6 (counting): eight 256 px stickers of the things to count, the basket they are dragged
into, the spoken prompts ("Three apples, please.") and a soft "plop" for every thing that lands.
Lesson 7 (memory cards): the six card faces (a white card with a school thing), the card back,
the spoken words, and the hourglass beside the countdown.

The prompts and words are lines of spoken_lines.tsv, spoken by make_speech.py; sounds go through sox
with -R, so a second run writes the same bytes."""
import subprocess

from content_kit import (LAVENDER, LAVENDER_DARK, RESOURCES, SUN, WHITE, Supersampled,
                         centred, darker, emoji, lighter, save_png, sticker)
from speech import spoken

AUDIOS = RESOURCES / "Audios"

PICTURE = 256
# Lesson 6: record k of the activity asks for QUANTITY of item k (Audios/Game6/<name> says it).  name: (emoji, quantity)
GAME6 = [
    ("apple", "🍎", 3),
    ("carrot", "🥕", 2),
    ("ball", "⚽", 4),
    ("fish", "🐟", 1),
    ("banana", "🍌", 5),
    ("duck", "🦆", 3),
    ("car", "🚗", 2),
    ("flower", "🌸", 4),
]
BASKET = (900, 440)

# Lesson 7: item k of the cards (Audios/Game7/<name> says the word).  name: emoji
GAME7 = [
    ("pencil", "✏️"),
    ("book", "📖"),
    ("scissors", "✂️"),
    ("backpack", "🎒"),
    ("ruler", "📏"),
    ("crayon", "🖍️"),
]
CARD = (300, 350)


def item_picture(char):
    return centred(sticker(emoji(char, PICTURE - 44), border=8, shadow=6), PICTURE, PICTURE)


def basket():
    """A wide woven basket seen from the front, open at the top, with a handle behind it."""
    w, h = BASKET
    c = Supersampled(w, h)
    wood, wood_dark = (214, 160, 98), (160, 108, 58)
    # Handle: a thick arc behind the body.
    c.draw.arc(c.box(w * 0.22, 8, w * 0.78, h * 0.95), 180, 360, fill=wood_dark + (255,), width=c.s(34))
    c.draw.arc(c.box(w * 0.22 + 8, 16, w * 0.78 - 8, h * 0.95 - 8), 180, 360, fill=wood + (255,), width=c.s(18))
    top, bottom = h * 0.36, h - 14
    body = [(18, top), (w - 18, top), (w - 70, bottom), (70, bottom)]
    c.polygon([(x, y + 8) for x, y in body], darker(wood_dark, 0.8) + (110,))
    c.polygon(body, wood + (255,), outline=wood_dark + (255,), width=10)
    # Weave: bands across and staves down, kept inside the body.
    rows = 4
    for i in range(1, rows):
        y = top + (bottom - top) * i / rows
        inset = 18 + (70 - 18) * (y - top) / (bottom - top) + 8
        c.line([(inset, y), (w - inset, y)], wood_dark + (255,), 6)
    for i in range(1, 12):
        t = i / 12
        c.line([(18 + (w - 36) * t, top + 10), (70 + (w - 140) * t, bottom - 10)], lighter(wood, 0.25) + (255,), 5)
    # Rim: a rounded band across the opening.
    c.rounded(6, top - 26, w - 6, top + 26, 26, wood_dark + (255,))
    c.rounded(14, top - 18, w - 14, top + 18, 18, lighter(wood, 0.2) + (255,))
    return c.result()


def card(colour_edge):
    w, h = CARD
    c = Supersampled(w, h)
    c.rounded(6, 12, w - 6, h - 4, 34, darker(colour_edge, 0.7) + (90,))
    c.rounded(6, 6, w - 6, h - 10, 34, colour_edge + (255,))
    return c


def card_face(char):
    w, h = CARD
    c = card(SUN)
    c.rounded(18, 18, w - 18, h - 22, 24, WHITE + (255,))
    c.paste(emoji(char, 200), w / 2, h / 2 - 6)
    return c.result()


def card_back():
    w, h = CARD
    c = card(LAVENDER_DARK)
    c.rounded(18, 18, w - 18, h - 22, 24, LAVENDER + (255,))
    # A ring of dots around a big question mark: the card waits to be turned.
    for i in range(5):
        for j in range(6):
            c.circle(48 + i * 51, 52 + j * 48, 6, lighter(LAVENDER, 0.35) + (255,))
    c.circle(w / 2, h / 2 - 6, 86, WHITE + (255,))
    c.text(w / 2, h / 2 - 4, "?", 120, LAVENDER_DARK + (255,))
    return c.result()



def plop(path):
    """A short, soft drop: a falling sine with a quick fade, WAV so its length is known."""
    path.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(["sox", "-R", "-D", "-n", "-r", "22050", "-c", "1", "-b", "16", str(path),
                    "synth", "0.16", "sine", "900-300", "fade", "q", "0.005", "0.16", "0.1", "norm", "-6"],
                   check=True)


def main():
    for name, char, _ in GAME6:
        save_png(item_picture(char), f"Jogos/Game6/{name}", palette=False)
    save_png(basket(), "Jogos/Game6/basket")
    for name, char in GAME7:
        save_png(card_face(char), f"Jogos/Game7/{name}", palette=False)
    save_png(card_back(), "Jogos/Game7/back")
    save_png(item_picture("⏳"), "Jogos/Game7/hourglass", palette=False)

    for name, _, _ in GAME6:
        spoken(f"Game6/{name}")
    for name, _ in GAME7:
        spoken(f"Game7/{name}")
    plop(AUDIOS / "Game6" / "encaixe.wav")


if __name__ == "__main__":
    main()
