"""Rewards of the ten lessons: a line drawing to colour (Imagens/Recompensa/Pintar<n>) and an album
piece (Imagens/Recompensa/Album<n>); the camera activities of lessons 2, 6 and 10 have their own
drawings (PintarRA<n>) and every lesson's camera activity its album piece (Album<10 + n>).

Line drawings are traced from the lesson's emoji: the emoji is enlarged, its colours reduced to a few
flat regions, and the borders between regions (and around the shape) become thick black lines on a
white inside; outside the shape stays transparent.

Album pieces are full album pages (1024x768), transparent except for one sticker at its own spot, so
the pieces laid on one spot build one meadow picture. AlbumFundo is the empty page they lie on."""
from content_kit import (GREEN, GREEN_DARK, SKY, WHITE, Supersampled, alpha_only, centred, emoji, lighter,
                         save_png, sticker, vertical_gradient)
from PIL import Image, ImageChops, ImageFilter

DRAWING = 960
PAGE = (1024, 768)
LINE = (34, 34, 34)

# lesson: (emoji to trace, number of colour regions)
DRAWINGS = {1: ("🍎", 6), 2: ("🐱", 6), 3: ("🧸", 6), 4: ("🌈", 8), 5: ("🏠", 6),
            6: ("🥕", 6), 7: ("🎒", 6), 8: ("🚌", 6), 9: ("⛄", 6), 10: ("🐞", 6)}

# lesson of a camera activity: (emoji to trace, number of colour regions)
DRAWINGS_RA = {2: ("🐶", 6), 6: ("🐠", 6), 10: ("🦋", 6)}

# lesson: list of (emoji, centre x, centre y, size) on the album page
STICKERS = {
    1: [("🌳", 175, 330, 300), ("🍎", 120, 300, 50), ("🍎", 215, 250, 50), ("🍎", 235, 355, 50)],
    2: [("🐄", 440, 470, 190)],
    3: [("🪁", 470, 130, 150)],
    4: [("🌈", 835, 170, 290)],
    5: [("🏡", 800, 440, 240)],
    6: [("🌷", 70 + 62 * k, 610, 72) for k in range(5)],
    7: [("🎒", 560, 640, 120)],
    8: [("🚌", 830, 628, 190)],
    9: [("☀️", 105, 95, 160)],
    10: [("🌼", 52 + 102 * k, 728, 60) for k in range(10)],
}
# the camera activity of a lesson: its stickers, on spots the lessons' pieces leave free
STICKERS_RA = {
    1: [("☁️", 340, 90, 130)],
    2: [("🐇", 295, 505, 90)],
    3: [("🦋", 640, 270, 80)],
    4: [("🐝", 720, 200, 60)],
    5: [("🌻", 950, 560, 110)],
    6: [("🐤", 610 + 60 * k, 470, 56) for k in range(3)],
    7: [("🐌", 665, 590, 56)],
    8: [("🕊️", 600, 80, 90)],
    9: [("🍄", 390, 660, 70)],
    10: [("🎈", 980, 360, 80)],
}


def line_drawing(char, regions):
    work = DRAWING * 2
    src = emoji(char, 136)
    k = work * 0.86 / max(src.size)
    big = src.resize((round(src.width * k), round(src.height * k)), Image.BICUBIC)
    # Blurring before the threshold rounds off the steps of the small source bitmap.
    shape = big.getchannel("A").filter(ImageFilter.GaussianBlur(6)).point(lambda a: 255 if a > 128 else 0)
    flat = Image.new("RGB", big.size, WHITE)
    flat.paste(big.convert("RGB"), mask=shape)
    flat = flat.filter(ImageFilter.GaussianBlur(4))
    labels = flat.quantize(regions, method=Image.MEDIANCUT, dither=Image.NONE).convert("L")
    labels = labels.filter(ImageFilter.ModeFilter(17))
    borders = labels.filter(ImageFilter.FIND_EDGES).point(lambda v: 255 if v else 0)
    lines = ImageChops.lighter(borders, shape.filter(ImageFilter.FIND_EDGES))
    lines = ImageChops.multiply(lines, shape.filter(ImageFilter.MaxFilter(3)))
    lines = (lines.filter(ImageFilter.MaxFilter(13)).filter(ImageFilter.GaussianBlur(6))
             .point(lambda v: 255 if v > 100 else 0).filter(ImageFilter.GaussianBlur(1.5)))
    out = Image.new("RGBA", big.size, (255, 255, 255, 0))
    out.paste(Image.new("RGBA", big.size, WHITE + (255,)), mask=shape.filter(ImageFilter.MaxFilter(9)))
    out.alpha_composite(alpha_only(Image.merge("RGBA", [lines] * 4), LINE))
    out = out.resize((big.width // 2, big.height // 2), Image.LANCZOS)
    return centred(out, DRAWING, DRAWING)


def album_piece(stickers):
    page = Image.new("RGBA", PAGE, (0, 0, 0, 0))
    for char, cx, cy, size in stickers:
        piece = sticker(emoji(char, size), border=max(3, size // 30), shadow=max(2, size // 40))
        page.alpha_composite(piece, (cx - piece.width // 2, cy - piece.height // 2))
    return page


def album_page():
    """The empty album page: sky, two soft hills and a white paper edge."""
    w, h = PAGE
    page = vertical_gradient(w, h, lighter(SKY, 0.15), lighter(SKY, 0.75))
    c = Supersampled(w, h)
    c.ellipse(-300, 380, 700, 1100, lighter(GREEN, 0.25) + (255,))
    c.ellipse(300, 420, 1400, 1150, GREEN + (255,))
    c.ellipse(-200, 560, 1250, 1300, lighter(GREEN_DARK, 0.2) + (255,))
    c.rounded(0, 0, w, h, 36, None, outline=WHITE + (255,), width=14)
    page.alpha_composite(c.result())
    return page


def main():
    for n, (char, regions) in DRAWINGS.items():
        save_png(line_drawing(char, regions), f"Recompensa/Pintar{n}")
    for n, (char, regions) in DRAWINGS_RA.items():
        save_png(line_drawing(char, regions), f"Recompensa/PintarRA{n}")
    for n, stickers in STICKERS.items():
        save_png(album_piece(stickers), f"Recompensa/Album{n}", palette=False)
    for n, stickers in STICKERS_RA.items():
        save_png(album_piece(stickers), f"Recompensa/Album{10 + n}", palette=False)
    save_png(album_page(), "Recompensa/AlbumFundo", palette=False)


if __name__ == "__main__":
    main()
