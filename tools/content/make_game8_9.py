"""Pictures and sounds of lessons 8 (Vehicles: two jigsaws, a car and a bus) and 9 (Weather: three
pictures of six pieces, the sun, the rain and a snowman).

Each puzzle is a small scene drawn by code (sky, ground, a Noto Color Emoji in the middle) cut
into square cells. Lesson 8's pieces carry a white rim so they read as loose tiles; its board shows
the whole picture faded, with the cells outlined, so the pupil sees where each piece goes. Lesson
9's pieces are the bare cells (they tile back into the picture in their slots), each with a small
thing of its own in the corner cells so no two look alike; its frame's slots are white, so the
faded piece an empty slot shows guides the pupil; its menu shows each picture in colour with a
star once done, and greyed before.

The spoken lines are in spoken_lines.tsv (make_speech.py); the fitting sound is a short wooden
snap made with sox. Every tool runs with an argument vector (no shell) and repeatable options, so a
second run writes byte-identical files."""
import subprocess
import tempfile
from pathlib import Path

from PIL import Image, ImageEnhance

from content_kit import (GREEN, GREEN_DARK, IMAGES, INK, RESOURCES, SKY, SKY_DARK, SUN, WHITE,
                         Supersampled, emoji, lighter, save_png, vertical_gradient)
from speech import spoken

AUDIOS = RESOURCES / "Audios"

# Lesson 8: name -> (emoji, columns, rows, cell size in px)
PUZZLES = {"car": ("🚗", 2, 2, 250), "bus": ("🚌", 3, 2, 230)}
# Lesson 9: name -> (emoji, sky top, sky bottom, ground)
WEATHER = {
    "sun": ("☀️", (120, 190, 245), (200, 232, 250), GREEN),
    "rain": ("🌧️", (140, 150, 168), (196, 204, 214), GREEN_DARK),
    "snowman": ("⛄", (176, 204, 230), (226, 238, 248), (246, 250, 255)),
}
# One small thing in each outer cell (0 and 2 in the sky, 3 and 5 on the ground), so no two pieces
# look alike: the corners of a plain sky would otherwise be the same picture.
WEATHER_DETAILS = {
    "sun": ("🐦", "🦋", "🌻", "🌳"),
    "rain": ("💧", "☂️", "🐸", "🍄"),
    "snowman": ("❄️", "🎈", "🐧", "🌲"),
}
WEATHER_GRID = (3, 2, 210)  # columns, rows, cell size
MENU_FACE = (400, 280)

# The lines said when a picture is done.
SPEECH = ["Game8/car", "Game8/bus", "Game9/sun", "Game9/rain", "Game9/snowman"]


def scene(char, size, sky_top, sky_bottom, ground, road=False):
    """A small landscape with the emoji standing in its middle."""
    w, h = size
    picture = vertical_gradient(w, h, sky_top, sky_bottom)
    c = Supersampled(w, h)
    c.image.alpha_composite(picture.resize(c.image.size, Image.NEAREST))
    horizon = h * 0.72
    c.rounded(-40, horizon, w + 40, h + 40, 0, ground + (255,))
    if road:
        c.rounded(-40, h * 0.80, w + 40, h * 0.95, 0, (120, 126, 138, 255))
        for x in range(0, w, 90):
            c.rounded(x + 20, h * 0.87, x + 65, h * 0.885, 4, WHITE + (255,))
    picture = c.result()
    art = emoji(char, int(min(w * 0.8, h * 0.86)))
    picture.alpha_composite(art, ((w - art.width) // 2, int(h * 0.86) - art.height if road else (h - art.height) // 2))
    return picture


def details(picture, chars, cols, rows, cell):
    """Puts one emoji in the outer half of each corner cell, clear of the picture's middle."""
    size = int(cell * 0.42)
    corners = [(0, 0), (cols - 1, 0), (0, rows - 1), (cols - 1, rows - 1)]
    for char, (k, r) in zip(chars, corners):
        art = emoji(char, size)
        x = k * cell + (cell * 0.08 if k == 0 else cell * 0.92 - art.width)
        y = r * cell + (cell * 0.12 if r == 0 else cell * 0.86 - art.height)
        picture.alpha_composite(art, (int(x), int(y)))
    return picture


def cells(picture, cols, rows, cell):
    for r in range(rows):
        for k in range(cols):
            yield r * cols + k, picture.crop((k * cell, r * cell, (k + 1) * cell, (r + 1) * cell))


def rounded_mask(w, h, radius):
    c = Supersampled(w, h)
    c.rounded(0, 0, w, h, radius, (255, 255, 255, 255))
    return c.result().getchannel("A")


def tile(cell_picture, rim, radius):
    """The cell with round corners and a white rim inside its edge (so assembled tiles meet)."""
    w, h = cell_picture.size
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    if rim:
        out.paste(Image.new("RGBA", (w, h), WHITE + (255,)), (0, 0), rounded_mask(w, h, radius))
        inner = cell_picture.crop((rim, rim, w - rim, h - rim))
        out.paste(inner, (rim, rim), rounded_mask(w - 2 * rim, h - 2 * rim, max(2, radius - rim)))
    else:
        out.paste(cell_picture, (0, 0), rounded_mask(w, h, radius))
    return out


def faded(picture, amount=0.62):
    grey = ImageEnhance.Color(picture.convert("RGB")).enhance(0.35)
    return Image.blend(grey, Image.new("RGB", picture.size, WHITE), amount).convert("RGBA")


def board(picture, cols, rows, cell, margin=22):
    """The puzzle's board: a white card with the picture faded and each cell outlined."""
    w, h = cols * cell + 2 * margin, rows * cell + 2 * margin
    c = Supersampled(w, h)
    c.rounded(0, 8, w, h, 40, (0, 0, 0, 40))
    c.rounded(0, 0, w, h - 8, 40, WHITE + (255,))
    c.paste(faded(picture), margin + cols * cell / 2, margin + rows * cell / 2 - 4)
    dash = 18
    for k in range(cols + 1):
        x = margin + k * cell
        for y in range(0, rows * cell, 2 * dash):
            c.line([(x, margin - 4 + y), (x, margin - 4 + min(y + dash, rows * cell))], INK + (110,), 4)
    for r in range(rows + 1):
        y = margin - 4 + r * cell
        for x in range(0, cols * cell, 2 * dash):
            c.line([(margin + x, y), (margin + min(x + dash, cols * cell), y)], INK + (110,), 4)
    return c.result()


def frame(cols, rows, cell, margin=22):
    """Lesson 9's frame behind the six slots: a white card with the cells outlined."""
    w, h = cols * cell + 2 * margin, rows * cell + 2 * margin
    c = Supersampled(w, h)
    c.rounded(0, 8, w, h, 40, (0, 0, 0, 40))
    c.rounded(0, 0, w, h - 8, 40, WHITE + (255,))
    for r in range(rows):
        for k in range(cols):
            x, y = margin + k * cell, margin - 4 + r * cell
            # White, so the faded piece the empty slot shows reads as a guide, as on lesson 8's board.
            c.rounded(x + 6, y + 6, x + cell - 6, y + cell - 6, 20, WHITE + (255,), INK + (70,), 3)
    return c.result()


def menu_face(picture, done):
    w, h = MENU_FACE
    art = picture.resize((w - 40, int(picture.height * (w - 40) / picture.width)), Image.LANCZOS)
    if not done:
        art = faded(art, 0.45)
    c = Supersampled(w, h)
    c.rounded(0, 8, w, h, 36, (0, 0, 0, 50))
    c.rounded(0, 0, w, h - 8, 36, (SUN if done else WHITE) + (255,))
    c.paste(tile(art, 0, 26), w / 2, (h - 8) / 2)
    if done:
        star = Image.open(IMAGES / "Estrela.png").convert("RGBA").resize((110, 110), Image.LANCZOS)
        c.paste(star, w - 58, 58)
    else:
        c.circle(w - 58, 58, 42, WHITE + (235,), INK + (140,), 4)
        c.text(w - 58, 60, "?", 54, INK + (255,))
    return c.result()


def menu_panel(w=1400, h=700):
    c = Supersampled(w, h)
    c.rounded(0, 14, w, h, 70, (0, 0, 0, 60))
    c.rounded(0, 0, w, h - 14, 70, lighter(SKY, 0.6) + (255,), SKY_DARK + (255,), 10)
    return c.result()


def run(args):
    subprocess.run(args, check=True)


def speech():
    for path in SPEECH:
        spoken(path)


def snap(work):
    """A piece fitted: a short wooden knock and a higher tick right after it."""
    knock, tick = work / "knock.wav", work / "tick.wav"
    run(["sox", "-R", "-D", "-n", "-r", "22050", "-c", "1", "-b", "16", str(knock),
         "synth", "0.09", "pluck", "E4", "fade", "q", "0.002", "0.09", "0.07"])
    run(["sox", "-R", "-D", "-n", "-r", "22050", "-c", "1", "-b", "16", str(tick),
         "synth", "0.12", "pluck", "B5", "fade", "q", "0.002", "0.12", "0.1"])
    for game in ("Game8", "Game9"):
        out = AUDIOS / game / "encaixe.wav"
        out.parent.mkdir(parents=True, exist_ok=True)
        run(["sox", "-R", "-D", str(knock), str(tick), "-r", "22050", "-c", "1", "-b", "16", str(out),
             "lowpass", "3500", "norm", "-4"])


def main():
    for name, (char, cols, rows, cell) in PUZZLES.items():
        picture = scene(char, (cols * cell, rows * cell), SKY, lighter(SKY, 0.6), GREEN, road=True)
        save_png(picture, f"Jogos/Game8/{name}", palette=False)
        save_png(board(picture, cols, rows, cell), f"Jogos/Game8/{name}_board", palette=False)
        for i, piece in cells(picture, cols, rows, cell):
            save_png(tile(piece, 7, 22), f"Jogos/Game8/{name}_{i}", palette=False)

    cols, rows, cell = WEATHER_GRID
    save_png(frame(cols, rows, cell), "Jogos/Game9/frame")
    save_png(menu_panel(), "Jogos/Game9/menu_panel")
    for name, (char, top, bottom, ground) in WEATHER.items():
        picture = scene(char, (cols * cell, rows * cell), top, bottom, ground)
        details(picture, WEATHER_DETAILS[name], cols, rows, cell)
        save_png(picture, f"Jogos/Game9/{name}", palette=False)
        for i, piece in cells(picture, cols, rows, cell):
            save_png(tile(piece, 0, 14), f"Jogos/Game9/{name}_{i}", palette=False)
        save_png(menu_face(picture, True), f"Jogos/Game9/{name}_done", palette=False)
        save_png(menu_face(picture, False), f"Jogos/Game9/{name}_todo", palette=False)

    speech()
    with tempfile.TemporaryDirectory() as work:
        snap(Path(work))


if __name__ == "__main__":
    main()
