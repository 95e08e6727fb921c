"""Every spoken line of the app, from spoken_lines.tsv into content/Resources/Audios/<path>.ogg.

English lines are spoken by one voice and Portuguese ones by another (speech.VOICES); every clip
gets the same finishing: a short breath around the words, -16 LUFS, no peak above -1 dBTP, OGG
Vorbis at 22.05 kHz mono. Prints each clip's length, loudness and peak.

    /usr/bin/python3 tools/content/make_speech.py [PATH ...]     (default: every line)"""
import sys
import tempfile
from itertools import groupby

import speech
from content_kit import RESOURCES


def main(only):
    lines = speech.read_table()
    if only:
        missing = set(only) - {line.path for line in lines}
        if missing:
            raise SystemExit(f"make_speech: not in {speech.TABLE.name}: {', '.join(sorted(missing))}")
        lines = [line for line in lines if line.path in only]
    by_language = sorted(lines, key=lambda line: line.language)
    for language, group in groupby(by_language, key=lambda line: line.language):
        group = list(group)
        with tempfile.TemporaryDirectory() as work:
            raws = speech.VOICES[language]([(line.text, line.pace) for line in group], work)
            for line, raw in zip(group, raws):
                target = RESOURCES / "Audios" / f"{line.path}.ogg"
                level, peak = speech.finish(raw, target)
                length = speech.run(["soxi", "-D", str(target)], capture_output=True, text=True).stdout.strip()
                print(f"{line.path:28} {float(length):5.2f} s {level:6.1f} LUFS {peak:5.1f} dBTP  {line.text}")
    if not only:
        stale(lines)


def stale(lines):
    """Spoken clips of the lessons' folders that no line makes any more: said, not deleted."""
    audios = RESOURCES / "Audios"
    made = {line.path for line in lines}
    for clip in sorted(audios.glob("Game*/*.ogg")):
        path = clip.relative_to(audios).with_suffix("").as_posix()
        if path not in made:
            print(f"make_speech: {path}.ogg is in no line of {speech.TABLE.name}", file=sys.stderr)


if __name__ == "__main__":
    main(sys.argv[1:])
