"""The painting screen's pictures: tool buttons, colour swatches, the cursor and the pencil grain.

Tool buttons are round 192 px with their emoji (pencil, sponge for the eraser, droplet for the
water colour, brush, stamp card); the swatches are 128 px paint blobs of one colour each, bright
and clear, and the cursor is a 96 px arrow drawn tip at the top left. The pencil texture is a
64x16 strip, white with a light grain across, which the stroke tints with its colour."""
import random

from content_kit import (CORAL, CREAM, GREEN, INK, LAVENDER, SKY, SUN, WHITE, Supersampled, darker, lighter,
                         save_png)
from make_ui_pictures import emoji_icon, round_button
from PIL import Image

TOOLS = {
    "BtnLapis": (SUN, "✏️"),
    "BtnBorracha": (SKY, "🧽"),
    "BtnAquarela": (LAVENDER, "💧"),
    "BtnPincel": (CORAL, "🖌️"),
    "BtnCarimbo": (GREEN, "⭐"),
    "BtnLixeira": (CREAM, "🗑️"),
    "BtnSalvar": (GREEN, "💾"),
    "BtnFiguras": (SUN, "🖼️"),
}
# name: colour; the order the swatch bar shows them
SWATCHES = {
    "Vermelho": (230, 40, 45), "Laranja": (255, 140, 20), "Amarelo": (255, 220, 0), "VerdeClaro": (120, 210, 60),
    "Verde": (20, 150, 60), "AzulClaro": (60, 190, 240), "Azul": (30, 80, 220), "Roxo": (140, 60, 200),
    "Rosa": (255, 110, 180), "Marrom": (140, 85, 40), "Preto": (30, 30, 30), "Branco": (255, 255, 255),
}
SWATCH = 128


def swatch(colour):
    c = Supersampled(SWATCH, SWATCH)
    cx = cy = SWATCH / 2
    c.circle(cx, cy + 4, 54, darker(INK, 0.9) + (90,))
    c.circle(cx, cy, 54, WHITE + (255,))
    c.circle(cx, cy, 47, colour + (255,))
    c.ellipse(cx - 28, cy - 36, cx + 6, cy - 18, lighter(colour, 0.5) + (200,))
    return c.result()


def thickness(width):
    c = Supersampled(160, 160)
    c.circle(80, 80, width / 2, WHITE + (255,))
    return c.result()


def arrow():
    c = Supersampled(96, 96)
    shape = [(6, 4), (6, 78), (26, 60), (40, 90), (54, 84), (40, 54), (66, 54)]
    c.polygon(shape, WHITE + (255,), INK + (255,), 6)
    return c.result()


def pencil_grain():
    rng = random.Random(7)
    picture = Image.new("RGBA", (64, 16), (255, 255, 255, 255))
    for x in range(64):
        for y in range(16):
            edge = min(y, 15 - y)
            alpha = 255 if edge > 2 else 150 + 35 * edge
            picture.putpixel((x, y), (255, 255, 255, max(0, alpha - rng.randrange(0, 70))))
    return picture


for name, (colour, char) in TOOLS.items():
    save_png(round_button(colour, emoji_icon(char)), f"Pintura/{name}")
for name, colour in SWATCHES.items():
    save_png(swatch(colour), f"Pintura/Cor{name}")
for i, width in enumerate((24, 48, 76, 108)):
    save_png(thickness(width), f"Pintura/Espessura{i + 1}")
save_png(arrow(), "Pintura/Seta")
save_png(pencil_grain(), "Pintura/TexturaLapis", palette=False)
