#!/usr/bin/env python3
"""The AR activity in a real window on a camera movie, as a cheap tablet runs it.

    bench/ar_window.py MOVIE [BUILD_DIR] [--rounds N] [--cores A,B] [--scene NAME]

Starts the app (default build/) on "Game2_RA" (or NAME) with MOVIE as its camera, in a window under
Xvfb, pinned to two cores (default 12,13) with taskset, for 14 s of real time, N rounds (default 3).
Prints per round the share of the scene's frames over 16.7 ms after its first 3 s (start-up and the
tracker's training), the longest frame, and the CPU of the tracker's thread ("ar-tracker") and of the
whole process over that time, in % of one core. In a window a frame's time runs to the next frame's
start, the pacing wait included, so a frame over 16.7 ms is one shown late.

Make a movie with tools/content/make_ar_movies.py --conditions DIR --size 1280x720.
"""
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def args():
    rest = sys.argv[1:]
    if not rest:
        sys.exit(__doc__)
    movie, build, rounds, cores, scene = os.path.abspath(rest.pop(0)), os.path.join(ROOT, "build"), 3, "12,13", "Game2_RA"
    while rest:
        a = rest.pop(0)
        if a == "--rounds":
            rounds = int(rest.pop(0))
        elif a == "--cores":
            cores = rest.pop(0)
        elif a == "--scene":
            scene = rest.pop(0)
        else:
            build = os.path.abspath(a)
    return movie, build, rounds, cores, scene


def read_frames(path):
    frames = []
    with open(path) as f:
        for line in f:
            if not line.startswith("#"):
                n, start, ms, scene = line.split()
                frames.append((int(n), float(start), float(ms), scene))
    return frames


def thread_cpu(pid):
    """{thread name: CPU seconds} of a process."""
    out = {}
    tick = os.sysconf("SC_CLK_TCK")
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/stat") as f:
                text = f.read()
        except FileNotFoundError:
            continue
        name = text[text.index("(") + 1:text.rindex(")")]
        fields = text.rsplit(")", 1)[1].split()
        out[name] = out.get(name, 0) + (int(fields[11]) + int(fields[12])) / tick
    return out


def app_pid(proc):
    for _ in range(100):
        out = subprocess.run(["pgrep", "-P", str(proc.pid), "-f", "meadow-steps"], capture_output=True, text=True)
        if out.stdout.split():
            return int(out.stdout.split()[0])
        time.sleep(0.05)
    sys.exit("the app did not start")


def one_round(movie, app, cores, scene, work):
    log = os.path.join(work, "frames.txt")
    data = tempfile.mkdtemp(dir=work)
    argv = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", "taskset", "-c", cores, app, "--start-scene", scene,
            "--camera", movie, "--data-dir", data, "--frame-log", log]
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    pid = app_pid(proc)
    time.sleep(3)
    before, t0 = thread_cpu(pid), time.monotonic()
    time.sleep(11)
    after, seconds = thread_cpu(pid), time.monotonic() - t0
    os.killpg(proc.pid, signal.SIGTERM)
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()
    frames = [f for f in read_frames(log) if f[3] == scene]
    if not frames:
        sys.exit(f"{scene} did not open")
    frames = [f for f in frames if f[1] >= frames[0][1] + 3]
    share = lambda name: 100 * (after.get(name, 0) - before.get(name, 0)) / seconds
    whole = 100 * (sum(after.values()) - sum(before.values())) / seconds
    return (100.0 * sum(1 for f in frames if f[2] > 16.7) / len(frames), len(frames), max(f[2] for f in frames),
            share("ar-tracker"), whole)


def main():
    movie, build, rounds, cores, scene = args()
    app = os.path.join(build, "app", "meadow-steps")
    with tempfile.TemporaryDirectory(prefix="meadow-ar-window-") as work:
        results = []
        for _ in range(rounds):
            r = one_round(movie, app, cores, scene, work)
            results.append(r)
            print(f"over 16.7 ms: {r[0]:.2f} % of {r[1]} frames, longest {r[2]:.1f} ms; "
                  f"tracker thread {r[3]:.0f} %, process {r[4]:.0f} % of a core")
        print(f"median over 16.7 ms: {statistics.median(r[0] for r in results):.2f} %, "
              f"tracker thread {statistics.median(r[3] for r in results):.0f} % of a core (load: {os.getloadavg()[0]:.1f})")


if __name__ == "__main__":
    main()
