"""The selfie screen: its stickers, buttons and companion, and the stand-in camera.

Stickers are Noto Color Emoji with a white rim, 300 px (hats, crowns, glasses, animal ears and
noses, hearts, stars, the course's fruits and animals), laid on the camera picture at that size.
The filter box shows each one on a 200 px card. The shutter, the filter-box button and the
companion "Buddy" (a bee with a speech bubble) are drawn in the soft palette.

The stand-in camera (content/Camera/pupil.png and a 2 s looping pupil.mp4 without sound) is a
cartoon child at a desk, 640x480 like a plain webcam, for the headless runs and the tests.
Run with an argument "camera" to make only the camera files (ffmpeg is needed for the movie)."""
import math
import subprocess
import sys

from content_kit import (CORAL, CORAL_DARK, CREAM, GREEN, INK, LAVENDER, LAVENDER_DARK, ORANGE, PINK, ROOT, SKY,
                         SKY_DARK, SUN, SUN_DARK, WHITE, Supersampled, centred, darker, emoji, lighter, save_png,
                         sticker)
from make_ui_pictures import emoji_icon, round_button

STICKER = 300
CARD = 200
# file name: (emoji, the part of the glyph kept as (left, top, right, bottom) fractions, or None)
STICKERS = {
    "Coroa": ("👑", None),
    "Cartola": ("🎩", None),
    "Bone": ("🧢", None),
    "Laco": ("🎀", None),
    "OculosEscuros": ("🕶️", None),
    "Oculos": ("👓", None),
    "Disfarce": ("🥸", None),
    "OrelhasCoelho": ("🐰", (0.0, 0.0, 1.0, 0.52)),
    "OrelhasGato": ("🐱", (0.0, 0.0, 1.0, 0.42)),
    "NarizPorco": ("🐽", None),
    "Coracao": ("❤️", None),
    "Coracoes": ("💕", None),
    "Estrela": ("🌟", None),
    "Maca": ("🍎", None),
    "Banana": ("🍌", None),
    "Cachorro": ("🐶", None),
}

CAMERA_SIZE = (640, 480)
MOVIE_FPS = 12
MOVIE_FRAMES = 24


def part_of(picture, box):
    if box is None:
        return picture
    w, h = picture.size
    cut = picture.crop((round(box[0] * w), round(box[1] * h), round(box[2] * w), round(box[3] * h)))
    return cut.crop(cut.getbbox())


def sticker_picture(char, box):
    glyph = part_of(emoji(char, 512), box)
    k = (STICKER - 44) / max(glyph.size)
    glyph = glyph.resize((round(glyph.width * k), round(glyph.height * k)))
    return centred(sticker(glyph, border=8, shadow=6), STICKER, STICKER)


def card(picture):
    c = Supersampled(CARD, CARD)
    c.rounded(6, 14, CARD - 6, CARD - 4, 40, darker(LAVENDER, 0.72) + (255,))
    c.rounded(6, 6, CARD - 6, CARD - 12, 40, WHITE + (255,))
    c.rounded(14, 14, CARD - 14, CARD - 20, 32, lighter(LAVENDER, 0.55) + (255,))
    small = picture.resize((CARD - 36, CARD - 36))
    c.paste(small, CARD / 2, CARD / 2 - 4)
    return c.result()


def shutter():
    size = 240
    c = Supersampled(size, size)
    cx, cy, r = size / 2, size / 2 - 4, size / 2 - 8
    c.circle(cx, cy + 8, r, darker(CORAL, 0.7) + (255,))
    c.circle(cx, cy, r, WHITE + (255,))
    c.circle(cx, cy, r - 14, CORAL + (255,))
    c.circle(cx, cy, r - 30, WHITE + (255,))
    c.paste(emoji("📸", 110), cx, cy)
    return c.result()


def buddy():
    w, h = 420, 400
    c = Supersampled(w, h)
    # speech bubble "Sorria!"
    c.rounded(150, 10, 410, 120, 50, darker(SUN, 0.8) + (255,))
    c.rounded(150, 6, 410, 114, 50, WHITE + (255,))
    c.polygon([(190, 100), (230, 110), (170, 160)], WHITE + (255,))
    c.text(280, 60, "Sorria!", 50, INK + (255,))
    c.paste(sticker(emoji("🐝", 230), border=8, shadow=6), 160, 270)
    return c.result()


def draw_child(c, w, h, sway, blink):
    """A cartoon child at a desk; sway moves the head, blink closes the eyes."""
    # wall, window and a shelf
    c.rounded(0, 0, w, h, 0, (250, 236, 214, 255))
    c.rounded(40, 50, 220, 230, 12, WHITE + (255,))
    c.rounded(52, 62, 208, 218, 6, SKY + (255,))
    c.circle(170, 100, 26, SUN + (255,))
    c.rounded(430, 110, 610, 126, 6, darker(ORANGE, 0.7) + (255,))
    c.paste(emoji("🧸", 70), 470, 80)
    c.paste(emoji("📚", 64), 560, 82)
    hx, hy = w / 2 + sway, h * 0.47
    # body
    c.ellipse(hx - 150, hy + 110, hx + 150, hy + 400, SKY_DARK + (255,))
    c.rounded(hx - 36, hy + 90, hx + 36, hy + 140, 18, (236, 188, 150, 255))
    # hair behind, face, hair on top
    c.ellipse(hx - 122, hy - 140, hx + 122, hy + 100, (120, 72, 44, 255))
    c.ellipse(hx - 105, hy - 110, hx + 105, hy + 120, (245, 202, 168, 255))
    c.ellipse(hx - 112, hy - 150, hx + 112, hy - 40, (120, 72, 44, 255))
    # cheeks, eyes, smile
    c.circle(hx - 62, hy + 42, 16, lighter(CORAL, 0.3) + (255,))
    c.circle(hx + 62, hy + 42, 16, lighter(CORAL, 0.3) + (255,))
    for ex in (hx - 40, hx + 40):
        if blink:
            c.line([(ex - 14, hy + 4), (ex + 14, hy + 4)], INK + (255,), 5)
        else:
            c.circle(ex, hy + 2, 13, INK + (255,))
            c.circle(ex + 4, hy - 3, 4, WHITE + (255,))
    c.draw.arc(c.box(hx - 38, hy + 26, hx + 38, hy + 78), 15, 165, fill=CORAL_DARK + (255,), width=c.s(6))
    # desk
    c.rounded(-10, h - 60, w + 10, h + 10, 0, darker(ORANGE, 0.8) + (255,))


def camera_frame(i):
    w, h = CAMERA_SIZE
    c = Supersampled(w, h)
    sway = 14 * math.sin(2 * math.pi * i / MOVIE_FRAMES)
    draw_child(c, w, h, sway, blink=i in (9, 10))
    return c.result().convert("RGB")


def make_camera():
    folder = ROOT / "content" / "Camera"
    folder.mkdir(parents=True, exist_ok=True)
    camera_frame(0).save(folder / "pupil.png", optimize=True)
    frames = b"".join(camera_frame(i).tobytes() for i in range(MOVIE_FRAMES))
    w, h = CAMERA_SIZE
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24",
                    "-s", f"{w}x{h}", "-r", str(MOVIE_FPS), "-i", "-", "-c:v", "mpeg4", "-q:v", "5",
                    "-pix_fmt", "yuv420p", "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:v", "+bitexact",
                    str(folder / "pupil.mp4")], input=frames, check=True)


def main():
    if sys.argv[1:] != ["camera"]:
        for name, (char, box) in STICKERS.items():
            picture = sticker_picture(char, box)
            save_png(picture, f"Selfie/Filtros/{name}", palette=False)
            save_png(card(picture), f"Selfie/Cartoes/{name}", palette=False)
        save_png(shutter(), "Selfie/BtnFoto", palette=False)
        save_png(round_button(LAVENDER, emoji_icon("✨")), "Selfie/BtnFiltros", palette=False)
        save_png(round_button(CORAL, emoji_icon("🧽")), "Selfie/BtnLimpar", palette=False)
        save_png(buddy(), "Selfie/Buddy", palette=False)
    make_camera()


if __name__ == "__main__":
    main()
