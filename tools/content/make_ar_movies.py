"""Stand-in camera movies for the AR tracker: a book page moved in perspective over a desk, with a
little defocus and sensor noise, sliding out of the picture and coming back, and the true pose of
every frame beside the movie.

The camera is the tracker's assumed model (640 x 480, 60 degrees across, principal point in the
middle). Poses are OpenCV's: page -> camera rotation (row-major) and the page middle in metres,
x right, y down, z forward; the page's x runs to its right, y down it, z into it. The corners are
the page's TL, TR, BR, BL in pixels.

Writes content/Camera/Livro/Pagina2.mp4 and Pagina2.poses.csv (and the same for Pagina6 and Pagina10).

    make_ar_movies.py --conditions DIR [--size WxH] [--jpeg QUALITY]

writes instead, into DIR and not into the content, the movies of the conditions a child's hands
make, for measuring the tracker in the running app: shake.mp4 (8 s of the page going round an
ellipse at 2.5 turns a second, 19-33 px a frame at 640 across, with real motion blur), slide.mp4
(the page sliding in fast from the right, then held), hand.mp4 (a hand over 37 % of the page) and
glare.mp4 (a lamp's glare spot a third of the page across), each of page 2, at any size (the
camera model scales with it), each frame through JPEG at QUALITY when given."""
import io
import math
import random
import subprocess
import sys
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw, ImageFilter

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


# One row of a movie's .poses.csv a frame: its pose and the page's corners in the picture.
POSES_HEADER = "frame,r00,r01,r02,r10,r11,r12,r20,r21,r22,tx,ty,tz,tlx,tly,trx,try,brx,bry,blx,bly"


def open_movie(path, size, quality):
    """An MPEG-4 movie of the RGB frames written to its stdin, the same bytes on every run."""
    return subprocess.Popen(
        ["ffmpeg", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", f"{size[0]}x{size[1]}",
         "-r", str(FPS), "-i", "-", "-an", "-c:v", "mpeg4", "-q:v", str(quality), "-pix_fmt", "yuv420p",
         "-fflags", "+bitexact", "-flags:v", "+bitexact", str(path)],
        stdin=subprocess.PIPE)


def pose_row(i, r, t, corners):
    values = [v for row in r for v in row] + t + [c for p in corners for c in p]
    return ",".join([str(i)] + [f"{v:.6f}" for v in values])


def close_movie(ffmpeg, rows, poses):
    ffmpeg.stdin.close()
    if ffmpeg.wait() != 0:
        raise SystemExit("ffmpeg failed")
    poses.write_text("\n".join([POSES_HEADER] + rows) + "\n")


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
    ffmpeg = open_movie(OUT / f"{name}.mp4", (WIDTH, HEIGHT), 5)
    lines = []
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
        lines.append(pose_row(i, r, t, corners))
    close_movie(ffmpeg, lines, OUT / f"{name}.poses.csv")


class Camera:
    """The tracker's assumed camera model at a picture size."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.focal = (width / 2) / math.tan(math.radians(30))

    def homography(self, r, t, page_size, metres_per_px):
        k = [[self.focal, 0, self.width / 2], [0, self.focal, self.height / 2], [0, 0, 1]]
        rt = [[r[0][0], r[0][1], t[0]], [r[1][0], r[1][1], t[1]], [r[2][0], r[2][1], t[2]]]
        w, h = page_size
        m = metres_per_px
        to_m = [[m, 0, -w / 2 * m], [0, m, -h / 2 * m], [0, 0, 1]]
        return matmul(matmul(k, rt), to_m)


def shake_at(t):
    """Round an ellipse of 63 x 36 px (at 640 across) at 2.5 turns a second."""
    a = 2 * math.pi * 2.5 * t
    px = 0.45 / (320 / math.tan(math.radians(30)))  # metres a pixel at 0.45 m, 640 across
    return rotation(-(25 + 4 * math.sin(a * 0.3)), 0, 3 * math.sin(a * 0.7)), [63 * px * math.cos(a), 36 * px * math.sin(a), 0.45]


def slide_at(t):
    """In from beyond the right edge at 30 px a frame (at 640 across), then held."""
    px = 0.45 / (320 / math.tan(math.radians(30)))
    return rotation(-20, 0, 0), [max(0.0, 420 - 30 * 30 * t) * px, 0, 0.45]


def still_at(t):
    return rotation(-20, 3 * math.sin(t * 0.8), 4), [0.003 * math.sin(t * 2), 0, 0.45]


def hand(frame, corners, cover, share):
    """A child's hand over the page's bottom-right corner, reaching for its middle, as large as
    covers `share` of the page."""
    cover = cover.point(lambda v: 255 if v > 127 else 0)
    page = cover.histogram()[255]
    lo, hi = 0.0, 3.0
    for _ in range(14):
        mid = (lo + hi) / 2
        shape = Image.new("L", frame.size, 0)
        draw_hand(ImageDraw.Draw(shape), corners, mid, 255)
        covered = ImageChops.darker(shape, cover).histogram()[255]
        lo, hi = (mid, hi) if covered < share * page else (lo, mid)
    draw_hand(ImageDraw.Draw(frame), corners, hi, (224, 172, 140))


def draw_hand(d, corners, scale, skin):
    (ax, ay), (bx, by) = corners[2], [sum(c[i] for c in corners) / 4 for i in (0, 1)]
    length = math.hypot(bx - ax, by - ay)
    ux, uy = (bx - ax) / length, (by - ay) / length
    nx, ny = -uy, ux
    size = scale * math.hypot(corners[2][0] - corners[0][0], corners[2][1] - corners[0][1])
    px, py = ax + ux * 0.1 * size, ay + uy * 0.1 * size
    d.ellipse([px - 0.29 * size, py - 0.29 * size, px + 0.29 * size, py + 0.29 * size], fill=skin)
    for finger in range(4):
        side = (finger - 1.5) * 0.12 * size
        reach = (0.42 if finger in (0, 3) else 0.5) * size
        fx, fy = px + nx * side, py + ny * side
        d.line([(fx, fy), (fx + ux * reach + nx * side * 0.3, fy + uy * reach + ny * side * 0.3)], fill=skin, width=max(1, int(0.1 * size)))
    tx, ty = px + nx * 0.26 * size, py + ny * 0.26 * size
    d.line([(tx, ty), (tx + ux * 0.28 * size + nx * 0.14 * size, ty + uy * 0.28 * size + ny * 0.14 * size)], fill=skin,
           width=max(1, int(0.11 * size)))


def glare(frame, cover, centre, radius):
    """A lamp seen in the glossy page: white in its middle, fading out towards its edge."""
    spot = Image.new("L", frame.size, 0)
    d = ImageDraw.Draw(spot)
    for i in range(32, 0, -1):
        r = radius * i / 32
        d.ellipse([centre[0] - r, centre[1] - r, centre[0] + r, centre[1] + r],
                  fill=int(255 * min(1.0, 2 * (1 - (i - 1) / 32))))
    spot = Image.composite(spot, Image.new("L", frame.size, 0), cover)
    return Image.composite(Image.new("RGB", frame.size, (255, 255, 255)), frame, spot)


CONDITIONS = {"shake": (shake_at, 8), "slide": (slide_at, 3), "hand": (still_at, 3), "glare": (still_at, 3)}


def condition_movie(kind, out, size, jpeg, page_number=2, seed=23):
    way, seconds = CONDITIONS[kind]
    camera = Camera(*size)
    # The camera is 60 degrees across whatever its shape: a wide one sees less of the page's
    # height, so the page lies as much further as keeps it wholly in view.
    depth = max(1.0, (size[0] / size[1]) / (WIDTH / HEIGHT))
    full = Image.open(IMAGES / "Livro" / f"Pagina{page_number}.png").convert("RGB")
    seen = camera.focal * PAGE_WIDTH_M / (0.45 * depth)
    page = full.resize((int(seen * 1.5), int(seen * 1.5 * full.height / full.width)), Image.LANCZOS)
    mask = Image.new("L", page.size, 255)
    background = desk(seed).resize(size, Image.BILINEAR)
    out.mkdir(parents=True, exist_ok=True)
    ffmpeg = open_movie(out / f"{kind}.mp4", size, 4)
    lines = []
    exposure = [0, 1 / 12, 1 / 6, 1 / 4] if kind in ("shake", "slide") else [0]  # a quarter frame open
    for i in range(seconds * FPS):
        shots = []
        for dt in exposure:
            r, t = way((i + dt) / FPS)
            h = camera.homography(r, [t[0], t[1], t[2] * depth], page.size, PAGE_WIDTH_M / page.width)
            inv = inverse(h)
            coeffs = [inv[a][b] / inv[2][2] for a in range(3) for b in range(3)][:8]
            warped = page.transform(size, Image.PERSPECTIVE, coeffs, Image.BILINEAR)
            cover = mask.transform(size, Image.PERSPECTIVE, coeffs, Image.BILINEAR)
            shots.append(Image.composite(warped, background, cover))
        frame = shots[0]
        for n, shot in enumerate(shots[1:], 2):
            frame = Image.blend(frame, shot, 1 / n)
        r, t = way((i + sum(exposure) / len(exposure)) / FPS)  # the pose of the frame: the middle of its exposure
        t = [t[0], t[1], t[2] * depth]
        h = camera.homography(r, t, page.size, PAGE_WIDTH_M / page.width)
        corners = [apply(h, 0, 0), apply(h, page.width, 0), apply(h, page.width, page.height), apply(h, 0, page.height)]
        if kind == "hand":
            hand(frame, corners, cover, 0.37)
        elif kind == "glare":
            centre = apply(h, page.width * 0.55, page.height * 0.4)
            frame = glare(frame, cover, centre, 0.17 * math.hypot(corners[1][0] - corners[0][0], corners[1][1] - corners[0][1]))
        frame = frame.filter(ImageFilter.GaussianBlur(0.7 * size[0] / WIDTH))
        if jpeg:
            data = io.BytesIO()
            frame.save(data, "JPEG", quality=jpeg)
            frame = Image.open(io.BytesIO(data.getvalue())).convert("RGB")
        ffmpeg.stdin.write(frame.tobytes())
        lines.append(pose_row(i, r, t, corners))
    close_movie(ffmpeg, lines, out / f"{kind}.poses.csv")


def main():
    rest = sys.argv[1:]
    if rest and rest[0] == "--conditions":
        out, size, jpeg = Path(rest[1]), (WIDTH, HEIGHT), 0
        options = rest[2:]
        while options:
            name, value = options.pop(0), options.pop(0)
            if name == "--size":
                size = tuple(int(v) for v in value.split("x"))
            elif name == "--jpeg":
                jpeg = int(value)
            else:
                raise SystemExit(f"unknown option {name}")
        for kind in CONDITIONS:
            condition_movie(kind, out, size, jpeg)
        return
    movie(2, 21)
    movie(6, 61)
    movie(10, 101)


if __name__ == "__main__":
    main()
