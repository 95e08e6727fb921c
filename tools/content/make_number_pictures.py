"""The lesson numbers: the ten buttons of the activity menu (Imagens/MenuDidatico/Numero<n>) and the
animated numbers of the activity host (Imagens/Numeros/<n>/<n>_<i>, eight 256x256 frames).

The frame animation ends on frame 0 when it does not loop, and shows frame 0 twice per cycle when
it does, so frame 0 is the number at rest; frames 1 to 7 pop it up and let it wobble back."""
import math

from content_kit import INK, LESSON_COLOURS, WHITE, Supersampled, darker, lighter, save_png
from PIL import Image

MENU_SIZE = 300
FRAME_SIZE = 256
# (scale, rotation in degrees) of frames 0..7
FRAMES = [(1.00, 0), (0.78, -4), (1.16, 9), (0.94, -7), (1.07, 5), (0.97, -3), (1.02, 1.5), (1.00, 0)]


def badge(number, size, colour):
    """A flower-shaped badge: eight round petals, a white ring and the number in the middle."""
    c = Supersampled(size, size)
    cx = cy = size / 2
    petal_r = size * 0.16
    ring = size * 0.30
    for k in range(8):
        a = k * math.pi / 4
        c.circle(cx + ring * math.cos(a), cy + 6 + ring * math.sin(a), petal_r, darker(colour, 0.72) + (255,))
    for k in range(8):
        a = k * math.pi / 4
        c.circle(cx + ring * math.cos(a), cy + ring * math.sin(a), petal_r, colour + (255,))
    c.circle(cx, cy, size * 0.33, WHITE + (255,))
    c.circle(cx, cy, size * 0.29, lighter(colour, 0.25) + (255,))
    digits = str(number)
    text_size = size * (0.36 if len(digits) == 1 else 0.28)
    c.text(cx, cy + size * 0.01, digits, text_size, WHITE + (255,), stroke=size * 0.025, stroke_fill=INK + (255,))
    return c


def frame(base, scale, degrees):
    """Scales and turns the supersampled badge about its centre, then shrinks it to the frame size."""
    big = base.image
    w, h = big.size
    scaled = big.resize((max(1, round(w * scale)), max(1, round(h * scale))), Image.BICUBIC)
    turned = scaled.rotate(degrees, resample=Image.BICUBIC, expand=True)
    canvas = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    canvas.alpha_composite(turned.crop(((turned.width - w) // 2, (turned.height - h) // 2,
                                        (turned.width - w) // 2 + w, (turned.height - h) // 2 + h)))
    return canvas.resize((FRAME_SIZE, FRAME_SIZE), Image.LANCZOS)


def main():
    for n in range(1, 11):
        colour = LESSON_COLOURS[n - 1]
        save_png(badge(n, MENU_SIZE, colour).result(), f"MenuDidatico/Numero{n}")
        # Drawn a little smaller than the frame so the largest pop (x1.16) still fits.
        base = badge(n, int(FRAME_SIZE * 0.84), colour)
        padded = Supersampled(FRAME_SIZE, FRAME_SIZE)
        off = (padded.image.width - base.image.width) // 2
        padded.image.alpha_composite(base.image, (off, off))
        for i, (scale, degrees) in enumerate(FRAMES):
            save_png(frame(padded, scale, degrees), f"Numeros/{n}/{n}_{i}")


if __name__ == "__main__":
    main()
