#!/usr/bin/env bash
# Feedback sounds (made with sox) and the three screen tunes (made by make_music.py), into
# content/Resources/Audios. Short effects stay WAV, so their length is known even without an audio
# device; the tunes are OGG Vorbis to stay small.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../../content/Resources/Audios"
python="${PYTHON:-/usr/bin/python3}"
export PYTHONDONTWRITEBYTECODE=1
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# -R: repeatable (fixed seeds for noise and dither, no timestamps); -D: no dither.
rate=22050
synth() { local file="$1"; shift; sox -R -D -n -r "$rate" -c 1 -b 16 "$work/$file" synth "$@"; }
finish() { local file="$1" name="$2"; shift 2; sox -R -D "$work/$file" -r "$rate" -c 1 -b 16 "$out/$name.wav" "$@"; }

# Right: a bright three-note chime rising to the octave.
synth acerto.wav 1.1 pluck C6 pluck E6 pluck G6 pluck C7 delay 0 0.08 0.16 0.24 remix - \
  fade 0 1.1 0.5 reverb 25 50 60
finish acerto.wav SomAcerto norm -3

# Wrong: a soft, low two-note "uh-oh", rounded off with a low-pass so it never startles.
synth erro1.wav 0.22 sine 330 sine 165 remix - fade q 0.02 0.22 0.08
synth erro2.wav 0.38 sine 247 sine 123.5 remix - fade q 0.02 0.38 0.2
sox -R -D "$work/erro1.wav" "$work/erro2.wav" "$work/erro.wav" lowpass 900
finish erro.wav SomErro norm -11

# End: a little fanfare, four quick rising notes and a held major chord.
for n in G4 C5 E5 G5; do synth "f_$n.wav" 0.14 square "$n" remix - gain -9 fade q 0.01 0.14 0.04; done
synth f_chord.wav 1.4 square C5 square E5 square G5 square C6 remix - gain -12 fade q 0.02 1.4 0.7
sox -R -D "$work"/f_G4.wav "$work"/f_C5.wav "$work"/f_E5.wav "$work"/f_G5.wav "$work"/f_chord.wav \
  "$work/final.wav" lowpass 2200 gain -3 reverb 30 50 70
finish final.wav SomFinal norm -6

# Tap: a very short, soft wooden tick.
synth clique.wav 0.06 pluck A6 fade q 0.001 0.06 0.05
finish clique.wav SomClique lowpass 4000 norm -12

# Camera: two clicks of a shutter, a sharp one and a softer one.
synth click1.wav 0.03 whitenoise fade q 0.001 0.03 0.027
synth gap.wav 0.07 sine 0 vol 0
synth click2.wav 0.05 brownnoise fade q 0.001 0.05 0.045
sox -R -D "$work/click1.wav" "$work/gap.wav" "$work/click2.wav" "$work/flash.wav" highpass 1200
finish flash.wav camera_flash norm -3

# AR right: a sparkling run up a pentatonic scale.
synth ra_ok.wav 1.0 pluck C6 pluck D6 pluck E6 pluck G6 pluck A6 pluck C7 delay 0 0.05 0.1 0.15 0.2 0.25 remix - \
  fade 0 1.0 0.5 reverb 30 50 70
finish ra_ok.wav SomAcertoRA norm -3

# AR wrong: a gentle "boing" sliding down.
synth ra_erro.wav 0.45 sine 420-180 fade q 0.01 0.45 0.25
finish ra_erro.wav SomErroRA lowpass 1500 norm -12

# Screen tunes.
"$python" "$here/make_music.py" "$work/music"
for name in AudioMenu AudioMenuDidatico Tema; do
  sox -R -D "$work/music/$name.wav" -C 2 "$out/$name.ogg"
done
