"""Pictures and spoken words of lessons 3 (Toys: two puzzles) and 4 (Colours: find every thing of
the colour that is said).

Lesson 3: each toy (kite, teddy bear) is drawn on a rounded card of 560 px and cut into four
280 px pieces (Jogos/Game3/<toy>_0 top left, _1 top right, _2 bottom left, _3 bottom right), with
a board (Jogos/Game3/<toy>_board, 600 px: a faint ghost of the toy and the four places marked) and
the whole card (Jogos/Game3/<toy>) for the lesson title. Audios/Game3/<toy> says the word (spoken_lines.tsv).

Lesson 4: 320 px answer tiles (Jogos/Game4/<thing>) on one neutral card colour, so only the thing
itself shows its colour; Audios/Game4/<colour> asks for the things of that colour (spoken_lines.tsv).

Run with /usr/bin/python3 (Pillow). make_speech.py speaks the lines."""

from PIL import Image, ImageDraw

from content_kit import (CREAM, GREY_DARK, PINK, SKY, WHITE, Supersampled, darker,
                         emoji, lighter, multiply_alpha, save_png)
from speech import spoken

CARD = 560            # a whole toy; the board's places are its four quarters
PIECE = CARD // 2
BOARD = 600           # the card plus a 20 px frame
TILE = 320            # lesson 4 answer buttons

# toy: (emoji, card colour)
TOYS = {"kite": ("🪁", SKY), "teddy": ("🧸", PINK)}

THINGS = {"apple": "🍎", "strawberry": "🍓", "fire_engine": "🚒", "banana": "🍌", "chick": "🐤",
          "whale": "🐳", "jeans": "👖", "blueberries": "🫐", "frog": "🐸", "broccoli": "🥦"}
COLOURS = ("red", "yellow", "blue", "green")


def toy_card(char, colour):
    c = Supersampled(CARD, CARD)
    c.rounded(0, 0, CARD, CARD, 56, lighter(colour, 0.55) + (255,))
    c.rounded(10, 10, CARD - 10, CARD - 10, 48, lighter(colour, 0.8) + (255,))
    c.paste(emoji(char, 470), CARD / 2, CARD / 2)
    return c.result()


def piece(card, k):
    """Quarter k of the card, with a thin white edge so the pieces read apart on the tray."""
    x, y = (k % 2) * PIECE, (k // 2) * PIECE
    p = card.crop((x, y, x + PIECE, y + PIECE))
    edge = Image.new("RGBA", p.size, (0, 0, 0, 0))
    ImageDraw.Draw(edge).rectangle([1, 1, PIECE - 2, PIECE - 2], outline=WHITE + (200,), width=3)
    # The edge only where the piece itself is drawn (not over the card's transparent corners).
    edge.putalpha(Image.composite(edge.getchannel("A"), Image.new("L", p.size, 0), p.getchannel("A")))
    p.alpha_composite(edge)
    return p


def board(card, colour):
    c = Supersampled(BOARD, BOARD)
    c.rounded(0, 6, BOARD, BOARD, 64, darker(colour, 0.7) + (255,))
    c.rounded(0, 0, BOARD, BOARD - 6, 64, WHITE + (255,))
    c.rounded(14, 14, BOARD - 14, BOARD - 20, 52, lighter(colour, 0.85) + (255,))
    ghost = multiply_alpha(card.convert("LA").convert("RGBA"), 0.22)
    c.paste(ghost, BOARD / 2, BOARD / 2 - 3)
    # The four places: dashed lines between the quarters.
    mid, lo, hi = BOARD / 2, 20, BOARD - 20
    dash = darker(colour, 0.75) + (170,)
    for t in range(lo + 8, hi - 8, 28):
        c.line([(mid, t), (mid, t + 14)], dash, 5)
        c.line([(t, mid - 3), (t + 14, mid - 3)], dash, 5)
    return c.result()


def answer_tile(char):
    c = Supersampled(TILE, TILE)
    c.rounded(8, 18, TILE - 8, TILE - 6, 64, darker(GREY_DARK, 0.85) + (150,))
    c.rounded(8, 8, TILE - 8, TILE - 16, 64, WHITE + (255,))
    c.rounded(17, 17, TILE - 17, TILE - 25, 56, CREAM + (255,))
    c.paste(emoji(char, 224), TILE / 2, TILE / 2 - 4)
    return c.result()



def main():
    for name, (char, colour) in TOYS.items():
        card = toy_card(char, colour)
        save_png(card, f"Jogos/Game3/{name}", palette=False)
        for k in range(4):
            save_png(piece(card, k), f"Jogos/Game3/{name}_{k}", palette=False)
        save_png(board(card, colour), f"Jogos/Game3/{name}_board", palette=False)
        spoken(f"Game3/{name}")
    for name, char in THINGS.items():
        save_png(answer_tile(char), f"Jogos/Game4/{name}", palette=False)
    for colour in COLOURS:
        spoken(f"Game4/{colour}")


if __name__ == "__main__":
    main()
