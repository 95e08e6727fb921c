"""Pictures of the lesson activities, rendered from Noto Color Emoji.

Answer pictures are 256 px stickers (a white rim and a soft shadow so they read on every lesson
background). The homes of lesson 2 are larger rounded tiles in the colour of the place, since they
are the targets the animals are dragged into."""
from content_kit import (GREEN, ORANGE, SKY, SKY_DARK, WHITE, Supersampled, centred, darker, emoji, lighter,
                         save_png, sticker)

PICTURE = 256
HOME = 320

GAME1 = {"apple": "🍎", "banana": "🍌", "grapes": "🍇", "orange": "🍊", "strawberry": "🍓"}
GAME2_ANIMALS = {"cat": "🐱", "dog": "🐶", "fish": "🐟", "duck": "🦆",
                 "bird": "🐦", "bee": "🐝", "cow": "🐮", "pig": "🐷"}
# home: (emoji, tile colour)
GAME2_HOMES = {"house": ("🏠", ORANGE), "water": ("🌊", SKY_DARK), "sky": ("⛅", SKY), "farm": ("🚜", GREEN)}


def answer_picture(char):
    return centred(sticker(emoji(char, PICTURE - 44), border=8, shadow=6), PICTURE, PICTURE)


def home_tile(char, colour):
    c = Supersampled(HOME, HOME)
    c.rounded(8, 18, HOME - 8, HOME - 6, 60, darker(colour, 0.72) + (255,))
    c.rounded(8, 8, HOME - 8, HOME - 16, 60, WHITE + (255,))
    c.rounded(17, 17, HOME - 17, HOME - 25, 52, lighter(colour, 0.25) + (255,))
    c.paste(emoji(char, 210), HOME / 2, HOME / 2 - 4)
    return c.result()


def main():
    for name, char in GAME1.items():
        save_png(answer_picture(char), f"Jogos/Game1/{name}", palette=False)
    for name, char in GAME2_ANIMALS.items():
        save_png(answer_picture(char), f"Jogos/Game2/{name}", palette=False)
    for name, (char, colour) in GAME2_HOMES.items():
        save_png(home_tile(char, colour), f"Jogos/Game2/{name}", palette=False)


if __name__ == "__main__":
    main()
