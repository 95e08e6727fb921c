"""Stand-in camera movies for the AR tracker: a book page moved in perspective over a desk, with a
little defocus and sensor noise, sliding out of the picture and coming back, and the true pose of
every frame beside the movie.

The camera is the tracker's assumed model (640 x 480, 60 degrees across, principal point in the
middle). Poses are OpenCV's: page -> camera rotation (row-major) and the page middle in metres,
x right, y down, z forward; the page's x runs to its right, y down it, z into it. The corners are
the page's TL, TR, BR, BL in pixels.

Writes content/Camera/Livro/Pagina2.mp4 and Pagina2.poses.csv (and the same for Pagina6 and Pagina10)."""
import math
import random
import subprocess
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter

from content_kit import IMAGES, ROOT

WIDTH, HEIGHT, FPS = 640, 480, 30
SECONDS = 5
FOCAL = (WIDTH / 2) / math.tan(math.radians(30))
PAGE_WIDTH_M = 0.20
OUT = ROOT / "content" / "Camera" / "Livro"


def matmul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def inverse(m):
    a, b, c = m[0]
    d, e, f = m[1]
    g, h, i = m[2]
    det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g)
    return [[(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det],
            [(f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det],
            [(d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det]]


def rotation(tilt, yaw, turn):
    def rx(a):
        c, s = math.cos(a), math.sin(a)
        return [[1, 0, 0], [0, c, -s], [0, s, c]]

    def ry(a):
        c, s = math.cos(a), math.sin(a)
        return [[c, 0, s], [0, 1, 0], [-s, 0, c]]

    def rz(a):
        c, s = math.cos(a), math.sin(a)
        return [[c, -s, 0], [s, c, 0], [0, 0, 1]]

    return matmul(matmul(rx(math.radians(tilt)), ry(math.radians(yaw))), rz(math.radians(turn)))


def desk(seed):
    rng = random.Random(seed)
    wood = Image.new("RGB", (WIDTH, HEIGHT), (150, 112, 80))
    d = ImageDraw.Draw(wood)
    for _ in range(160):  # grain: long thin streaks
        y = rng.uniform(0, HEIGHT)
        shade = rng.randint(-28, 28)
        colour = (150 + shade, 112 + shade, 80 + shade // 2)
        d.line([(0, y), (WIDTH, y + rng.uniform(-14, 14))], fill=colour, width=rng.randint(1, 4))
    wood = wood.filter(ImageFilter.GaussianBlur(1.2))
    d = ImageDraw.Draw(wood)
    d.rectangle([430, 300, 620, 470], fill=(236, 236, 228))  # a sheet of squared paper
    for x in range(430, 621, 12):
        d.line([(x, 300), (x, 470)], fill=(180, 196, 220))
    for y in range(300, 471, 12):
        d.line([(430, y), (620, y)], fill=(180, 196, 220))
    d.line([(40, 420), (300, 380)], fill=(230, 190, 40), width=10)  # a pencil
    d.ellipse([480, 30, 600, 150], outline=(90, 60, 40), width=6)  # a mug ring
    return wood


def pose_at(t):
    """The page's way: a gentle sway, out to the right at 1.5-2.3 s, back by 3.1 s, still to the end."""
    sway = math.sin(t * 2.1)
    x = 0.01 * sway
    if 1.5 <= t < 2.3:
        x += (t - 1.5) / 0.8 * 0.45
    elif 2.3 <= t < 2.6:
        x += 0.45
    elif 2.6 <= t < 3.4:
        x += 0.45 * (1 - (t - 2.6) / 0.8)
    still = t >= 3.4
    tilt = -32 + (0 if still else 6 * math.sin(t * 1.3))  # the top edge away, as a page on a desk
    yaw = 0 if still else 8 * math.sin(t * 0.9)
    turn = 4 if still else 4 + 5 * math.sin(t * 0.7)
    return rotation(tilt, yaw, turn), [x, 0.01, 0.42]


def homography(r, t, page_size, metres_per_px):
    k = [[FOCAL, 0, WIDTH / 2], [0, FOCAL, HEIGHT / 2], [0, 0, 1]]
    rt = [[r[0][0], r[0][1], t[0]], [r[1][0], r[1][1], t[1]], [r[2][0], r[2][1], t[2]]]
    w, h = page_size
    m = metres_per_px
    to_m = [[m, 0, -w / 2 * m], [0, m, -h / 2 * m], [0, 0, 1]]
    return matmul(matmul(k, rt), to_m)


def apply(h, x, y):
    d = h[2][0] * x + h[2][1] * y + h[2][2]
    return ((h[0][0] * x + h[0][1] * y + h[0][2]) / d, (h[1][0] * x + h[1][1] * y + h[1][2]) / d)


def movie(page_number, seed):
    full = Image.open(IMAGES / "Livro" / f"Pagina{page_number}.png").convert("RGB")
    # Shrink the page near the size it is seen at, so the warp does not alias.
    seen = FOCAL * PAGE_WIDTH_M / 0.42
    page = full.resize((int(seen * 1.5), int(seen * 1.5 * full.height / full.width)), Image.LANCZOS)
    mask = Image.new("L", page.size, 255)
    background = desk(seed)
    rng = random.Random(seed)
    OUT.mkdir(parents=True, exist_ok=True)
    name = f"Pagina{page_number}"
    ffmpeg = subprocess.Popen(
        ["ffmpeg", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", f"{WIDTH}x{HEIGHT}",
         "-r", str(FPS), "-i", "-", "-an", "-c:v", "mpeg4", "-q:v", "5", "-pix_fmt", "yuv420p",
         "-fflags", "+bitexact", "-flags:v", "+bitexact", str(OUT / f"{name}.mp4")],
        stdin=subprocess.PIPE)
    lines = ["frame,r00,r01,r02,r10,r11,r12,r20,r21,r22,tx,ty,tz,tlx,tly,trx,try,brx,bry,blx,bly"]
    for i in range(SECONDS * FPS):
        r, t = pose_at(i / FPS)
        h = homography(r, t, page.size, PAGE_WIDTH_M / page.width)
        inv = inverse(h)
        coeffs = [inv[0][0] / inv[2][2], inv[0][1] / inv[2][2], inv[0][2] / inv[2][2],
                  inv[1][0] / inv[2][2], inv[1][1] / inv[2][2], inv[1][2] / inv[2][2],
                  inv[2][0] / inv[2][2], inv[2][1] / inv[2][2]]
        warped = page.transform((WIDTH, HEIGHT), Image.PERSPECTIVE, coeffs, Image.BILINEAR)
        cover = mask.transform((WIDTH, HEIGHT), Image.PERSPECTIVE, coeffs, Image.BILINEAR)
        frame = Image.composite(warped, background, cover).filter(ImageFilter.GaussianBlur(0.7))
        # Light that flickers a little from frame to frame; the encoder adds its own noise.
        frame = frame.point(lambda v, g=1 + 0.04 * (rng.random() - 0.5): min(255, int(v * g)))
        ffmpeg.stdin.write(frame.tobytes())
        corners = [apply(h, 0, 0), apply(h, page.width, 0), apply(h, page.width, page.height), apply(h, 0, page.height)]
        values = [v for row in r for v in row] + t + [c for p in corners for c in p]
        lines.append(",".join([str(i)] + [f"{v:.6f}" for v in values]))
    ffmpeg.stdin.close()
    if ffmpeg.wait() != 0:
        raise SystemExit("ffmpeg failed")
    (OUT / f"{name}.poses.csv").write_text("\n".join(lines) + "\n")


def main():
    movie(2, 21)
    movie(6, 61)
    movie(10, 101)


if __name__ == "__main__":
    main()
