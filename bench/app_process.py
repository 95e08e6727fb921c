"""Ending an app the benchmarks started in a process group of its own (start_new_session=True)."""
import os
import signal
import subprocess


def stop(proc):
    """Asks the whole group to end, and kills it when it has not ended within 5 s."""
    os.killpg(proc.pid, signal.SIGTERM)
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()
