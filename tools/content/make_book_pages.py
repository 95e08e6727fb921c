"""The ten pages of the printed book "Meadow Steps Reader", one per lesson theme.

Each page is 20 x 28 cm at 150 dpi (1181 x 1654 px). The same PNGs are the AR tracker's training
pictures, so every page is drawn to be easy to recognise and hard to confuse: a themed ground with a
scatter of small shapes (texture all over, also near the corners), a title banner, a big scene of
emoji in a layout of its own, the lesson's word list and a page number. Random layouts use a fixed
seed per page, so the files come out the same on every run.

Writes Imagens/Livro/Pagina1 ... Pagina10 and content/Book/book.pdf (the pages for printing)."""
import random

from PIL import Image

from content_kit import (INK, LESSON_COLOURS, ROOT, WHITE, Supersampled, darker, emoji, lighter, save_png,
                         sticker)

WIDTH, HEIGHT = 1181, 1654  # 20 x 28 cm at 150 dpi
DPI = 150

# (title, main emoji, scene emoji, words, the words' pictures)
PAGES = [
    ("Fruits", "🍎", "🍌🍇🍊🍓🍐🍒🍍🥝", ["apple", "banana", "grapes", "orange"], "🍎🍌🍇🍊"),
    ("Animals", "🐱", "🐶🐟🦆🐦🐝🐮🐷🐸", ["cat", "dog", "fish", "duck"], "🐱🐶🐟🦆"),
    ("Toys", "🧸", "🪁⚽🎈🧩🎲🚂🪀🛹", ["teddy bear", "kite", "ball", "balloon"], "🧸🪁⚽🎈"),
    ("Colours", "🌈", "🔴🟡🔵🟢🟣🟠⚪🟤", ["red", "yellow", "blue", "green"], "🔴🟡🔵🟢"),
    ("My house", "🏠", "🛏️🛁🪑🚪🪟🧸📺🍳", ["kitchen", "bedroom", "bathroom", "garden"], "🍳🛏️🛁🌷"),
    ("Counting", "🥕", "🍎🍌🥚🍪🧁🍋🌽🍅", ["one", "two", "three", "four"], "1️⃣2️⃣3️⃣4️⃣"),
    ("School", "🎒", "✏️📚📏✂️🖍️📐🧮🔔", ["bag", "pencil", "book", "ruler"], "🎒✏️📚📏"),
    ("Transport", "🚌", "🚗🚲✈️🚢🚕🚜🚁🚀", ["bus", "car", "bike", "plane"], "🚌🚗🚲✈️"),
    ("Weather", "⛄", "☀️🌧️❄️🌈⛅🌪️☂️🌙", ["sun", "rain", "snow", "wind"], "☀️🌧️❄️🌬️"),
    ("Numbers", "🐞", "1️⃣2️⃣3️⃣4️⃣5️⃣6️⃣7️⃣8️⃣", ["one", "two", "three", "ten"], "1️⃣2️⃣3️⃣🔟"),
]

SHAPES = ["circle", "square", "triangle", "star", "ring"]


def split_emoji(text):
    """Splits a run of emoji into single pictures (keeping variation selectors and keycaps)."""
    out = []
    for ch in text:
        if out and (ord(ch) in (0xFE0F, 0x20E3) or 0x1F3FB <= ord(ch) <= 0x1F3FF):
            out[-1] += ch
        else:
            out.append(ch)
    return out


def star(cx, cy, r):
    import math
    points = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        points.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return points


def scatter(c, rng, colour):
    """Small shapes over the whole page: corners that texture-poor art would leave blank."""
    for _ in range(520):
        x, y = rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT)
        r = rng.uniform(6, 22)
        shade = darker(colour, rng.uniform(0.55, 0.9)) if rng.random() < 0.6 else lighter(colour, rng.uniform(0.3, 0.8))
        fill = shade + (255,)
        kind = rng.choice(SHAPES)
        if kind == "circle":
            c.circle(x, y, r, fill)
        elif kind == "square":
            c.rounded(x - r, y - r, x + r, y + r, r * 0.25, fill)
        elif kind == "triangle":
            c.polygon([(x, y - r), (x + r, y + r * 0.8), (x - r, y + r * 0.8)], fill)
        elif kind == "star":
            c.polygon(star(x, y, r * 1.2), fill)
        else:
            c.circle(x, y, r, None, outline=fill, width=r * 0.35)


def page(number, title, main, scene, words, icons):
    rng = random.Random(1000 + number)
    colour = LESSON_COLOURS[(number - 1) % len(LESSON_COLOURS)]
    c = Supersampled(WIDTH, HEIGHT, lighter(colour, 0.55) + (255,))
    scatter(c, rng, colour)

    # Border and title banner.
    c.rounded(18, 18, WIDTH - 18, HEIGHT - 18, 40, None, outline=darker(colour, 0.6) + (255,), width=10)
    c.rounded(80, 70, WIDTH - 80, 250, 60, WHITE + (255,), outline=darker(colour, 0.6) + (255,), width=8)
    c.text(WIDTH / 2, 130, f"Lesson {number}", 56, darker(colour, 0.5) + (255,))
    c.text(WIDTH / 2, 205, title, 70, INK + (255,))

    # The scene: a big picture of the theme and its things around it, each page its own layout.
    c.circle(WIDTH / 2, 720, 330, WHITE + (255,), outline=darker(colour, 0.7) + (255,), width=10)
    c.paste(sticker(emoji(main, 380), border=10, shadow=8), WIDTH / 2, 720)
    things = split_emoji(scene)
    for i, thing in enumerate(things):
        x = rng.uniform(140, WIDTH - 140)
        y = rng.uniform(330, 1150)
        if (x - WIDTH / 2) ** 2 + (y - 720) ** 2 < 380 ** 2:  # keep the middle picture clear
            x = 150 if x < WIDTH / 2 else WIDTH - 150
        c.paste(sticker(emoji(thing, int(rng.uniform(120, 170))), border=7, shadow=5), x, y)

    # Word list in coloured tiles, and the page number.
    for i, word in enumerate(words):
        x0 = 90 + (i % 2) * 510
        y0 = 1230 + (i // 2) * 150
        tile = LESSON_COLOURS[(number + i) % len(LESSON_COLOURS)]
        c.rounded(x0, y0, x0 + 490, y0 + 125, 36, lighter(tile, 0.2) + (255,), outline=darker(tile, 0.6) + (255,), width=6)
        c.paste(emoji(split_emoji(icons)[i], 90), x0 + 70, y0 + 62)
        c.text_at(x0 + 140, y0 + 82, word, 50, INK + (255,))
    c.circle(WIDTH / 2, HEIGHT - 75, 44, darker(colour, 0.6) + (255,))
    c.text(WIDTH / 2, HEIGHT - 75, str(number), 46, WHITE + (255,))
    return c.result().convert("RGB")


def main():
    pages = []
    for number, (title, main_emoji, scene, words, icons) in enumerate(PAGES, start=1):
        picture = page(number, title, main_emoji, scene, words, icons)
        save_png(picture, f"Livro/Pagina{number}", palette=False)
        pages.append(picture)
    book = ROOT / "content" / "Book" / "book.pdf"
    book.parent.mkdir(parents=True, exist_ok=True)
    pages[0].save(book, save_all=True, append_images=pages[1:], resolution=DPI, quality=88)


if __name__ == "__main__":
    main()
