"""Buttons, panels, the loading bar and the score stars, drawn in the soft palette.

Round buttons are 192 px, the main-menu tiles 400 px and the wide buttons 160 px high: all far
above the 96 px touch target of the 2208x1242 reference screen. Panels and bars have plain, even
edges so they can be 9-sliced (corner size = the radius given in the README); the panels the menus
use are also drawn at the size they are shown, so they look right stretched as a whole.

Also the language badges (a flag and its code) with the ring that marks the chosen one, and the
big stickers of the screens that are not ready yet."""
import math

from content_kit import (CORAL, CREAM, FONT_BOLD, GREEN, GREEN_DARK, GREY, GREY_DARK, INK, LAVENDER, MINT, ORANGE,
                         PINK, SKY, SKY_DARK, SUN, SUN_DARK, WHITE, Supersampled, centred, darker, emoji, lighter,
                         save_png, sticker, struck_out)
from PIL import Image, ImageFont

ROUND = 192
TILE = 400


def round_button(colour, draw_icon):
    """A coin-like button: darker rim below, white ring, soft highlight, icon in the middle."""
    c = Supersampled(ROUND, ROUND)
    r = ROUND / 2 - 6
    cx, cy = ROUND / 2, ROUND / 2 - 4
    c.circle(cx, cy + 8, r, darker(colour, 0.72) + (255,))
    c.circle(cx, cy, r, WHITE + (255,))
    c.circle(cx, cy, r - 7, colour + (255,))
    c.ellipse(cx - r * 0.55, cy - r * 0.8, cx + r * 0.35, cy - r * 0.35, lighter(colour, 0.35) + (255,))
    draw_icon(c, cx, cy, r - 7)
    return c.result()


def emoji_icon(char, fraction=0.62, muted=False):
    def draw(c, cx, cy, r):
        picture = emoji(char, int(2 * r * fraction))
        if muted:
            # the "off" state: mostly grey, so it reads as switched off before the bar is seen
            grey = picture.convert("LA").convert("RGBA")
            picture = Image.blend(picture, grey, 0.75)
        c.paste(picture, cx, cy)
    return draw


def glyph_icon(text, size_fraction=0.95):
    def draw(c, cx, cy, r):
        c.text(cx, cy + r * 0.04, text, r * size_fraction, WHITE + (255,), stroke=5, stroke_fill=INK + (255,))
    return draw


def cross_icon(c, cx, cy, r):
    d = r * 0.38
    for sign in (1, -1):
        pts = [(cx - d, cy - sign * d), (cx + d, cy + sign * d)]
        c.line(pts, INK + (255,), r * 0.30)
    for sign in (1, -1):
        pts = [(cx - d, cy - sign * d), (cx + d, cy + sign * d)]
        c.line(pts, WHITE + (255,), r * 0.19)


def arrow_points(cx, cy, r, direction):
    """A fat arrow pointing right (direction 1) or left (-1)."""
    shape = [(-0.50, -0.16), (0.02, -0.16), (0.02, -0.44), (0.52, 0.0), (0.02, 0.44), (0.02, 0.16), (-0.50, 0.16)]
    return [(cx + direction * x * r * 1.05, cy + y * r * 1.05) for x, y in shape]


def arrow_icon(direction):
    def draw(c, cx, cy, r):
        pts = arrow_points(cx, cy, r, direction)
        c.polygon(pts, WHITE + (255,), outline=INK + (255,), width=9)
        c.polygon(pts, WHITE + (255,))
    return draw


def back_icon(c, cx, cy, r):
    """A U-turn arrow: the way back, told apart from the plain left arrow."""
    rr = r * 0.36
    arc = [(cx + rr * math.cos(a), cy + rr * math.sin(a))
           for a in (math.radians(d) for d in range(-90, 91, 10))]
    path = [(cx - rr * 0.9, cy - rr)] + arc + [(cx - rr * 0.6, cy + rr)]
    head = [(cx - rr * 1.55, cy - rr), (cx - rr * 0.55, cy - rr * 1.9), (cx - rr * 0.55, cy - rr * 0.1)]
    for colour, width in ((INK, r * 0.30), (WHITE, r * 0.19)):
        c.line(path, colour + (255,), width)
    c.polygon(head, WHITE + (255,), outline=INK + (255,), width=r * 0.055)
    c.polygon(head, WHITE + (255,))
    # redraw the stem over the outline of the head so the two read as one shape
    c.line(path[:2], WHITE + (255,), r * 0.19)


def menu_tile(colour, char, label):
    c = Supersampled(TILE, TILE)
    m = 12
    c.rounded(m, m + 12, TILE - m, TILE - m, 84, darker(colour, 0.72) + (255,))
    c.rounded(m, m, TILE - m, TILE - m - 12, 84, WHITE + (255,))
    c.rounded(m + 9, m + 9, TILE - m - 9, TILE - m - 21, 76, colour + (255,))
    c.rounded(m + 40, m + 26, TILE - m - 40, m + 120, 50, lighter(colour, 0.30) + (255,))
    c.paste(emoji(char, 210), TILE / 2, 165)
    size = 54
    while ImageFont.truetype(FONT_BOLD, size).getlength(label) > TILE - 2 * m - 48:
        size -= 2
    c.text(TILE / 2, 318, label, size, WHITE + (255,), stroke=5, stroke_fill=INK + (255,))
    return c.result()


def panel(width, height, radius, border, border_colour, fill=CREAM, shadow=0):
    c = Supersampled(width, height)
    if shadow:
        c.rounded(0, shadow, width, height, radius, darker(border_colour, 0.80) + (110,))
    c.rounded(0, 0, width, height - shadow, radius, border_colour + (255,))
    c.rounded(border, border, width - border, height - shadow - border, radius - border, fill + (255,))
    return c.result()


def bar_track(width, height):
    c = Supersampled(width, height)
    r = height / 2
    c.rounded(0, 0, width, height, r, darker(GREY, 0.85) + (255,))
    c.rounded(5, 5, width - 5, height - 5, r - 5, CREAM + (255,))
    c.rounded(5, 5, width - 5, height * 0.45, r - 5, darker(CREAM, 0.94) + (255,))
    return c.result()


def bar_fill(width, height):
    c = Supersampled(width, height)
    r = height / 2
    c.rounded(0, 0, width, height, r, GREEN_DARK + (255,))
    c.rounded(5, 5, width - 5, height - 5, r - 5, GREEN + (255,))
    c.rounded(18, 11, width - 18, height * 0.42, (height * 0.42 - 11) / 2, lighter(GREEN, 0.45) + (255,))
    return c.result()


def star_points(cx, cy, outer, inner, points=5):
    pts = []
    for k in range(points * 2):
        a = -math.pi / 2 + k * math.pi / points
        rad = outer if k % 2 == 0 else inner
        pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    return pts


def star(fill, rim, shine):
    size = ROUND
    c = Supersampled(size, size)
    cx, cy = size / 2, size / 2 + 6
    c.polygon(star_points(cx, cy + 6, 84, 40), darker(rim, 0.8) + (120,), outline=darker(rim, 0.8) + (120,), width=14)
    c.polygon(star_points(cx, cy, 84, 40), fill + (255,), outline=rim + (255,), width=14)
    c.polygon(star_points(cx, cy, 84, 40), fill + (255,))
    if shine:
        c.polygon(star_points(cx - 10, cy - 12, 30, 14), lighter(fill, 0.6) + (255,))
    return c.result()


def wide_button(width, height, colour):
    """A pill-shaped button with no text: the scene puts its label on it, so one picture serves all."""
    c = Supersampled(width, height)
    r = (height - 12) / 2
    c.rounded(0, 12, width, height, r, darker(colour, 0.72) + (255,))
    c.rounded(0, 0, width, height - 12, r, WHITE + (255,))
    c.rounded(7, 7, width - 7, height - 19, r - 7, colour + (255,))
    c.rounded(r * 0.8, 16, width - r * 0.8, height * 0.36, (height * 0.36 - 16) / 2, lighter(colour, 0.35) + (255,))
    return c.result()


def text_field(width, height):
    """Where the pupil types: white, a calm blue rim, a faint shade along the top inside."""
    c = Supersampled(width, height)
    r = 34
    c.rounded(0, 0, width, height, r, SKY_DARK + (255,))
    c.rounded(7, 7, width - 7, height - 7, r - 7, darker(WHITE, 0.93) + (255,))
    c.rounded(7, 14, width - 7, height - 7, r - 7, WHITE + (255,))
    return c.result()


def language_badge(flag, code):
    """A cream coin with the country's flag and the language's code under it."""
    def draw(c, cx, cy, r):
        c.paste(emoji(flag, int(r * 1.25)), cx, cy - r * 0.22)
        c.text(cx, cy + r * 0.58, code, r * 0.42, WHITE + (255,), stroke=4, stroke_fill=INK + (255,))
    return round_button(CREAM, draw)


def language_ring(size):
    """Drawn over the chosen language's badge; the menu fades the others to almost nothing."""
    c = Supersampled(size, size)
    cx = cy = size / 2
    outer = size / 2 - 2
    for radius, colour in ((outer, WHITE), (outer - 6, SUN_DARK), (outer - 20, WHITE)):
        c.circle(cx, cy, radius, colour + (255,))
    c.circle(cx, cy, outer - 26, (0, 0, 0, 0))
    return c.result()


def big_sticker(char, size=360):
    return centred(sticker(emoji(char, size - 60), border=10, shadow=8), size, size)


def main():
    pictures = {
        "BtnMusicaON": round_button(SUN, emoji_icon("🎵")),
        "BtnMusicaOFF": struck_out(round_button(GREY, emoji_icon("🎵", muted=True))),
        "btNotificacoesLigado": round_button(SKY, emoji_icon("🔔")),
        "btNotificacoesDesligado": struck_out(round_button(GREY, emoji_icon("🔔", muted=True))),
        "BtnFechar": round_button(CORAL, cross_icon),
        "BtnVoltar": round_button(ORANGE, back_icon),
        "SetaAvancar": round_button(GREEN, arrow_icon(1)),
        "SetaRetroceder": round_button(GREEN, arrow_icon(-1)),
        "BtnAudio": round_button(LAVENDER, emoji_icon("🔊")),
        "BtnAjuda": round_button(MINT, glyph_icon("?")),
        "BtnRA": round_button(PINK, emoji_icon("📷")),
        "BtnAtividades": menu_tile(GREEN, "🧩", "Atividades"),
        "BtnPintar": menu_tile(ORANGE, "🎨", "Pintar"),
        "BtnGaleria": menu_tile(SKY_DARK, "🖼️", "Galeria"),
        "BtnConfiguracoes": menu_tile(SUN, "⚙️", "Configurações"),
        "BtnSair": menu_tile(CORAL, "🚪", "Sair"),
        "BtnScore": menu_tile(LAVENDER, "🏆", "Pontos"),
        "BtnSelfie": menu_tile(PINK, "📸", "Selfie"),
        # the main menu's small row and the settings panel (the scene writes the labels under them)
        "BtnConfiguracoesRedondo": round_button(SUN, emoji_icon("⚙️")),
        "BtnAlbum": round_button(MINT, emoji_icon("📒")),
        "BtnManual": round_button(SKY, emoji_icon("📖")),
        "BtnCreditos": round_button(LAVENDER, emoji_icon("🌟")),
        "BtnSairRedondo": round_button(CORAL, emoji_icon("🚪")),
        "BtnLogout": round_button(ORANGE, emoji_icon("👋")),
        "BtnAvaliar": round_button(SUN, emoji_icon("⭐")),
        "IdiomaPT": language_badge("🇧🇷", "PT"),
        "IdiomaEN": language_badge("🇺🇸", "EN"),
        "IdiomaES": language_badge("🇪🇸", "ES"),
        "CirculoIdioma": language_ring(232),
        "BotaoVerde": wide_button(520, 160, GREEN_DARK),
        "CampoTexto": text_field(960, 140),
        "Painel": panel(512, 512, 64, 10, GREEN),
        "CaixaMensagem": panel(1200, 640, 72, 12, SKY_DARK, shadow=14),
        "PainelGrande": panel(1760, 1040, 80, 14, GREEN, shadow=16),
        "PainelEntrada": panel(1200, 1060, 80, 14, GREEN, shadow=16),
        "BarraFundo": bar_track(1000, 72),
        "BarraPreenche": bar_fill(1000, 72),
        "Estrela": star(SUN, SUN_DARK, True),
        "EstrelaVazia": star(lighter(GREY, 0.5), GREY_DARK, False),
    }
    # stickers of the screens that are not ready yet (gradients and shadow: full colour)
    stickers = {"EmBrevePintar": "🎨", "EmBreveAlbum": "📒", "EmBreveSelfie": "📸", "EmBreveGaleria": "🖼️"}
    for name, picture in pictures.items():
        save_png(picture, name)
    for name, char in stickers.items():
        save_png(big_sticker(char), name, palette=False)


if __name__ == "__main__":
    main()
