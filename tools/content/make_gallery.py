"""The gallery panel of the main menu: its shelf, thumbnail frame, page marks and buttons.

Writes only Imagens/Galeria/:
- Prateleira: a 1500x56 wooden shelf board the thumbnails of a row stand on;
- MolduraFoto: the 400x280 white photo frame of a thumbnail (the picture lies inside, 360x240);
- IndicadorAtual / IndicadorOutro: 48 px page marks, the page on screen filled, the others a ring;
- BtnApagar (bin) and BtnCompartilhar (share arrow): round 192 px buttons of the enlarged picture;
- BotaoApagar: the 520x160 coral pill of the "yes, delete" answer (the scene writes its label).

The arrows and the close button are the shared SetaAvancar, SetaRetroceder and BtnFechar.
Run with Debian's /usr/bin/python3 (Pillow). Output is deterministic."""
from content_kit import (CORAL, CORAL_DARK, CREAM, GREY, GREY_DARK, INK, SKY, SKY_DARK, WHITE, Supersampled, darker,
                         lighter, save_png)
from make_ui_pictures import emoji_icon, round_button, wide_button

WOOD = (214, 160, 104)


def shelf(width=1500, height=56):
    """A board seen a little from above: a light top face, a darker front and a soft shadow."""
    c = Supersampled(width, height)
    c.rounded(6, 14, width - 6, height, 12, darker(WOOD, 0.45) + (90,))
    c.rounded(0, 10, width, height - 8, 12, darker(WOOD, 0.78) + (255,))
    c.rounded(0, 0, width, 22, 10, lighter(WOOD, 0.30) + (255,))
    for x in range(90, width - 60, 230):
        # the grain: a few long pale strokes on the front
        c.line([(x, 32), (x + 120, 32)], lighter(WOOD, 0.12) + (255,), 3)
    return c.result()


def photo_frame(width=400, height=280, border=20):
    c = Supersampled(width, height)
    c.rounded(6, 10, width - 2, height, 18, darker(INK, 0.9) + (70,))
    c.rounded(0, 0, width - 8, height - 8, 18, WHITE + (255,))
    c.rounded(border - 4, border - 4, width - 8 - border + 4, height - 8 - border + 4, 8, darker(CREAM, 0.93) + (255,))
    return c.result()


def page_mark(filled, size=48):
    c = Supersampled(size, size)
    r = size / 2 - 3
    if filled:
        c.circle(size / 2, size / 2, r, WHITE + (255,))
        c.circle(size / 2, size / 2, r - 5, SKY_DARK + (255,))
    else:
        c.circle(size / 2, size / 2, r, GREY_DARK + (255,))
        c.circle(size / 2, size / 2, r - 7, lighter(GREY, 0.5) + (255,))
    return c.result()


def main():
    pictures = {
        "Galeria/Prateleira": shelf(),
        "Galeria/MolduraFoto": photo_frame(),
        "Galeria/IndicadorAtual": page_mark(True),
        "Galeria/IndicadorOutro": page_mark(False),
        "Galeria/BtnApagar": round_button(CORAL, emoji_icon("🗑️")),
        "Galeria/BtnCompartilhar": round_button(SKY, emoji_icon("📤")),
        "Galeria/BotaoApagar": wide_button(520, 160, CORAL_DARK),
    }
    for name, picture in pictures.items():
        save_png(picture, name)


if __name__ == "__main__":
    main()
