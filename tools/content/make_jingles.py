"""Sound tracks of the two movies, as WAV files in the folder given on the command line:
abertura.wav (a plink for each stepping stone, a bell tune under the falling letters, a chime for the
ribbon) and carregando.wav (a soft pad with a rising note for each flower). Note times come from
make_movie_frames.py, so sound and picture meet."""
import sys
from pathlib import Path

from make_movie_frames import LETTER_TIMES, LOADING_SECONDS, OPENING_SECONDS, RIBBON_TIME, STONE_TIMES, flower_times
from synth import Track


def opening():
    track = Track(OPENING_SECONDS)
    for start, note in zip(STONE_TIMES, ["C5", "D5", "E5", "G5", "A5", "C6"]):
        track.note(start, 0.25, note, "marimba", 0.45)
    beat = 0.2
    track.play("E5:1 G5:1 A5:1 G5:1 E5:1 G5:1 C6:3", "bell", 0.35, beat, start=LETTER_TIMES[0])
    track.play("C4+E4+G4:4 F4+A4+C5:2 G3+B3+D4+G4:2.5", "pad", 0.10, 0.4, start=LETTER_TIMES[0])
    track.play("C3:4 F2:2 G2:2.5", "bass", 0.30, 0.4, start=LETTER_TIMES[0])
    for note in ("C6", "E6", "G6"):
        track.note(RIBBON_TIME + 0.05, 1.0, note, "bell", 0.25)
    return track


def loading():
    track = Track(LOADING_SECONDS)
    track.play("F3+A3+C4:2.6", "pad", 0.12, 1.0, start=0.0)
    for start, note in zip(flower_times(), ["C5", "D5", "F5", "G5", "A5"]):
        track.note(start, 0.3, note, "marimba", 0.5)
    return track


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    opening().write(out / "abertura.wav", peak=0.7, fade_out=0.3)
    loading().write(out / "carregando.wav", peak=0.7, fade_out=0.3)


if __name__ == "__main__":
    main()
