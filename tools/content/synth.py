"""A very small synthesiser for the tunes and jingles: soft instruments made of a few sine partials
with simple envelopes, a score format of "NOTE:BEATS" words, and 16-bit mono WAV output.

Pure Python and no randomness, so the same score always gives the same samples."""
import array
import math
import re
import wave

RATE = 22050

NOTE = re.compile(r"^([A-G])(#|b)?(\d)$")
SEMITONES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

# name: (partials as (harmonic, level), attack s, decay time constant s, release s)
INSTRUMENTS = {
    "bell": ([(1, 1.0), (2, 0.35), (3, 0.12), (4.2, 0.05)], 0.004, 0.40, 0.05),
    "marimba": ([(1, 1.0), (4, 0.18), (10, 0.03)], 0.003, 0.22, 0.04),
    "musicbox": ([(1, 1.0), (2, 0.25), (5.4, 0.08)], 0.002, 0.55, 0.05),
    "bass": ([(1, 1.0), (2, 0.30), (3, 0.08)], 0.010, 0.45, 0.08),
    "pad": ([(1, 1.0), (2, 0.12), (3, 0.05)], 0.35, 0.0, 0.40),
    "brass": ([(1, 1.0), (2, 0.55), (3, 0.35), (4, 0.2), (5, 0.1)], 0.03, 0.0, 0.12),
}


def frequency(name):
    m = NOTE.match(name)
    if not m:
        raise ValueError(f"bad note name {name!r}")
    letter, accidental, octave = m.groups()
    semitone = SEMITONES[letter] + {"#": 1, "b": -1, None: 0}[accidental] + 12 * (int(octave) + 1)
    return 440.0 * 2 ** ((semitone - 69) / 12)


class Track:
    def __init__(self, seconds):
        self.samples = array.array("f", bytes(4 * int(seconds * RATE)))

    def note(self, start, length, pitch, instrument, level):
        partials, attack, decay, release = INSTRUMENTS[instrument]
        f0 = frequency(pitch) if isinstance(pitch, str) else pitch
        first = int(start * RATE)
        total = int((length + release) * RATE)
        end_hold = length * RATE
        steps = [(2 * math.pi * f0 * h / RATE, l) for h, l in partials if f0 * h < RATE / 2.2]
        out = self.samples
        for i in range(total):
            at = first + i
            if at >= len(out):
                break
            t = i / RATE
            env = min(1.0, t / attack) if attack else 1.0
            if decay:
                env *= math.exp(-t / decay)
            if i > end_hold:
                env *= max(0.0, 1.0 - (i - end_hold) / (release * RATE))
            value = 0.0
            for w, l in steps:
                value += l * math.sin(w * i)
            out[at] += level * env * value

    def play(self, score, instrument, level, beat_seconds, start=0.0):
        """Plays a score of words "NOTE:BEATS" (or "R:BEATS" for a rest); chords join notes with '+'."""
        at = start
        for word in score.split():
            notes, beats = word.split(":")
            length = float(beats) * beat_seconds
            if notes != "R":
                for n in notes.split("+"):
                    self.note(at, length, n, instrument, level)
            at += length
        return at

    def write(self, path, peak=0.85, fade_out=0.0):
        out = self.samples
        if fade_out:
            n = int(fade_out * RATE)
            for i in range(n):
                out[len(out) - n + i] *= 1.0 - i / n
        top = max(1e-9, max(abs(v) for v in out))
        scale = 32767 * peak / top
        pcm = array.array("h", (int(round(v * scale)) for v in out))
        with wave.open(str(path), "wb") as f:
            f.setnchannels(1)
            f.setsampwidth(2)
            f.setframerate(RATE)
            f.writeframes(pcm.tobytes())
