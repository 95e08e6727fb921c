"""Pictures of the pixel-art game, under Imagens/PixelGame/.

The choice buttons show each picture as the grid will build it: the table is read from
painting/FigurasPixel.cpp (between "BEGIN FIGURAS" and "END FIGURAS"), so a picture changed there
shows on its button after this script runs again. The game tints several of these pictures by
code, so they are drawn white with grey shading: a cell (white when empty, painted by tinting),
the palette button (tinted with its colour, a white disc behind the number is its own picture),
the ring that marks the chosen colour. Also the four frames of the loading overlay (paint drops
that grow in turn), the round zoom buttons, the card behind each choice and the lock shown on a
picture not unlocked yet (a padlock emoji on a white disc).

The sounds are the app's usual ones (Audios/SomFinal, Audios/SomErro) and the music is the
painting theme (Audios/Tema), so nothing else is made here."""
import re

from content_kit import (CORAL, CREAM, GREY, GREY_DARK, INK, LAVENDER, MINT, ROOT, SKY, SKY_DARK, SUN, WHITE,
                         Supersampled, darker, emoji, save_png)
from make_ui_pictures import round_button

SOURCE = ROOT / "painting" / "FigurasPixel.cpp"
OUT = "PixelGame"
THUMB_CELL = 22          # px per cell on a choice button (11 cells: 242 px)
CELL = 96                # a grid cell, drawn at its largest zoom it still reads well
COLOUR_BUTTON = 160      # palette button
RING = 208               # marker around the chosen colour
LOAD = 360               # loading frame
CARD = (300, 340)        # choice card
LOCK = 150               # padlock over a locked choice


def read_table():
    text = SOURCE.read_text(encoding="utf-8")
    body = text.split("// BEGIN FIGURAS", 1)[1].split("// END FIGURAS", 1)[0]
    pictures = []
    for chunk in re.split(r'\n    \{"', body)[1:]:
        name = chunk.split('"', 1)[0]
        colours = [tuple(int(v) for v in m) for m in re.findall(r"\{(\d+), (\d+), (\d+)\}", chunk)]
        rows = re.findall(r'"([.0-9]{11})"', chunk)
        if len(rows) != 11:
            raise SystemExit(f"make_pixel: picture {name} has {len(rows)} rows, not 11")
        pictures.append((name, colours, rows))
    if len(pictures) != 13:
        raise SystemExit(f"make_pixel: {len(pictures)} pictures in {SOURCE}, not 13")
    return pictures


def thumbnail(colours, rows):
    size = THUMB_CELL * 11
    c = Supersampled(size, size)
    for r, row in enumerate(rows):
        for k, ch in enumerate(row):
            if ch == ".":
                continue
            colour = colours[int(ch) - 1]
            x, y = k * THUMB_CELL, r * THUMB_CELL
            c.rounded(x + 0.5, y + 0.5, x + THUMB_CELL - 0.5, y + THUMB_CELL - 0.5, 4, colour + (255,),
                      outline=darker(colour, 0.8) + (255,), width=1.2)
    return c.result()


def cell():
    c = Supersampled(CELL, CELL)
    c.rounded(3, 3, CELL - 3, CELL - 3, 14, GREY + (255,))
    c.rounded(7, 7, CELL - 7, CELL - 7, 11, WHITE + (255,))
    return c.result()


def colour_button():
    s = COLOUR_BUTTON
    c = Supersampled(s, s)
    c.circle(s / 2, s / 2 + 5, s / 2 - 8, (120, 120, 120, 255))
    c.circle(s / 2, s / 2, s / 2 - 8, WHITE + (255,))
    c.ellipse(s * 0.24, s * 0.14, s * 0.52, s * 0.32, (255, 255, 255, 255))
    return c.result()


def number_disc():
    s = 84
    c = Supersampled(s, s)
    c.circle(s / 2, s / 2, s / 2 - 2, WHITE + (235,), outline=GREY_DARK + (255,), width=3)
    return c.result()


def ring():
    c = Supersampled(RING, RING)
    m = RING / 2
    c.circle(m, m, m - 4, INK + (255,))
    c.circle(m, m, m - 12, WHITE + (255,))
    c.circle(m, m, m - 30, INK + (255,))
    c.circle(m, m, m - 34, (0, 0, 0, 0))
    # Cut the middle out so the palette button shows through.
    inner = Supersampled(RING, RING)
    inner.circle(m, m, m - 34, (255, 255, 255, 255))
    picture = c.result()
    hole = inner.result().getchannel("A")
    alpha = picture.getchannel("A").point(lambda a: a)
    from PIL import ImageChops
    picture.putalpha(ImageChops.subtract(alpha, hole))
    return picture


def load_frame(step):
    c = Supersampled(LOAD, LOAD)
    colours = [CORAL, SUN, MINT, SKY_DARK]
    m = LOAD / 2
    spots = [(m, m - 100), (m + 100, m), (m, m + 100), (m - 100, m)]
    for i, ((x, y), colour) in enumerate(zip(spots, colours)):
        r = 52 if i == step else 32
        c.circle(x, y + 4, r, darker(colour, 0.75) + (255,))
        c.circle(x, y, r, colour + (255,))
        c.circle(x - r * 0.3, y - r * 0.3, r * 0.25, WHITE + (200,))
    return c.result()


def card():
    w, h = CARD
    c = Supersampled(w, h)
    c.rounded(6, 12, w - 6, h - 2, 36, darker(LAVENDER, 0.8) + (255,))
    c.rounded(6, 6, w - 6, h - 10, 36, WHITE + (255,))
    c.rounded(14, 14, w - 14, h - 18, 30, CREAM + (255,))
    return c.result()


def lock():
    c = Supersampled(LOCK, LOCK)
    m = LOCK / 2
    c.circle(m, m + 4, m - 4, (0, 0, 0, 60))
    c.circle(m, m, m - 6, WHITE + (250,), INK + (200,), 5)
    picture = c.result()
    art = emoji("🔒", int(LOCK * 0.56))
    picture.alpha_composite(art, ((LOCK - art.width) // 2, (LOCK - art.height) // 2))
    return picture


def zoom_icon(sign):
    def draw(c, cx, cy, r):
        lens = r * 0.42
        ox, oy = cx - r * 0.1, cy - r * 0.1
        c.line([(ox + lens * 0.7, oy + lens * 0.7), (cx + r * 0.62, cy + r * 0.62)], INK + (255,), r * 0.22)
        c.circle(ox, oy, lens + r * 0.09, INK + (255,))
        c.circle(ox, oy, lens - r * 0.03, WHITE + (255,))
        bar = lens * 0.55
        c.line([(ox - bar, oy), (ox + bar, oy)], INK + (255,), r * 0.12)
        if sign == "+":
            c.line([(ox, oy - bar), (ox, oy + bar)], INK + (255,), r * 0.12)
    return draw


def main():
    for k, (name, colours, rows) in enumerate(read_table()):
        save_png(thumbnail(colours, rows), f"{OUT}/Figura{k}")
    save_png(cell(), f"{OUT}/Celula")
    save_png(colour_button(), f"{OUT}/Cor")
    save_png(number_disc(), f"{OUT}/FundoNumero")
    save_png(ring(), f"{OUT}/Selecao")
    for step in range(4):
        save_png(load_frame(step), f"{OUT}/Load{step}")
    save_png(card(), f"{OUT}/Cartao")
    save_png(lock(), f"{OUT}/Cadeado", palette=False)
    save_png(round_button(SKY, zoom_icon("+")), f"{OUT}/BtnZoomMais")
    save_png(round_button(SKY, zoom_icon("-")), f"{OUT}/BtnZoomMenos")


if __name__ == "__main__":
    main()
