#!/usr/bin/env python3
"""The AR activity in a real window on a camera movie, as a cheap tablet runs it.

    bench/ar_window.py MOVIE [BUILD_DIR] [--against OLD_BUILD_DIR] [--rounds N] [--cores A,B]
                       [--scene NAME | --lesson N] [--seconds S]

Runs the app (default build/) with MOVIE as its camera in a window under Xvfb, the app and the X
server pinned together to two cores (default 5,6) with taskset, N rounds (default 3); with
--against the two builds take turns, the older first.

--scene NAME (default "Game2_RA") starts the app on that scene. --lesson N instead starts on the
lesson menu and opens the lesson's camera activity as a pupil does (the lesson's button, then its
camera button, through the loading screen), so the opening is measured too: the longest frame
from the camera button to 3 s after the camera scene opened.

Prints per round, for the camera scene's frames after its first 3 s (start-up, the tracker's
training) over S seconds (default 11): the share over 16.7 ms, the longest, the frames presented,
and the CPU over that time, in % of one core, of the main thread, the tracker ("ar-tracker"), the
movie's decoder ("camera-movie"), Mesa's renderer threads ("llvmpipe-*"), the whole app and the X
server; with a build whose frame log has them, the main thread's own CPU time a frame and, for the
late frames, how much of them was that CPU and how much the present (Mesa's under Xvfb): the rest
is waiting, for a core or the pacing. In a window a frame's time runs to the next frame's start,
the pacing wait included, so a frame over 16.7 ms is one shown late.

Make a 1280x720 movie with tools/content/make_ar_movies.py --conditions DIR --size 1280x720.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

from app_process import stop

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OPENING_SECONDS = 3
TAP_AT = 12.5  # the script's tap on the camera button, in seconds after the first frame


def args():
    rest = sys.argv[1:]
    if not rest or rest[0].startswith("-"):
        sys.exit(__doc__)
    o = {"movie": os.path.abspath(rest.pop(0)), "build": os.path.join(ROOT, "build"), "against": None,
         "rounds": 3, "cores": "5,6", "scene": "Game2_RA", "lesson": None, "seconds": 11.0}
    while rest:
        a = rest.pop(0)
        if a in ("--rounds", "--lesson"):
            o[a[2:]] = int(rest.pop(0))
        elif a == "--seconds":
            o["seconds"] = float(rest.pop(0))
        elif a in ("--cores", "--scene"):
            o[a[2:]] = rest.pop(0)
        elif a == "--against":
            o["against"] = os.path.abspath(rest.pop(0))
        else:
            o["build"] = os.path.abspath(a)
    if o["lesson"] is not None:
        o["scene"] = f"Game{o['lesson']}_RA"
    return o


def read_frames(path):
    """(number, start seconds, milliseconds, scene, presented, main thread's CPU ms, present ms) per
    frame; the last two are None from builds whose frame log lacks them."""
    frames = []
    with open(path) as f:
        for line in f:
            if not line.startswith("#"):
                n, start, ms, scene, *rest = line.split()
                cpu, present = (float(rest[1]), float(rest[2])) if len(rest) >= 3 else (None, None)
                frames.append((int(n), float(start), float(ms), scene, rest[:1] == ["1"], cpu, present))
    return frames


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(p / 100 * len(values)))] if values else float("nan")


def thread_cpu(pid):
    """{thread name: CPU seconds} of a process; thread names ending in digits are summed ("llvmpipe-")."""
    out = {}
    tick = os.sysconf("SC_CLK_TCK")
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        return out
    for tid in tids:
        try:
            with open(f"/proc/{pid}/task/{tid}/stat") as f:
                text = f.read()
        except FileNotFoundError:
            continue
        name = text[text.index("(") + 1:text.rindex(")")]
        if tid == str(pid):
            name = "main"
        elif name.startswith("llvmpipe-"):
            name = "llvmpipe"
        fields = text.rsplit(")", 1)[1].split()
        out[name] = out.get(name, 0) + (int(fields[11]) + int(fields[12])) / tick
    return out


def child_pid(parent, pattern):
    for _ in range(200):
        out = subprocess.run(["pgrep", "-P", str(parent), "-f", pattern], capture_output=True, text=True)
        if out.stdout.split():
            return int(out.stdout.split()[0])
        time.sleep(0.05)
    return None


def lesson_script(lesson, seconds):
    """A pupil opening the lesson's camera activity, in real seconds (the driver in a window)."""
    return "\n".join([
        "set-pref usuario aluno1",
        "set-pref atvCompletasaluno1 N|N|N|N|N|N|N|N|N|N",
        "set-pref atvCompletasRAaluno1 N|N|N|N|N|N|N|N|N|N",
        "wait 0.5", f"tap Numero{lesson}", f"wait {TAP_AT - 0.5}", "tap BtnRA",
        f"wait {4 + OPENING_SECONDS + seconds + 1}", "quit", ""])


def one_round(o, build, work):
    app = os.path.join(build, "app", "meadow-steps")
    data = tempfile.mkdtemp(dir=work)
    log = os.path.join(data, "frames.txt")  # a round's own: never the last round's
    argv = ["taskset", "-c", o["cores"], "xvfb-run", "-a", "-s", "-screen 0 1280x720x24", app,
            "--camera", o["movie"], "--data-dir", data, "--frame-log", log]
    if o["lesson"] is None:
        argv += ["--start-scene", o["scene"]]
    else:
        script = os.path.join(work, "open.txt")
        with open(script, "w") as f:
            f.write(lesson_script(o["lesson"], o["seconds"]))
        argv += ["--start-scene", "MenuDidaticos", "--seed", "1", "--window", "--script", script]
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("MEADOW_HEADLESS", None)
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    pid = child_pid(proc.pid, "meadow-steps")
    xvfb = child_pid(proc.pid, "Xvfb")
    if pid is None:
        sys.exit("the app did not start")

    # Wait for the camera scene, then 3 s more.
    opened_at = None
    while opened_at is None:
        time.sleep(0.1)
        if proc.poll() is not None:
            sys.exit(f"the app ended before {o['scene']} opened")
        try:
            frames = read_frames(log)
        except (FileNotFoundError, ValueError):
            continue
        scene = [f for f in frames if f[3] == o["scene"]]
        if scene:
            opened_at = scene[0][1]
    # The frame log's times are the monotonic clock's.
    time.sleep(max(0.0, opened_at + OPENING_SECONDS - time.monotonic()))
    before, xb, t0 = thread_cpu(pid), thread_cpu(xvfb) if xvfb else {}, time.monotonic()
    time.sleep(o["seconds"])
    after, xa, seconds = thread_cpu(pid), thread_cpu(xvfb) if xvfb else {}, time.monotonic() - t0
    stop(proc)

    frames = read_frames(log)
    scene = [f for f in frames if f[3] == o["scene"]]
    first = scene[0][1]
    steady = [f for f in scene if first + OPENING_SECONDS <= f[1] <= first + OPENING_SECONDS + o["seconds"]]
    share = lambda name: 100 * (after.get(name, 0) - before.get(name, 0)) / seconds
    r = {
        "late": 100.0 * sum(1 for f in steady if f[2] > 16.7) / len(steady),
        "frames": len(steady),
        "longest": max(f[2] for f in steady),
        "presented": sum(1 for f in steady if f[4]),
        "main": share("main"), "tracker": share("ar-tracker"), "movie": share("camera-movie"),
        "mesa": share("llvmpipe"),
        "app": 100 * (sum(after.values()) - sum(before.values())) / seconds,
        "x": 100 * (sum(xa.values()) - sum(xb.values())) / seconds,
        "late_presented": 100.0 * sum(1 for f in steady if f[2] > 16.7 and f[4]) / len(steady),
    }
    if steady[0][5] is not None:
        late = [f for f in steady if f[2] > 16.7]
        r["cpu50"], r["cpu99"] = percentile([f[5] for f in steady], 50), percentile([f[5] for f in steady], 99)
        r["cpu_over"] = 100.0 * sum(1 for f in steady if f[5] > 16.7) / len(steady)
        if late:
            r["late_wall"] = statistics.median(f[2] for f in late)
            r["late_cpu"] = statistics.median(f[5] for f in late)
            r["late_present"] = statistics.median(f[6] for f in late)
    if o["lesson"] is not None:
        # From the camera button's tap (TAP_AT s of the script after the first frame) on.
        tapped = frames[0][1] + TAP_AT
        opening = [f for f in frames if tapped <= f[1] <= first + OPENING_SECONDS]
        r["opening"] = max(f[2] for f in opening)
        r["opening_late"] = sum(1 for f in opening if f[2] > 16.7)
        r["opening_frames"] = len(opening)
    return r


def line(r):
    text = (f"over 16.7 ms: {r['late']:.2f} % of {r['frames']} frames ({r['presented']} presented), longest "
            f"{r['longest']:.1f} ms; CPU % of a core: main {r['main']:.0f}, tracker {r['tracker']:.0f}, movie "
            f"{r['movie']:.0f}, Mesa {r['mesa']:.0f}, app {r['app']:.0f}, X server {r['x']:.0f}")
    text += f"; late and presented {r['late_presented']:.2f} %"
    if "cpu50" in r:
        text += (f"; main thread's CPU a frame {r['cpu50']:.2f} ms median, {r['cpu99']:.2f} ms p99, over 16.7 ms in "
                 f"{r['cpu_over']:.2f} % of frames")
    if "late_wall" in r:
        text += (f"; a late frame (median): {r['late_wall']:.1f} ms, of it main thread's CPU {r['late_cpu']:.1f} ms, "
                 f"in the present {r['late_present']:.1f} ms")
    if "opening" in r:
        text += f"; opening: longest {r['opening']:.1f} ms, {r['opening_late']} of {r['opening_frames']} frames late"
    return text


def main():
    o = args()
    builds = [o["against"], o["build"]] if o["against"] else [o["build"]]
    results = {b: [] for b in builds}
    with tempfile.TemporaryDirectory(prefix="meadow-ar-window-") as work:
        for i in range(o["rounds"]):
            for b in builds:
                r = one_round(o, b, work)
                results[b].append(r)
                print(f"round {i + 1} {b}: {line(r)}", flush=True)
    for b in builds:
        rs = results[b]
        med = lambda key: statistics.median(r[key] for r in rs)
        text = (f"{b}: median over 16.7 ms {med('late'):.2f} % (range {min(r['late'] for r in rs):.2f}-"
                f"{max(r['late'] for r in rs):.2f}), main {med('main'):.0f} %, tracker {med('tracker'):.0f} %, "
                f"Mesa {med('mesa'):.0f} % of a core")
        if "opening" in rs[0]:
            text += f"; opening longest {min(r['opening'] for r in rs):.1f}-{max(r['opening'] for r in rs):.1f} ms"
        print(text)
    print(f"(load: {' '.join(f'{x:.1f}' for x in os.getloadavg())})")


if __name__ == "__main__":
    main()
