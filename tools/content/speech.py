"""The app's voice: the table of spoken lines, the voices that speak them and the finishing every
clip gets (a short breath around the words, one loudness for all lines, OGG Vorbis).

make_speech.py speaks the table; the other generators only name lines by path (`spoken`), and
bench/speech_intelligibility.py compares this voice with others on the same lines."""
import csv
import json
import re
import shutil
import subprocess
import tempfile
from dataclasses import dataclass
from pathlib import Path

HERE = Path(__file__).resolve().parent
TABLE = HERE / "spoken_lines.tsv"
LEXICON = HERE / "flite_lexicon.txt"  # the English voice's own pronunciations

RATE = 22050            # Hz, mono, as every clip of the app
BREATH_BEFORE = 0.15    # s of quiet before the words
BREATH_AFTER = 0.25     # s after them
LOUDNESS = -16.0        # LUFS (EBU R128 integrated), the same for every line
PEAK_LIMIT = -1.0       # dBTP: a louder peak after levelling is an error, not a clipped clip


@dataclass(frozen=True)
class Line:
    path: str        # under Audios/, without extension
    language: str    # "en-US" or "pt-BR"
    pace: float      # scales the voice's durations: 1 as the voice speaks, 1.1 a tenth slower
    text: str


def read_table(table=TABLE):
    lines, seen = [], set()
    with open(table, encoding="utf-8", newline="") as f:
        rows = [row for row in csv.reader((r for r in f if not r.startswith("#")), delimiter="\t")]
    if not rows or rows[0] != ["path", "language", "pace", "text"]:
        raise SystemExit(f"{table}: the first row must name the columns path, language, pace, text")
    for number, row in enumerate(rows[1:], start=2):
        if not row:
            continue
        if len(row) != 4:
            raise SystemExit(f"{table}: row {number} has {len(row)} columns, not 4")
        path, language, pace, text = row
        if path in seen:
            raise SystemExit(f"{table}: {path} is there twice")
        if language not in VOICES:
            raise SystemExit(f"{table}: {path}: no voice for the language {language!r}")
        if not re.fullmatch(r"[A-Za-z0-9_]+(/[A-Za-z0-9_]+)*", path):
            raise SystemExit(f"{table}: {path!r} is not a resource path under Audios/")
        seen.add(path)
        lines.append(Line(path, language, float(pace), text.strip()))
    return lines


def spoken(path):
    """The table's line for a resource path ("Game2/cat"); a generator that names a clip calls this,
    so a scene never points at a clip the table does not make."""
    for line in read_table():
        if line.path == path:
            return line
    raise SystemExit(f"{TABLE.name} has no line {path!r}: add it there and run make_speech.py")


# --- voices --------------------------------------------------------------------------------------

def run(args, **kw):
    return subprocess.run(args, check=True, **kw)


def flite(lines, folder, voice="rms", stretch=1.0, lexicon=None, opening=None):
    """flite with one of its built-in voices, its durations scaled by stretch * pace, the words
    of a lexicon file said as it says them, and a line's first word, where it is a key of opening
    ({"a": 1.5}), said that many times longer again."""
    outputs = []
    words = ["-add_lex", str(lexicon)] if lexicon else []
    for k, (text, pace) in enumerate(lines):
        out = Path(folder) / f"flite{k}.wav"
        said_as = ["-t", text]
        first, _, rest = text.partition(" ")
        longer = (opening or {}).get(first.lower(), 1.0)
        if longer != 1.0:
            # flite's SSML takes a prosody rate as a speed on top of the stretch already set; it
            # also speaks each sentence alone, so a second sentence follows a little later
            if any(mark in text for mark in "&<>"):
                # flite's SSML reads an XML entity out letter by letter
                raise SystemExit(f"{text!r}: a line flite speaks through SSML cannot hold & < or >")
            source = Path(folder) / f"flite{k}.xml"
            source.write_text(f'<speak><prosody rate="{1 / longer:.3f}">{first}</prosody> {rest}</speak>',
                              encoding="utf-8")
            said_as = ["-ssml", "-f", str(source)]
        said = run(["flite", "-voice", voice, *words, "--setf", f"duration_stretch={stretch * pace:.3f}",
                    *said_as, "-o", str(out)], capture_output=True, text=True, timeout=60)
        # flite skips a lexicon it cannot read, or a line of it, with a word on its output only
        if "addenda" in said.stdout + said.stderr:
            raise SystemExit(f"{lexicon}: {(said.stdout + said.stderr).strip()}")
        outputs.append(out)
    return outputs


def espeak(lines, folder, voice="pt-br", speed=150, extra=()):
    """espeak-ng, for the languages flite has no voice for: words a minute scaled by 1 / pace."""
    outputs = []
    for k, (text, pace) in enumerate(lines):
        out = Path(folder) / f"espeak{k}.wav"
        run(["espeak-ng", "-v", voice, "-s", str(round(speed / pace)), *extra, "-w", str(out), "--", text])
        outputs.append(out)
    return outputs


# One voice a language. English: flite's US male voice rms, its durations 1.3 times its own (a
# calm pace for young learners, words whole), the article in its strong form (LEXICON) and, where
# a line opens with it ("A kite."), half as long again, as a word out of silence is easily missed.
# Chosen over festival's HTS voice and the others by bench/speech_intelligibility.py (bench/README.md
# has the figures). Portuguese: espeak-ng's Brazilian voice, the only one Debian has.
OPENING = {"a": 1.5}
VOICES = {
    "en-US": lambda lines, folder: flite(lines, folder, voice="rms", stretch=1.3, lexicon=LEXICON,
                                         opening=OPENING),
    "pt-BR": lambda lines, folder: espeak(lines, folder, voice="pt-br", speed=150),
}


# --- finishing -----------------------------------------------------------------------------------

def loudness(wav):
    """Integrated loudness (LUFS) and true peak (dBTP) of a file, by ffmpeg's EBU R128 meter."""
    report = run(["ffmpeg", "-nostdin", "-hide_banner", "-i", str(wav), "-af",
                  "loudnorm=I=-16:TP=-1:LRA=11:print_format=json", "-f", "null", "-"],
                 capture_output=True, text=True).stderr
    figures = json.loads(report[report.rindex("{"):report.rindex("}") + 1])
    return float(figures["input_i"]), float(figures["input_tp"])


def finish(raw, target):
    """A raw synthesiser WAV into the app's clip: the synthesiser's own silence trimmed, a short
    breath before and after, levelled to LOUDNESS by a gain, and where that gain would push a peak
    over PEAK_LIMIT a fast limiter holds the few peaks down instead of clipping them. Mono OGG (or
    WAV, by the target's suffix). Returns the clip's loudness and true peak."""
    target = Path(target)
    target.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        trimmed, levelled = Path(work) / "trimmed.wav", Path(work) / "levelled.wav"
        # Levelled first, so the quiet start of an "f" or the burst of a final "p" stands above
        # the threshold whatever the synthesiser's own level.
        run(["sox", "-R", "-D", str(raw), "-r", str(RATE), "-c", "1", "-b", "16", str(trimmed), "norm", "-6",
             "silence", "1", "0.005", "-55d", "reverse", "silence", "1", "0.005", "-55d", "reverse",
             "pad", str(BREATH_BEFORE), str(BREATH_AFTER)])
        level, _ = loudness(trimmed)
        gain, ceiling = LOUDNESS - level, PEAK_LIMIT - 1.5
        # The limiter and the encoder move the loudness and the peaks a little: measure the clip
        # as made, give back the loudness, lower the ceiling by a peak's excess, and make it again.
        for _ in range(10):
            # limited at four times the rate, so the peaks between samples are held down too
            chain = (f"aresample={4 * RATE},volume={gain:.2f}dB,"
                     f"alimiter=limit={10 ** (ceiling / 20):.4f}:attack=2:release=40:level=disabled,aresample={RATE}")
            run(["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i", str(trimmed),
                 "-af", chain, "-c:a", "pcm_s16le", "-fflags", "+bitexact", "-flags:a", "+bitexact", str(levelled)])
            if target.suffix == ".wav":
                shutil.copyfile(levelled, target)
            else:
                run(["sox", "-R", "-D", str(levelled), "-C", "3", str(target)])
            level, peak_made = loudness(target)
            if abs(level - LOUDNESS) <= 0.3 and peak_made <= PEAK_LIMIT - 0.2:
                break
            gain += 1.6 * (LOUDNESS - level)  # a limiter at work gives back less than it is given
            ceiling -= max(0.0, peak_made - (PEAK_LIMIT - 0.5))
    if abs(level - LOUDNESS) > 1 or peak_made > PEAK_LIMIT:
        raise RuntimeError(f"{target}: {level:.1f} LUFS, peak {peak_made:.1f} dBTP after levelling")
    return level, peak_made
