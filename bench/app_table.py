#!/usr/bin/env python3
"""Prints the app's table of figures for a low-end tablet, measured on a built app.

    bench/app_table.py [BUILD_DIR] [--rounds N]     (default build-release/, 5 rounds)

Each figure is the median of N rounds of a fresh process:
- start-up to the first frame: from just before the process is started to the end of its first
  frame (the frame log's steady clock is the clock time.monotonic() reads), on a fresh data
  folder and on one where a pupil is logged in;
- peak RSS over tests/scripts/road.txt (the kernel's high-water mark of the child, wait4);
- the longest frame while a lesson loads: the frames of "LoadingJogos" on the way to
  "Didaticos" in that road run, and the first frame of "Didaticos";
- CPU at a static main menu (logged in), offscreen in real time and, when xvfb-run is there,
  in a window under Xvfb: CPU seconds over 5 s of wall time after 4 s to settle;
- the gallery page of six 2208x1242 pictures: the longest frame from the tap that opens it
  to the page shown, then the median and the longest frame while it stays open;
- lesson frames over 16.7 ms: a logged-in pupil's app started on the loading screen of lesson 1
  ("LoadingJogos", which loads "Didaticos" in the background as the lesson menu's tap does) and
  left to run 12 s in real time, in a window under Xvfb and offscreen: the share of the frames
  of "LoadingJogos" and "Didaticos" after the first one (start-up) that took over 16.7 ms. In a
  window a frame's time is its start to the next one's, the pacing wait included, so a frame
  over 16.7 ms is one shown late; offscreen it is the frame's own work.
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

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def args():
    build = os.path.join(ROOT, "build-release")
    rounds = 5
    rest = sys.argv[1:]
    while rest:
        a = rest.pop(0)
        if a == "--rounds":
            rounds = int(rest.pop(0))
        else:
            build = os.path.abspath(a)
    return build, rounds


BUILD, ROUNDS = args()
APP = os.path.join(BUILD, "app", "meadow-steps")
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
    frames = []
    with open(path) as f:
        for line in f:
            if line.startswith("#"):
                continue
            n, start, ms, scene = line.split()[:4]  # builds before the presented column have four
            frames.append((int(n), float(start), float(ms), scene))
    return frames


def run(argv, env=ENV):
    """Runs the app to its end: (exit status, peak RSS in MiB)."""
    proc = subprocess.Popen([APP] + argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    return proc.returncode, usage.ru_maxrss / 1024.0


LOGIN = "set-pref usuario ana\nset-pref atvCompletasana N|N|N|N|N|N|N|N|N|N\n" \
        "set-pref atvCompletasRAana N|N|N|N|N|N|N|N|N|N\nset-pref atvPixelCompletasana N|N|N|N|N|N|N|N|N|N|N|N|N\n"


def logged_in_folder(name):
    data = fresh_folder(name)
    status, _ = run(["--script", write_script("login.txt", LOGIN + "quit\n"), "--data-dir", data])
    if status != 0:
        sys.exit("could not prepare a logged-in data folder")
    return data


def startup(logged_in):
    script = write_script("first.txt", "frames 1\nquit\n")
    times = []
    for i in range(ROUNDS):
        data = logged_in_folder(f"start{i}") if logged_in else fresh_folder(f"start{i}")
        log = os.path.join(WORK, "start-frames.txt")
        t0 = time.monotonic()
        run(["--script", script, "--data-dir", data, "--frame-log", log])
        n, start, ms, _ = read_frames(log)[0]
        times.append((start + ms / 1000.0 - t0) * 1000.0)
    return statistics.median(times)


def lesson_load_longest(frames):
    longest = 0.0
    for i, (_, _, _, scene) in enumerate(frames):
        if scene != "Didaticos" or i == 0 or frames[i - 1][3] != "LoadingJogos":
            continue
        j = i - 1
        while j >= 0 and frames[j][3] == "LoadingJogos":
            longest = max(longest, frames[j][2])
            j -= 1
        longest = max(longest, frames[i][2])
    return longest


def road():
    script = os.path.join(ROOT, "tests", "scripts", "road.txt")
    rss, loads = [], []
    for i in range(ROUNDS):
        log = os.path.join(WORK, "road-frames.txt")
        status, peak = run(["--seed", "1", "--script", script, "--data-dir", fresh_folder(f"road{i}"),
                            "--frame-log", log])
        if status != 0:
            sys.exit("the road script failed")
        rss.append(peak)
        loads.append(lesson_load_longest(read_frames(log)))
    return statistics.median(rss), statistics.median(loads)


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


def idle_cpu(window):
    shares = []
    for i in range(ROUNDS):
        data = logged_in_folder(f"idle{i}")
        argv = [APP, "--start-scene", "menuPrincipal", "--data-dir", data]
        proc = start_in_real_time(argv, window)
        time.sleep(4)
        pid = proc.pid
        if window:  # the app is xvfb-run's grandchild
            out = subprocess.run(["pgrep", "-P", str(proc.pid), "-f", "meadow-steps"], capture_output=True, text=True)
            pid = int(out.stdout.split()[0])
        before, t0 = cpu_seconds(pid), time.monotonic()
        time.sleep(5)
        shares.append((cpu_seconds(pid) - before) / (time.monotonic() - t0) * 100.0)
        os.killpg(proc.pid, signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
    return statistics.median(shares)


def lesson_frames(window):
    """(median share over 16.7 ms, lowest, highest, frames a round, longest frame in ms)."""
    shares, counts, longest = [], [], []
    for i in range(ROUNDS):
        data = logged_in_folder(f"lesson{i}")
        log = os.path.join(WORK, "lesson-frames.txt")
        argv = [APP, "--start-scene", "LoadingJogos", "--data-dir", data, "--frame-log", log]
        proc = start_in_real_time(argv, window)
        time.sleep(12)
        os.killpg(proc.pid, signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
        frames = [f for f in read_frames(log)[1:] if f[3] in ("LoadingJogos", "Didaticos")]
        if not any(f[3] == "Didaticos" for f in frames):
            sys.exit("the lesson did not open")
        shares.append(100.0 * sum(1 for f in frames if f[2] > 16.7) / len(frames))
        counts.append(len(frames))
        longest.append(max(f[2] for f in frames))
    return statistics.median(shares), min(shares), max(shares), statistics.median(counts), statistics.median(longest)


def gallery():
    data = logged_in_folder("gallery")
    pictures = "".join(f"put-picture Pintura_1-3-2026-10150{k}\n" for k in range(6))
    status, _ = run(["--script", write_script("pictures.txt", "wait 0.5\n" + pictures), "--data-dir", data,
                     "--size", "2208x1242", "--start-scene", "MenuDidaticos"])
    if status != 0:
        sys.exit("could not write the gallery's pictures")
    before = "wait 4\ntap BtnGaleria\nwait 0.5\n"
    opened = "tap BtnEscolheGaleria\nwait 0.5\nexpect active FotoGaleria(Clone)\nwait 2\n"
    # The frames up to the opening tap, counted once by a run that stops there.
    log = os.path.join(WORK, "gallery-frames.txt")
    run(["--script", write_script("g0.txt", LOGIN + before + "quit\n"), "--data-dir", data, "--frame-log", log,
         "--start-scene", "menuPrincipal"])
    first = len(read_frames(log))
    show, median_open, longest_open = [], [], []
    for _ in range(ROUNDS):
        status, _ = run(["--script", write_script("g1.txt", LOGIN + before + opened + "quit\n"), "--data-dir", data,
                         "--frame-log", log, "--start-scene", "menuPrincipal"])
        if status != 0:
            sys.exit("the gallery did not open")
        ms = [f[2] for f in read_frames(log)[first:]]
        shown = ms[:31]   # the tap and the half second after it
        stay = ms[31:]
        show.append(max(shown))
        median_open.append(statistics.median(stay))
        longest_open.append(max(stay))
    return statistics.median(show), statistics.median(median_open), statistics.median(longest_open)


def main():
    try:
        rows = []
        rows.append(("start-up to the first frame, fresh device", f"{startup(False):.0f} ms"))
        rows.append(("start-up to the first frame, logged in", f"{startup(True):.0f} ms"))
        peak, load = road()
        rows.append(("peak RSS over tests/scripts/road.txt", f"{peak:.0f} MiB"))
        rows.append(("longest frame while a lesson loads", f"{load:.0f} ms"))
        rows.append(("CPU at a static main menu, offscreen", f"{idle_cpu(False):.1f} % of a core"))
        if shutil.which("xvfb-run"):
            rows.append(("CPU at a static main menu, window (Xvfb)", f"{idle_cpu(True):.1f} % of a core"))
        for window, where in ((True, "window (Xvfb)"), (False, "offscreen in real time")):
            if window and not shutil.which("xvfb-run"):
                continue
            share, lo, hi, count, longest = lesson_frames(window)
            rows.append((f"lesson frames over 16.7 ms, {where}",
                         f"{share:.1f} % ({lo:.1f}–{hi:.1f}) of {count:.0f}; longest {longest:.0f} ms"))
        show, med, longest = gallery()
        rows.append(("gallery page of six 2208x1242 pictures: to show", f"{show:.0f} ms"))
        rows.append(("gallery open: median / longest frame", f"{med:.1f} / {longest:.1f} ms"))
        print(f"| measure ({ROUNDS} rounds, medians) | figure |\n|---|---|")
        for name, value in rows:
            print(f"| {name} | {value} |")
    finally:
        SERVICE_PROC.terminate()
        SERVICE_PROC.wait()
        shutil.rmtree(WORK, ignore_errors=True)


if __name__ == "__main__":
    main()
