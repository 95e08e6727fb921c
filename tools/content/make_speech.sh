#!/usr/bin/env bash
# Spoken prompts and lesson titles (espeak-ng, slowed down for young learners) into
# content/Resources/Audios/<path>.ogg. Prompts are English (en-us); a line with the voice pt-br
# is spoken in Brazilian Portuguese.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../../content/Resources/Audios"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# resource path | voice | words
lines="$(cat <<'EOF'
Game1/titulo|en-us|Lesson one. Fruits.
Game1/apple|en-us|Find the apple.
Game1/banana|en-us|Find the banana.
Game1/grapes|en-us|Find the grapes.
Game1/orange|en-us|Find the orange.
Game1/strawberry|en-us|Find the strawberry.
Game2/titulo|en-us|Lesson two. Animals and their homes.
Game2/cat|en-us|Put the cat in the house.
Game2/dog|en-us|Put the dog in the house.
Game2/fish|en-us|Put the fish in the water.
Game2/duck|en-us|Put the duck in the water.
Game2/bird|en-us|Put the bird in the sky.
Game2/bee|en-us|Put the bee in the sky.
Game2/cow|en-us|Put the cow on the farm.
Game2/pig|en-us|Put the pig on the farm.
Game3/titulo|en-us|Lesson three. Toys.
Game4/titulo|en-us|Lesson four. Colours.
Game5/titulo|en-us|Lesson five. My house.
Game6/titulo|en-us|Lesson six. Numbers one to five.
Game7/titulo|en-us|Lesson seven. School things.
Game8/titulo|en-us|Lesson eight. Vehicles.
Game9/titulo|en-us|Lesson nine. Weather.
Game10/titulo|en-us|Lesson ten. Numbers one to ten.
EOF
)"

# -s 120 words a minute (the default is 175), a slightly raised pitch and a short gap between words.
while IFS='|' read -r path voice words; do
  [ -n "$path" ] || continue
  mkdir -p "$(dirname "$out/$path")"
  espeak-ng -v "$voice" -s 120 -p 55 -g 4 -w "$work/raw.wav" -- "$words"
  # Trim the synthesiser's silence, then leave a short breath before and after the words.
  sox -R -D "$work/raw.wav" -r 22050 -c 1 -C 3 "$out/$path.ogg" \
    silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse pad 0.05 0.25 norm -2
done <<< "$lines"
