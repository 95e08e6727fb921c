"""Lesson 5, "My house": the pictures, the rooms and the spoken words of Game5.

Pictures (Imagens/Jogos/Game5/<word>) are 256 px Noto Color Emoji stickers, seven for each part of
the activity. The rooms (Imagens/Jogos/Game5/<room>) are the five drop targets: rounded tiles in
the room's colour with its emoji and its English name, so the pupil sees and reads the word.
The words (Audios/Game5/<word>) are lines of spoken_lines.tsv, spoken by make_speech.py.

Which picture goes to which room is fixed by the activity's target table: picture n of part p
goes to the room with code Ids[n][p] (codes 0 kitchen, 1 bedroom, 2 bathroom, 3 living room,
4 garden), so the lists below are in picture-number order."""

from content_kit import (CORAL, GREEN, INK, LAVENDER, ORANGE, SKY, WHITE, Supersampled, centred,
                         darker, emoji, font, lighter, save_png, sticker)
from speech import spoken

PICTURE = 256
ROOM = (320, 380)

# The target table of the activity: Ids[n] = (room code in part 0, room code in part 1).
IDS = [(0, 0), (0, 1), (1, 2), (1, 2), (2, 3), (3, 4), (4, 4)]

# code: (file name, label, emoji, tile colour)
ROOMS = [
    ("kitchen", "kitchen", "🍽️", ORANGE),
    ("bedroom", "bedroom", "🛌", LAVENDER),
    ("bathroom", "bathroom", "🚿", SKY),
    ("livingroom", "living room", "🛋️", CORAL),
    ("garden", "garden", "🌳", GREEN),
]

# Per part, picture n: (file name, emoji, the room it belongs in).
PARTS = [
    [("pan", "🍳", "kitchen"),
     ("spoon", "🥄", "kitchen"),
     ("bed", "🛏️", "bedroom"),
     ("teddy", "🧸", "bedroom"),
     ("toothbrush", "🪥", "bathroom"),
     ("tv", "📺", "livingroom"),
     ("flower", "🌷", "garden")],
    [("bowl", "🥣", "kitchen"),
     ("clock", "⏰", "bedroom"),
     ("bathtub", "🛁", "bathroom"),
     ("soap", "🧼", "bathroom"),
     ("piano", "🎹", "livingroom"),
     ("snail", "🐌", "garden"),
     ("butterfly", "🦋", "garden")],
]


def check_table():
    """The rooms above must be the ones the activity's table names."""
    for p, part in enumerate(PARTS):
        for n, (_, _, room) in enumerate(part):
            if ROOMS[IDS[n][p]][0] != room:
                raise SystemExit(f"part {p} picture {n}: {room} is not room {IDS[n][p]} of the table")


def answer_picture(char):
    return centred(sticker(emoji(char, PICTURE - 44), border=8, shadow=6), PICTURE, PICTURE)


def label_font(text, width):
    size = 52
    while size > 20 and font(size).getlength(text) > width:
        size -= 2
    return size


def room_tile(char, label, colour, label_size):
    w, h = ROOM
    c = Supersampled(w, h)
    c.rounded(8, 20, w - 8, h - 6, 56, darker(colour, 0.72) + (255,))
    c.rounded(8, 8, w - 8, h - 18, 56, WHITE + (255,))
    c.rounded(18, 18, w - 18, h - 28, 48, lighter(colour, 0.3) + (255,))
    # A band for the name, so it reads on every tile colour.
    c.rounded(30, h - 118, w - 30, h - 42, 30, WHITE + (235,))
    c.paste(emoji(char, 190), w / 2, 140)
    c.text(w / 2, h - 80, label, label_size, INK + (255,))
    return c.result()



def main():
    check_table()
    # One size for all the names, the one the longest fits in.
    label_size = min(label_font(label, ROOM[0] - 80) for _, label, _, _ in ROOMS)
    for name, label, char, colour in ROOMS:
        save_png(room_tile(char, label, colour, label_size), f"Jogos/Game5/{name}", palette=False)
    for part in PARTS:
        for name, char, _ in part:
            save_png(answer_picture(char), f"Jogos/Game5/{name}", palette=False)
            spoken(f"Game5/{name}")


if __name__ == "__main__":
    main()
