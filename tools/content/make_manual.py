#!/usr/bin/python3
"""Pictures of the manual: real screenshots of the app's own screens, shrunk and framed, plus the
manual's arrows and text box.

The screens come from the built app run headless with driver scripts, so this needs a built
`meadow-steps`: pass its path as the first argument or in $MEADOW_APP (default
build/app/meadow-steps). The runs are deterministic (fixed --seed, size and a fresh data folder),
so the pictures are byte-identical from run to run of the same build and content.

Writes only content/Resources/Imagens/Manual/*.png."""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image

from content_kit import CREAM, IMAGES, INK, ROOT, SUN_DARK, WHITE, Supersampled, save_png

SHOT = (1280, 720)       # size the app runs at for the screenshots
PICTURE = (960, 540)     # size of the page picture, before its frame
FRAME = 8

# The pupil's way to each screen, from the activity menu as the scripts start.
BEGIN = [
    "set-pref usuario aluno1",
    "set-pref atvCompletasaluno1 N|N|N|N|N|N|N|N|N|N",
    "set-pref atvCompletasRAaluno1 N|N|N|N|N|N|N|N|N|N",
    "wait 0.5",
]
TO_MENU = BEGIN + ["tap BtnFechar", "wait 2.5", "expect scene menuPrincipal", "wait 1"]
TO_LESSON = BEGIN + ["tap Numero1", "wait 7.1", "expect scene Didaticos", "wait 2.5",
                     "expect active Game1(Clone)"]
# With --seed 1 lesson 1 asks for apple, strawberry, grapes, orange and banana.
TO_REWARD = TO_LESSON + ["tap apple0", "wait 5", "tap strawberry4", "wait 5", "tap grapes2", "wait 5",
                         "tap orange3", "wait 5", "tap banana1", "wait 2.5",
                         "expect active CanvasRecompensa"]

SCREENS = {
    "TelaMenuPrincipal": TO_MENU,
    "TelaConfiguracoes": TO_MENU + ["tap BtnConfiguracoes", "wait 0.5"],
    "TelaMenuAtividades": BEGIN,
    "TelaLicao": TO_LESSON,
    "TelaRecompensa": TO_REWARD,
}


def capture(app, name, steps, work):
    shot = work / f"{name}.png"
    script = work / f"{name}.txt"
    script.write_text("\n".join(steps + [f"screenshot {shot}", "wait 0.1", "quit"]) + "\n")
    data = work / f"data-{name}"
    data.mkdir()
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("MEADOW_SCREENSHOT_DIR", None)
    subprocess.run([str(app), "--headless", "--start-scene", "MenuDidaticos", "--seed", "1",
                    "--size", f"{SHOT[0]}x{SHOT[1]}", "--script", str(script), "--data-dir", str(data)],
                   check=True, env=env, stdout=subprocess.DEVNULL, cwd=ROOT)
    return Image.open(shot).convert("RGB")


def framed(screen):
    small = screen.resize(PICTURE, Image.LANCZOS)
    out = Image.new("RGB", (PICTURE[0] + 2 * FRAME, PICTURE[1] + 2 * FRAME), INK)
    out.paste(small, (FRAME, FRAME))
    return out


def arrow_head():
    """Points left; the tip touches the left edge, half-way up. The manual draws the shaft as a
    plain bar of any length behind it."""
    w, h = 110, 100
    s = Supersampled(w, h)
    s.polygon([(8, 50), (102, 8), (102, 92)], SUN_DARK, outline=WHITE, width=6)
    return s.result()


def text_box():
    w, h = 600, 220
    s = Supersampled(w, h)
    s.rounded(6, 6, w - 6, h - 6, 36, CREAM + (245,), outline=INK, width=8)
    return s.result()


def main():
    app = Path(sys.argv[1] if len(sys.argv) > 1 else os.environ.get("MEADOW_APP", ROOT / "build/app/meadow-steps"))
    if not app.is_file():
        sys.exit(f"make_manual: no built app at {app}; build meadow-steps first or pass its path")
    # The main menu only opens when the manual's template finds all its pictures, so the drawn
    # pieces come first and a missing page picture is stood in by a blank one until captured.
    save_png(arrow_head(), "Manual/PontaSeta")
    save_png(text_box(), "Manual/CaixaTexto")
    for name in SCREENS:
        if not (IMAGES / "Manual" / f"{name}.png").exists():
            save_png(framed(Image.new("RGB", SHOT, WHITE)), f"Manual/{name}")
    with tempfile.TemporaryDirectory() as folder:
        work = Path(folder)
        for name, steps in SCREENS.items():
            save_png(framed(capture(app, name, steps, work)), f"Manual/{name}", palette=False)


if __name__ == "__main__":
    main()
