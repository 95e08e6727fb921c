#!/usr/bin/env python3
"""Prints the app's table of figures for a low-end tablet, measured on a built app.

    bench/app_table.py [BUILD_DIR] [--against OLD_BUILD_DIR] [--rounds N] [--cores A,B | --all-cores]
                       [--rows GROUP,...]
                                   (default build-release/, 5 rounds, the last two cores this process may use,
                                    every group: startup, road, session, camera, idle, still, heavy, lesson, gallery)

Every process (the app, Xvfb, the school service) is pinned to two cores, the stand-in for a cheap
tablet, unless --all-cores. With --against, each round runs the old build right after the new one
(their order swapped every round) and the table gets a column for each.

Each figure is the median of N rounds of a fresh process:
- start-up to the first frame: from just before the process is started to the end of its first
  frame (the frame log's steady clock is the clock time.monotonic() reads), on a fresh data
  folder and on one where a pupil is logged in, offscreen, and in a window of an Xvfb of its own;
  in the same rounds the anchors, build/bench/bench_bare_first_frame: a bare SDL2 program to its
  first present, alone and with the first screen's two pictures decoded by libspng and drawn;
- peak RSS over tests/scripts/road.txt (the kernel's high-water mark of the child, wait4);
- the longest frame while a lesson loads: the frames of "LoadingJogos" on the way to
  "Didaticos" in that road run, and the first frame of "Didaticos";
- CPU at a static main menu (logged in), offscreen in real time and, when xvfb-run is there,
  in a window under Xvfb: CPU seconds over 5 s of wall time after 4 s to settle;
- the gallery page of six 2208x1242 pictures, from elsewhere (no small copies) and as the app
  keeps pictures it saved (their small copies in the data folder): the longest frame from the
  tap that opens it to the page shown, then the median and the longest frame while it stays open;
- lesson frames over 16.7 ms: a logged-in pupil's app started on the loading screen of lesson 1
  ("LoadingJogos", which loads "Didaticos" in the background as the lesson menu's tap does) and
  left to run 12 s in real time, in a window under Xvfb and offscreen: the share of the frames
  of "LoadingJogos" and "Didaticos" after the first one (start-up) that took over 16.7 ms. In a
  window a frame's time is its start to the next one's, the pacing wait included, so a frame
  over 16.7 ms is one shown late; offscreen it is the frame's own work;
- CPU with nothing happening on each screen that opens on its own ("--start-scene"): 5 s of wall
  time after 6 s to settle, offscreen in real time, and how many frames reached the screen
  meanwhile (the frame log's presented column; "-" for a build without it);
- presents while still on the screens a pupil reaches by taps (album, gallery, manual, score
  panel), on the virtual clock: the frames presented in the 2 s after 3 s of settling;
- peak RSS of a long session: bench/scripts/session_round.txt 10 and 20 times (two saves a round);
- peak RSS of each camera activity on its page movie, 12 s offscreen in real time;
- the longest frame at a save (painting, selfie shutter) and at opening a camera activity, offscreen
  in real time: the frames from the tap to 1.5 s after it.
The stand-in school service of the build answers the login and the connectivity probes.
"""
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from app_process import stop

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def args():
    build = os.path.join(ROOT, "build-release")
    against = None
    rounds = 5
    cores = sorted(os.sched_getaffinity(0))[-2:]
    rows = set(GROUPS)
    rest = sys.argv[1:]
    while rest:
        a = rest.pop(0)
        if a == "--rounds":
            rounds = int(rest.pop(0))
        elif a == "--against":
            against = os.path.abspath(rest.pop(0))
        elif a == "--cores":
            cores = [int(c) for c in rest.pop(0).split(",")]
        elif a == "--all-cores":
            cores = sorted(os.sched_getaffinity(0))
        elif a == "--rows":
            rows = set(rest.pop(0).split(","))
            if not rows <= set(GROUPS):
                sys.exit(f"--rows: the groups are {','.join(GROUPS)}")
        else:
            build = os.path.abspath(a)
    return build, against, rounds, cores, rows


# The table's rows in groups, each measured only when asked for (--rows).
GROUPS = ("startup", "road", "session", "camera", "idle", "still", "heavy", "lesson", "gallery")
BUILD, AGAINST, ROUNDS, CORES, ROWS = args()
os.sched_setaffinity(0, CORES)  # every child inherits it
APP = os.path.join(BUILD, "app", "meadow-steps")
APPS = [APP] + ([os.path.join(AGAINST, "app", "meadow-steps")] if AGAINST else [])
SERVICE = os.path.join(BUILD, "tools", "school-service", "meadow-school-service")
WORK = tempfile.mkdtemp(prefix="meadow-bench-")


def start_service():
    log = open(os.path.join(WORK, "service.log"), "w+")
    proc = subprocess.Popen([SERVICE, "--port", "0", "--certificate-dir", WORK], stdout=log, stderr=log)
    for _ in range(200):
        log.seek(0)
        m = re.search(r"listening on https://127\.0\.0\.1:(\d+)", log.read())
        if m:
            return proc, int(m.group(1))
        time.sleep(0.05)
    sys.exit("the stand-in school service did not start")


SERVICE_PROC, PORT = start_service()
ENV = dict(os.environ)
ENV.update({
    "MEADOW_SCHOOLHOST_BRELO": "127.0.0.1", "MEADOW_SCHOOLPORT_BRELO": str(PORT),
    "MEADOW_SCHOOLHOST_QUOR": "127.0.0.1", "MEADOW_SCHOOLPORT_QUOR": str(PORT),
    "MEADOW_EXTRATRUSTEDCERTIFICATE": os.path.join(WORK, "school-service-cert.pem"),
    "MEADOW_PROBESITES": ",".join([f"https://127.0.0.1:{PORT}/"] * 4),
    "MEADOW_SCREENSHOT_DIR": os.path.join(WORK, "shots"),
})
ENV.pop("DISPLAY", None)
ENV.pop("WAYLAND_DISPLAY", None)


def fresh_folder(name):
    path = os.path.join(WORK, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def write_script(name, text):
    path = os.path.join(WORK, name)
    with open(path, "w") as f:
        f.write(text)
    return path


def read_frames(path):
    """(number, start, ms, scene, presented or None) a frame; builds before the presented column have four."""
    frames = []
    with open(path) as f:
        for line in f:
            if line.startswith("#"):
                continue
            parts = line.split()
            presented = int(parts[4]) if len(parts) > 4 else None
            frames.append((int(parts[0]), float(parts[1]), float(parts[2]), parts[3], presented))
    return frames


def run(app, argv, env=ENV):
    """Runs the app to its end: (exit status, peak RSS in MiB). A failed run's last lines go to stderr."""
    with tempfile.TemporaryFile() as out:
        proc = subprocess.Popen([app] + argv, env=env, stdout=out, stderr=subprocess.STDOUT)
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        if proc.returncode != 0:
            out.seek(0)
            sys.stderr.write(b"".join(out.readlines()[-4:]).decode(errors="replace"))
    return proc.returncode, usage.ru_maxrss / 1024.0


def interleaved(measure, anchors=()):
    """{app: [one figure a round]}: the apps in turn each round, their order swapped every round;
    each anchor (name, measure of a round) runs in the same rounds, after the apps, under its name."""
    figures = {app: [] for app in APPS}
    figures.update({name: [] for name, _ in anchors})
    for i in range(ROUNDS):
        for app in (APPS if i % 2 == 0 else APPS[::-1]):
            figures[app].append(measure(app, i))
        for name, anchor in anchors:
            figures[name].append(anchor())
    return figures


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


LOGIN = "set-pref usuario ana\nset-pref atvCompletasana N|N|N|N|N|N|N|N|N|N\n" \
        "set-pref atvCompletasRAana N|N|N|N|N|N|N|N|N|N\nset-pref atvPixelCompletasana N|N|N|N|N|N|N|N|N|N|N|N|N\n"


def logged_in_folder(name):
    data = fresh_folder(name)
    status, _ = run(APP, ["--script", write_script("login.txt", LOGIN + "quit\n"), "--data-dir", data])
    if status != 0:
        sys.exit("could not prepare a logged-in data folder")
    return data


def startup(logged_in, anchors=()):
    script = write_script("first.txt", "frames 1\nquit\n")

    def once(app, i):
        data = logged_in_folder(f"start{i}") if logged_in else fresh_folder(f"start{i}")
        log = os.path.join(WORK, "start-frames.txt")
        t0 = time.monotonic()
        run(app, ["--script", script, "--data-dir", data, "--frame-log", log])
        _, start, ms, _, _ = read_frames(log)[0]
        return (start + ms / 1000.0 - t0) * 1000.0
    return interleaved(once, anchors)


ANCHOR = os.path.join(BUILD, "bench", "bench_bare_first_frame")
FIRST_PICTURES = [os.path.join(ROOT, "content", "Resources", "Imagens", name + ".png") for name in ("FundoAbertura", "Logo")]


class Xvfb:
    """An X server of our own (pinned like everything else) for the start-ups in a window."""
    def __enter__(self):
        self.display = f":{90 + os.getpid() % 100}"
        self.proc = subprocess.Popen(["Xvfb", self.display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        socket = f"/tmp/.X11-unix/X{self.display[1:]}"
        for _ in range(100):
            if os.path.exists(socket):
                break
            time.sleep(0.05)
        self.env = dict(ENV, DISPLAY=self.display)
        return self

    def __exit__(self, *_):
        self.proc.terminate()
        self.proc.wait()


def startup_window(xvfb, anchors=()):
    """Start-up to the end of the first frame in a window (a fresh device): the app runs until its
    frame log has a line, then it is stopped."""
    def once(app, i):
        log = os.path.join(WORK, "window-frames.txt")
        if os.path.exists(log):
            os.remove(log)
        t0 = time.monotonic()
        proc = subprocess.Popen([app, "--data-dir", fresh_folder(f"win{i}"), "--frame-log", log], env=xvfb.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        frames = []
        for _ in range(400):
            time.sleep(0.01)
            if os.path.exists(log):
                frames = read_frames(log)
                if frames:
                    break
        proc.terminate()
        proc.wait()
        if not frames:
            sys.exit(f"no first frame in a window from {app}")
        _, start, ms, _, _ = frames[0]
        return (start + ms / 1000.0 - t0) * 1000.0
    return interleaved(once, anchors)


def bare_startup(argv, env=ENV):
    """The bare SDL2 anchor's start-up to its first present, a measure of one round."""
    def once():
        t0 = time.monotonic()
        out = subprocess.run([ANCHOR] + argv, env=env, capture_output=True, text=True)
        if out.returncode != 0:
            sys.exit(f"the bare SDL2 anchor failed: {out.stderr.strip()}")
        return (float(out.stdout.split()[0]) - t0) * 1000.0
    return once


def lesson_load_longest(frames):
    longest = 0.0
    for i, frame in enumerate(frames):
        if frame[3] != "Didaticos" or i == 0 or frames[i - 1][3] != "LoadingJogos":
            continue
        j = i - 1
        while j >= 0 and frames[j][3] == "LoadingJogos":
            longest = max(longest, frames[j][2])
            j -= 1
        longest = max(longest, frames[i][2])
    return longest


def road():
    # Without its log expectations, which change from build to build (the measured road is the same).
    with open(os.path.join(ROOT, "tests", "scripts", "road.txt")) as f:
        script = write_script("road.txt", "".join(l for l in f if not l.startswith("expect log ")))

    def once(app, i):
        log = os.path.join(WORK, "road-frames.txt")
        status, peak = run(app, ["--seed", "1", "--script", script, "--data-dir", fresh_folder(f"road{i}"),
                                 "--frame-log", log])
        if status != 0:
            sys.exit(f"the road script failed on {app}")
        return peak, lesson_load_longest(read_frames(log))
    return interleaved(once)


def long_session(rounds):
    with open(os.path.join(ROOT, "bench", "scripts", "session_round.txt")) as f:
        one = f.read()
    script = write_script(f"session{rounds}.txt", LOGIN + "wait 1\n" + one * rounds + "quit\n")

    def once(app, i):
        status, peak = run(app, ["--seed", "1", "--script", script, "--start-scene", "menuPrincipal",
                                 "--camera", "none", "--data-dir", logged_in_folder(f"session{i}")])
        if status != 0:
            sys.exit(f"the long session failed on {app}")
        return peak
    return interleaved(once)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def start_in_real_time(argv, window):
    """The app of argv in a window under Xvfb, or offscreen in real time."""
    if window:
        argv = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24"] + argv
    else:
        argv = argv[:1] + ["--headless"] + argv[1:]
    # Its own process group: xvfb-run, ended, leaves the app and the X server running.
    return subprocess.Popen(argv, env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)


def app_pid(proc, window):
    if not window:
        return proc.pid
    # In a window the app is xvfb-run's grandchild.
    for _ in range(100):
        out = subprocess.run(["pgrep", "-P", str(proc.pid), "-f", "meadow-steps"], capture_output=True, text=True)
        if out.stdout.split():
            return int(out.stdout.split()[0])
        time.sleep(0.05)
    sys.exit("the app did not start under xvfb-run")


def idle(scene, window, settle=6.0, extra=()):
    """CPU share over 5 s on a still screen, and the frames presented meanwhile."""
    def once(app, i):
        data = logged_in_folder(f"idle{i}")
        log = os.path.join(WORK, "idle-frames.txt")
        proc = start_in_real_time([app, "--start-scene", scene, "--data-dir", data, "--camera", "none",
                                   "--frame-log", log, *extra], window)
        time.sleep(settle)
        pid = app_pid(proc, window)
        before, t0 = cpu_seconds(pid), time.monotonic()
        first = len(read_frames(log))
        time.sleep(5)
        share = (cpu_seconds(pid) - before) / (time.monotonic() - t0) * 100.0
        frames = read_frames(log)[first:]
        stop(proc)
        presents = None if any(f[4] is None for f in frames) else sum(f[4] for f in frames)
        return share, presents
    return interleaved(once)


# Screens reached by taps from the main menu: (name, the taps, the object that must show).
TAPPED_SCREENS = [
    ("album", "tap BtnPintar\nwait 3\ntap BtnAlbum\n", "PainelAlbum", "Pintar"),
    ("gallery", "tap BtnGaleria\nwait 0.3\ntap BtnEscolheGaleria\n", "TelaGaleria", None),
    ("manual", "tap BtnManual\n", "BtnFecharManual", None),
    ("score panel", "tap BtnScore\n", "BtnFecharScore", None),
]


def still_presents(taps, shown):
    """Frames presented in the 2 s after 3 s on a screen opened by taps, on the virtual clock."""
    script = write_script("still.txt", LOGIN + "wait 1\n" + taps + f"wait 3\nexpect active {shown}\nframes 120\nquit\n")

    def once(app, i):
        log = os.path.join(WORK, "still-frames.txt")
        status, _ = run(app, ["--script", script, "--start-scene", "menuPrincipal", "--data-dir",
                              logged_in_folder(f"still{i}"), "--frame-log", log])
        if status != 0:
            sys.exit(f"could not open the screen on {app}")
        frames = read_frames(log)[-121:-1]
        return None if any(f[4] is None for f in frames) else sum(f[4] for f in frames)
    return interleaved(once)


CAMERA_SCENES = [("Game2_RA", "Camera/Livro/Pagina2.mp4"), ("Game6_RA", "Camera/Livro/Pagina6.mp4"),
                 ("Game10_RA", "Camera/Livro/Pagina10.mp4")]


def camera_scene_rss(scene, movie):
    def once(app, i):
        proc = start_in_real_time([app, "--start-scene", scene, "--camera", movie, "--data-dir",
                                   logged_in_folder(f"cam{i}")], False)
        time.sleep(12)
        os.kill(proc.pid, signal.SIGTERM)
        _, _, usage = os.wait4(proc.pid, 0)
        return usage.ru_maxrss / 1024.0
    return interleaved(once)


# A tap whose frame does heavy work: (name, start scene, what comes before, the tap, options).
HEAVY_TAPS = [
    ("saving a painting", "Pintar", "wait 3\ndrag-by AreaDesenho 120 60\n", "tap BtnSalvar\n", ()),
    ("the selfie's shutter", "Selfie", "wait 3\n", "tap BTN\n", ("--camera", "Camera/pupil.png")),
]


def heavy_frame(scene, before, tap, extra):
    """The longest frame from the tap to 1.5 s after it, offscreen in real time."""
    def once(app, i):
        log = os.path.join(WORK, "heavy-frames.txt")
        marker = write_script("heavy0.txt", LOGIN + before + "quit\n")
        run(app, ["--script", marker, "--start-scene", scene, "--data-dir", fresh_folder(f"h0{i}"), "--frame-log", log, *extra])
        first = len(read_frames(log)) - 1
        script = write_script("heavy.txt", LOGIN + before + tap + "wait 1.5\nquit\n")
        status, _ = run(app, ["--script", script, "--start-scene", scene, "--data-dir", fresh_folder(f"h{i}"),
                              "--frame-log", log, *extra])
        if status != 0:
            sys.exit(f"the {scene} tap failed on {app}")
        return max(f[2] for f in read_frames(log)[first:])
    return interleaved(once)


def lesson_frames(window):
    """{app: [(share over 16.7 ms, frames, longest ms) a round]}."""
    def once(app, i):
        data = logged_in_folder(f"lesson{i}")
        log = os.path.join(WORK, "lesson-frames.txt")
        proc = start_in_real_time([app, "--start-scene", "LoadingJogos", "--data-dir", data, "--frame-log", log],
                                  window)
        time.sleep(12)
        stop(proc)
        frames = [f for f in read_frames(log)[1:] if f[3] in ("LoadingJogos", "Didaticos")]
        if not any(f[3] == "Didaticos" for f in frames):
            sys.exit("the lesson did not open")
        return 100.0 * sum(1 for f in frames if f[2] > 16.7) / len(frames), len(frames), max(f[2] for f in frames)
    return interleaved(once)


def gallery(with_copies):
    """The page of six 2208x1242 pictures: from elsewhere (decoded from the files), or with the
    small copies the app keeps of pictures it saved (made by a first showing)."""
    data = logged_in_folder("gallery")
    pictures = "".join(f"put-picture Pintura_1-3-2026-10150{k}\n" for k in range(6))
    status, _ = run(APP, ["--script", write_script("pictures.txt", "wait 0.5\n" + pictures), "--data-dir", data,
                          "--size", "2208x1242", "--start-scene", "MenuDidaticos"])
    if status != 0:
        sys.exit("could not write the gallery's pictures")
    before = "wait 4\ntap BtnGaleria\nwait 0.5\n"
    opened = "tap BtnEscolheGaleria\nwait 0.5\nexpect active FotoGaleria(Clone)\nwait 2\n"
    log = os.path.join(WORK, "gallery-frames.txt")
    copies = os.path.join(data, ".miniaturas")

    def once(app, i):
        if with_copies:
            run(APP, ["--script", write_script("g2.txt", LOGIN + before + opened + "quit\n"), "--data-dir", data,
                      "--start-scene", "menuPrincipal"])
        # The frames up to the opening tap, counted by a run that stops there.
        run(app, ["--script", write_script("g0.txt", LOGIN + before + "quit\n"), "--data-dir", data, "--frame-log",
                  log, "--start-scene", "menuPrincipal"])
        first = len(read_frames(log))
        if not with_copies:
            shutil.rmtree(copies, ignore_errors=True)
        status, _ = run(app, ["--script", write_script("g1.txt", LOGIN + before + opened + "quit\n"), "--data-dir",
                              data, "--frame-log", log, "--start-scene", "menuPrincipal"])
        if status != 0:
            sys.exit("the gallery did not open")
        ms = [f[2] for f in read_frames(log)[first:]]
        shown = ms[:31]   # the tap and the half second after it
        stay = ms[31:]
        return max(shown), statistics.median(stay), max(stay)
    return interleaved(once)


BEFORE_LOAD = " ".join(f"{x:.1f}" for x in os.getloadavg())


def main():
    rows = []

    def row(name, figures, show):
        rows.append((name, [show(figures[app]) for app in APPS]))

    def ms(values):
        return f"{median(values):.0f} ms"

    def mib(values):
        return f"{median(values):.1f} MiB"

    try:
        def with_anchors(name, figures, anchors):
            row(name, figures, ms)
            for anchor, _ in anchors:
                rows.append((f"anchor in the same rounds: {anchor}", [ms(figures[anchor])] * len(APPS)))

        if "startup" in ROWS:
            anchors = [] if not os.path.exists(ANCHOR) else [
                ("bare SDL2 program, offscreen", bare_startup(["--offscreen"])),
                ("bare SDL2 + libspng, the first screen's two pictures decoded and drawn, offscreen",
                 bare_startup(["--offscreen", "--pictures", *FIRST_PICTURES]))]
            with_anchors("start-up to the first frame, fresh device", startup(False, anchors), anchors)
            row("start-up to the first frame, logged in", startup(True), ms)
            if shutil.which("Xvfb"):
                with Xvfb() as xvfb:
                    anchors = [] if not os.path.exists(ANCHOR) else [
                        ("bare SDL2 window (Xvfb)", bare_startup([], xvfb.env)),
                        ("bare SDL2 + libspng, the two pictures, window (Xvfb)",
                         bare_startup(["--pictures", *FIRST_PICTURES], xvfb.env))]
                    with_anchors("start-up to the first frame, window (Xvfb)", startup_window(xvfb, anchors), anchors)
        if "road" in ROWS:
            road_figures = road()
            row("peak RSS over tests/scripts/road.txt", road_figures, lambda v: mib([p for p, _ in v]))
            row("longest frame while a lesson loads", road_figures, lambda v: ms([l for _, l in v]))
        if "session" in ROWS:
            sessions = {}
            for n in (10, 20):
                sessions[n] = long_session(n)
                row(f"peak RSS, long session of {n} rounds", sessions[n], mib)
        if "camera" in ROWS:
            for scene, movie in CAMERA_SCENES:
                row(f"peak RSS, {scene} on its page movie", camera_scene_rss(scene, movie), mib)
        windows = [False] + ([True] if shutil.which("xvfb-run") else [])
        for window in windows if "idle" in ROWS else []:
            where = "window (Xvfb)" if window else "offscreen"
            for scene in ("menuPrincipal", "Pintar", "Selfie", "PixelGame", "Game6_RA_SemRA"):
                def cpu(v):
                    p = median([n for _, n in v])
                    return f"{median([c for c, _ in v]):.1f} % ({'-' if p is None else f'{p:.0f}'} presents)"
                row(f"CPU with nothing happening, {scene}, {where}", idle(scene, window), cpu)
        for name, taps, shown, _ in TAPPED_SCREENS if "still" in ROWS else []:
            row(f"presents in 2 s, still {name} (virtual clock)", still_presents(taps, shown),
                lambda v: "-" if median(v) is None else f"{median(v):.0f}")
        for name, scene, before, tap, extra in HEAVY_TAPS if "heavy" in ROWS else []:
            row(f"longest frame at {name}", heavy_frame(scene, before, tap, extra), ms)
        for window in windows if "lesson" in ROWS else []:
            where = "window (Xvfb)" if window else "offscreen in real time"
            row(f"lesson frames over 16.7 ms, {where}", lesson_frames(window),
                lambda v: f"{median([s for s, _, _ in v]):.1f} % ({min(s for s, _, _ in v):.1f}–"
                          f"{max(s for s, _, _ in v):.1f}) of {median([n for _, n, _ in v]):.0f}; "
                          f"longest {median([l for _, _, l in v]):.0f} ms")
        for with_copies, whose in ((False, "from elsewhere"), (True, "the app saved (their small copies kept)")) if "gallery" in ROWS else []:
            g = gallery(with_copies)
            row(f"gallery page of six 2208x1242 pictures {whose}: to show", g, lambda v: ms([s for s, _, _ in v]))
            row(f"gallery open, pictures {whose}: median / longest frame", g,
                lambda v: f"{median([m for _, m, _ in v]):.1f} / {median([l for _, _, l in v]):.1f} ms")
        names = " | ".join(["this build"] + (["the build against"] if AGAINST else []))
        print(f"cores {','.join(map(str, CORES))}; {ROUNDS} rounds, medians; load average before {BEFORE_LOAD}, after "
              f"{' '.join(f'{x:.1f}' for x in os.getloadavg())}")
        print(f"| measure | {names} |\n|---|{'---|' * len(APPS)}")
        for name, values in rows:
            print(f"| {name} | {' | '.join(values)} |")
    finally:
        SERVICE_PROC.terminate()
        SERVICE_PROC.wait()
        shutil.rmtree(WORK, ignore_errors=True)


if __name__ == "__main__":
    main()
