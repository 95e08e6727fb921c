"""The three screen tunes, written as WAV files into the folder given on the command line
(make_sounds.sh encodes them as OGG Vorbis):

  AudioMenu          main menu: cheerful, C major, bell melody over bass and soft chords
  AudioMenuDidatico  activity menu: calmer, F major, marimba
  Tema               painting screen: a music-box waltz in G major

Each tune is one pass of eight or twelve bars that ends on its home chord, so the music routine,
which plays the clip once and starts it again, loops it without a jolt."""
import sys
from pathlib import Path

from synth import Track

# name: beats per minute, beats per bar, melody instrument, melody, chords (one per bar), bass
TUNES = {
    "AudioMenu": (100, 4, "bell",
                  "E5:1 G5:1 E5:1 C5:1  D5:1 B4:1 G4:2  A4:1 C5:1 E5:2  F5:1 E5:1 D5:1 C5:1 "
                  "E5:0.5 E5:0.5 G5:1 C6:1 G5:1  A5:1 G5:1 F5:1 A4:1  G4:1 B4:1 D5:1 F5:1  E5:1 D5:1 C5:2",
                  "C4+E4+G4 B3+D4+G4 A3+C4+E4 A3+C4+F4 C4+E4+G4 A3+C4+F4 B3+D4+G4 C4+E4+G4",
                  "C3:2 G2:2 G2:2 D3:2 A2:2 E3:2 F2:2 C3:2 C3:2 G2:2 F2:2 C3:2 G2:2 D3:2 C3:4"),
    "AudioMenuDidatico": (92, 4, "marimba",
                          "C5:1 A4:1 F4:1 A4:1  G4:1 E4:1 G4:1 C5:1  D5:1.5 C5:0.5 A4:2  Bb4:1 D5:1 F5:1 D5:1 "
                          "C5:1 F5:1 A5:1 F5:1  D5:1 Bb4:1 F4:2  E4:1 G4:1 C5:1 Bb4:1  A4:2 F4:2",
                          "F3+A3+C4 E3+G3+C4 D3+F3+A3 D3+F3+Bb3 F3+A3+C4 D3+F3+Bb3 E3+G3+C4 F3+A3+C4",
                          "F2:2 C3:2 C2:2 G2:2 D2:2 A2:2 Bb1:2 F2:2 F2:2 C3:2 Bb1:2 F2:2 C2:2 G2:2 F2:4"),
    "Tema": (104, 3, "musicbox",
             "B4:1 D5:1 G5:1  E5:2 D5:1  C5:1 E5:1 G5:1  F#5:2 A4:1  B4:1 D5:1 G5:1  B5:2 G5:1 "
             "A5:1 G5:1 E5:1  F#5:1 E5:1 D5:1  G5:1 F#5:1 G5:1  E5:2 C5:1  A4:1 D5:1 F#5:1  G5:3",
             "G3+B3+D4 E3+G3+B3 E3+G3+C4 D3+F#3+A3 G3+B3+D4 E3+G3+B3 E3+A3+C4 D3+F#3+A3 "
             "G3+B3+D4 E3+G3+C4 D3+F#3+A3 G3+B3+D4",
             "G2:1 R:2 E2:1 R:2 C3:1 R:2 D2:1 R:2 G2:1 R:2 E2:1 R:2 A2:1 R:2 D2:1 R:2 "
             "G2:1 R:2 C3:1 R:2 D2:1 R:2 G2:3"),
}
TAIL = 1.2  # seconds of ring-out after the last bar


def render(bpm, per_bar, instrument, melody, chords, bass):
    beat = 60.0 / bpm
    bars = len(chords.split())
    track = Track(bars * per_bar * beat + TAIL)
    track.play(melody, instrument, 0.50, beat)
    chord_score = " ".join(f"{c}:{per_bar}" for c in chords.split())
    track.play(chord_score, "pad", 0.07, beat)
    track.play(bass, "bass", 0.30, beat)
    return track


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for name, tune in TUNES.items():
        render(*tune).write(out / f"{name}.wav", peak=0.7, fade_out=0.4)


if __name__ == "__main__":
    main()
