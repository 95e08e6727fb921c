#!/usr/bin/env bash
# The opening and loading movies into content/Movies: frames from make_movie_frames.py, sound from
# make_jingles.py, encoded by ffmpeg as H.264 (libx264, or MPEG-4 part 2 where ffmpeg lacks it)
# with AAC sound, 1280x720, 30 fps, yuv420p.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../../content/Movies"
python="${PYTHON:-/usr/bin/python3}"
export PYTHONDONTWRITEBYTECODE=1
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

encoders="$(ffmpeg -hide_banner -encoders 2>/dev/null)"
if grep -q ' libx264 ' <<< "$encoders"; then
  video=(-c:v libx264 -preset slow -tune animation -crf 20 -profile:v main)
else
  video=(-c:v mpeg4 -q:v 4)
fi

"$python" "$here/make_jingles.py" "$work"

encode() {
  local movie="$1" sound="$2" target="$3"
  (cd "$here" && "$python" make_movie_frames.py "$movie") |
    ffmpeg -hide_banner -loglevel error -y \
      -f rawvideo -pix_fmt rgb24 -s 1280x720 -r 30 -i - -i "$work/$sound" \
      -map 0:v -map 1:a "${video[@]}" -pix_fmt yuv420p -c:a aac -b:a 96k -ar 44100 -shortest \
      -map_metadata -1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact -movflags +faststart \
      "$out/$target"
}

encode abertura abertura.wav AnimacaoABERTURA.mp4
encode carregando carregando.wav AnimacaoCARREGANDO_barra.mp4
