#!/usr/bin/python3
"""How well an off-the-shelf ear understands each voice: every English line of
tools/content/spoken_lines.tsv, and the held-out lines of bench/speech_lines_more.txt and
speech_lines_more2.txt, spoken by each candidate voice, finished as the app's clips are, and
transcribed by pocketsphinx with its stock US English model (Debian's python3-pocketsphinx,
pocketsphinx-en-us).

    taskset -c 7-10 bench/speech_intelligibility.py [--jobs N] [--voices A,B] [--show] [--table-only]

Prints, per voice and per set of lines (the table, each held-out file, both held-out files, all),
the word error rate (word edits over reference words), the lines recognised exactly, the clips'
mean length, the pace (words a minute, the breaths around them left out), the loudness spread, the
highest true peak and the synthesis and finishing time per second of clip. Lines are worked in
turn, and for each line every voice in a rotated order, so a busy machine weighs on every voice
alike. --show prints every transcript.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time
from multiprocessing import Pool
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tools" / "content"))
import speech  # noqa: E402

MODEL = Path("/usr/share/pocketsphinx/model/en-us")
MORE = ROOT / "bench" / "speech_lines_more.txt"    # the first 30 held-out lines
MORE2 = ROOT / "bench" / "speech_lines_more2.txt"  # 50 more, written before measuring on them
OLD_BREATH = 0.30  # s of quiet the old finishing put around the words


# --- the voices compared ------------------------------------------------------------------------

def festival_hts(lines, folder, voice="cmu_us_slt_arctic_hts", speed=1.0, strong_a=False):
    """Speaks (text, pace) pairs with one festival process: an HTS voice, its durations scaled by
    pace / speed (hts_engine's rate), the article "a" strong as in the app's lexicon if asked.
    Returns the raw WAV files in order."""
    folder = Path(folder)
    script = [f"(voice_{voice})", "(set! base_params hts_engine_params)"]
    if strong_a:
        script += ["(lex.add.entry '(\"a\" dt (((ey) 1))))", "(lex.add.entry '(\"a\" nil (((ey) 1))))"]
    outputs = []
    for k, (text, pace) in enumerate(lines):
        out = folder / f"hts{k}.wav"
        script.append(f"(set! hts_engine_params (append base_params '((\"-r\" {speed / pace:.3f}))))")
        script.append(f"(utt.save.wave (utt.synth (Utterance Text {scheme_string(text)})) {scheme_string(str(out))} 'riff)")
        outputs.append(out)
    source = folder / "speak.scm"
    source.write_text("\n".join(script) + "\n", encoding="utf-8")
    speech.run(["festival", "-b", str(source)], stdout=subprocess.DEVNULL)
    return outputs


def scheme_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def espeak_as_before(lines, folder):
    """The project's old settings, finished as the old make_speech.sh finished them."""
    outs = []
    for k, (text, _) in enumerate(lines):
        raw, out = Path(folder) / f"old{k}.wav", Path(folder) / f"old{k}.ogg"
        speech.run(["espeak-ng", "-v", "en-us", "-s", "120", "-p", "55", "-g", "4", "-w", str(raw), "--", text])
        speech.run(["sox", "-R", "-D", str(raw), "-r", "22050", "-c", "1", "-C", "3", str(out),
                    "silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%", "reverse",
                    "pad", "0.05", "0.25", "norm", "-2"])
        outs.append(out)
    return outs, False


def flite(voice, stretch=1.0, lexicon=None, opening=None):
    return lambda lines, folder: (speech.flite(lines, folder, voice, stretch, lexicon, opening), True)


def slowed(voice, tempo):
    """A flite voice at its own pace with the app's lexicon, slowed by sox's tempo (WSOLA: the
    pitch kept, the sounds' own lengths left as the voice made them)."""
    def speak(lines, folder):
        outs = []
        for k, raw in enumerate(speech.flite(lines, folder, voice, 1.0, speech.LEXICON)):
            out = Path(folder) / f"tempo{k}.wav"
            speech.run(["sox", "-R", "-D", str(raw), str(out), "tempo", "-s", str(tempo)])
            outs.append(out)
        return outs, True
    return speak


def festival_diphone(voice, stretch=1.0):
    def speak(lines, folder):
        script = [f"(voice_{voice})", f"(Parameter.set 'Duration_Stretch {stretch})"]
        outs = []
        for k, (text, _) in enumerate(lines):
            out = Path(folder) / f"diphone{k}.wav"
            script.append(f"(utt.save.wave (utt.synth (Utterance Text {scheme_string(text)})) "
                          f"{scheme_string(str(out))} 'riff)")
            outs.append(out)
        (Path(folder) / "diphone.scm").write_text("\n".join(script) + "\n")
        speech.run(["festival", "-b", str(Path(folder) / "diphone.scm")], stdout=subprocess.DEVNULL)
        return outs, True
    return speak


def hts(speed=1.0, strong_a=False):
    return lambda lines, folder: (festival_hts(lines, folder, speed=speed, strong_a=strong_a), True)


def espeak_plain(lines, folder):
    return speech.espeak(lines, folder, voice="en-us", speed=175), True


def app_voice(lines, folder):
    return speech.VOICES["en-US"](lines, folder), True


# name: (what it is, how it speaks). The first row is the baseline, the last the app's voice.
VOICES = {
    "espeak-old": ("espeak-ng as the project made them (en-us, 120 wpm, gaps)", espeak_as_before),
    "espeak": ("espeak-ng en-us at its default speed", espeak_plain),
    "flite-kal16": ("flite kal16 (diphone)", flite("kal16")),
    "flite-awb": ("flite awb (clustergen)", flite("awb")),
    "flite-slt": ("flite slt (clustergen)", flite("slt")),
    "flite-rms": ("flite rms (clustergen)", flite("rms")),
    "flite-rms-1.15": ("flite rms, durations 1.15x", flite("rms", 1.15)),
    "flite-rms-1.45": ("flite rms, durations 1.45x", flite("rms", 1.45)),
    "flite-rms-1.3": ("flite rms, durations 1.3x (the app's voice before the lexicon)", flite("rms", 1.3)),
    "flite-rms-lex": ("flite rms, durations 1.3x, the lexicon (the app's voice before the longer opening article)",
                      flite("rms", 1.3, speech.LEXICON)),
    "flite-rms-tempo": ("flite rms with the lexicon, sox tempo 0.77", slowed("rms", 0.77)),
    "fest-kal": ("festival kal (diphone)", festival_diphone("kal_diphone")),
    "fest-ked": ("festival ked (diphone)", festival_diphone("ked_diphone")),
    "hts": ("festival HTS slt (cmu_us_slt_arctic_hts), as it comes", hts()),
    "hts-r8": ("HTS slt, durations 1.25x (rate 0.8)", hts(0.8)),
    "hts-r75": ("HTS slt, durations 1.33x (rate 0.75)", hts(0.75)),
    "flite-awb-lex": ("flite awb, durations 1.3x, the app's lexicon", flite("awb", 1.3, speech.LEXICON)),
    "hts-lex": ("festival HTS slt with the article strong as in the app's lexicon", hts(strong_a=True)),
    "app": ("the app's voice: flite rms, durations 1.3x, its lexicon, the opening article longer (tools/content/speech.py)", app_voice),
}


# --- the ear --------------------------------------------------------------------------------------

# Spellings the ear cannot tell apart from the prompt's: not errors of the voice.
SAME = [(r"\bt v\b", "tv"), (r"\bcolours\b", "colors"), (r"\blady birds\b", "ladybirds")]


def decoder():
    """A new decoder for every clip: one kept between clips carries its running cepstral mean over,
    so that a clip's transcript would hang on the clips a worker happened to hear before it."""
    from pocketsphinx import Decoder
    config = Decoder.default_config()
    config.set_string("-hmm", str(MODEL / "en-us"))
    config.set_string("-lm", str(MODEL / "en-us.lm.bin"))
    config.set_string("-dict", str(MODEL / "cmudict-en-us.dict"))
    config.set_string("-logfn", os.devnull)
    return Decoder(config)


def transcribe(clip):
    pcm = subprocess.run(["sox", "-R", "-D", str(clip), "-t", "raw", "-r", "16000", "-c", "1", "-b", "16",
                          "-e", "signed-integer", "-"], check=True, capture_output=True).stdout
    d = decoder()
    d.start_utt()
    d.process_raw(pcm, False, True)
    d.end_utt()
    hyp = d.hyp()
    return hyp.hypstr if hyp else ""


def words(text):
    text = re.sub(r"[^a-z' ]", " ", text.lower().replace("-", " "))
    text = " ".join(text.split())
    for pattern, same in SAME:
        text = re.sub(pattern, same, text)
    return text.split()


def edits(ref, hyp):
    row = list(range(len(hyp) + 1))
    for i, r in enumerate(ref, 1):
        prev, row[0] = row[0], i
        for j, h in enumerate(hyp, 1):
            prev, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, prev + (r != h))
    return row[-1]


# --- one line, every voice ------------------------------------------------------------------------

def measure(job):
    index, text, pace, names = job
    rotated = names[index % len(names):] + names[:index % len(names)]
    results = {}
    for name in rotated:
        with tempfile.TemporaryDirectory() as work:
            start = time.perf_counter()
            outs, raw = VOICES[name][1]([(text, pace)], work)
            quiet = speech.BREATH_BEFORE + speech.BREATH_AFTER if raw else OLD_BREATH
            clip = outs[0]
            if raw:
                clip = Path(work) / "clip.ogg"
                try:
                    speech.finish(outs[0], clip)
                except RuntimeError as error:
                    raise RuntimeError(f"{name}, {text!r}: {error}") from None
            spent = time.perf_counter() - start
            length = float(subprocess.run(["soxi", "-D", str(clip)], check=True, capture_output=True,
                                          text=True).stdout)
            level, peak = speech.loudness(clip)
            heard = transcribe(clip)
        ref, hyp = words(text), words(heard)
        results[name] = dict(text=text, heard=heard, words=len(ref), edits=edits(ref, hyp), exact=ref == hyp,
                             length=length, speaking=length - quiet, level=level, peak=peak, spent=spent)
    return index, results


def held_out(file):
    """Held-out lines at the voice's own pace: none of them has a pace of its own."""
    return [(t.strip(), 1.0) for t in file.read_text().splitlines() if t.strip() and not t.startswith("#")]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--voices", default=",".join(VOICES))
    parser.add_argument("--show", action="store_true")
    parser.add_argument("--table-only", action="store_true",
                        help="the app's table alone: for choosing a change without looking at the held-out lines")
    opts = parser.parse_args()
    names = opts.voices.split(",")
    table = [(line.text, line.pace) for line in speech.read_table() if line.language == "en-US"]
    more, more2 = ([], []) if opts.table_only else (held_out(MORE), held_out(MORE2))
    a, b, c = len(table), len(table) + len(more), len(table) + len(more) + len(more2)
    sets = {"app's table": range(a), "more lines": range(a, b), "more lines 2": range(b, c),
            "held out (both files)": range(a, c), "all": range(c)}
    sets = {label: keys for label, keys in sets.items() if keys and not (opts.table_only and label == "all")}
    jobs = [(k, text, pace, names) for k, (text, pace) in enumerate(table + more + more2)]
    with Pool(opts.jobs) as pool:
        done = dict(pool.imap_unordered(measure, jobs))
    print(f"load: {os.getloadavg()[0]:.1f} (1 min), {len(table)} lines of the table, {len(more)} + {len(more2)} held out")
    print("| voice | lines | word error rate | recognised exactly | mean length | pace | loudness (LUFS) | highest peak | synthesis per s of speech |")
    print("|---|---|---|---|---|---|---|---|---|")
    for name in names:
        for label, keys in sets.items():
            rows = [done[k][name] for k in keys]
            wer = sum(r["edits"] for r in rows) / sum(r["words"] for r in rows)
            exact = sum(r["exact"] for r in rows)
            levels = [r["level"] for r in rows]
            pace = 60 * sum(r["words"] for r in rows) / sum(r["speaking"] for r in rows)
            print(f"| {VOICES[name][0]} | {label} | {100 * wer:.0f} % | {exact} of {len(rows)} ({100 * exact / len(rows):.0f} %) "
                  f"| {statistics.mean(r['length'] for r in rows):.2f} s | {pace:.0f} words/min | {min(levels):.1f} to {max(levels):.1f} "
                  f"| {max(r['peak'] for r in rows):.1f} dBTP "
                  f"| {statistics.median(r['spent'] / r['length'] for r in rows):.2f} s |")
    if opts.show:
        for k in sorted(done):
            for name in names:
                r = done[k][name]
                print(f"{name:>14} {'=' if r['exact'] else ' '} {r['text']!r:40} -> {r['heard']!r}")


if __name__ == "__main__":
    main()
