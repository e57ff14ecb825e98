#!/bin/sh
# Makes the game's sounds once: synthesised effects with sox, spoken praise with espeak-ng.
# The results are committed under assets/sounds/; run again only to change a sound, then update
# assets/sounds.json if a length changed (the script prints every length).
#   usage: tools/make_sounds.sh [assets-dir]     (needs: sox, espeak-ng)
set -eu
ASSETS=${1:-$(dirname "$0")/../assets}
OUT="$ASSETS/sounds"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT"
command -v sox >/dev/null || { echo "make_sounds: sox is not installed" >&2; exit 1; }
command -v espeak-ng >/dev/null || { echo "make_sounds: espeak-ng is not installed" >&2; exit 1; }

# Small mono Ogg Vorbis files: 22050 Hz is plenty for effects and a voice.
fx() { name=$1; shift; sox -n -r 22050 -c 1 "$TMP/$name.wav" "$@"; finish "$name"; }
finish() {
    sox "$TMP/$1.wav" -r 22050 -c 1 -C 2 "$OUT/$1.ogg" gain -n -1 fade t 0.005 0 0.01
    printf '%s %s\n' "$1" "$(soxi -D "$OUT/$1.ogg")"
}

# A soft tap for buttons.
fx click synth 0.06 sine 1800 synth 0.06 sine amod 30 fade q 0.002 0.06 0.05
# A bubbly pop: a quick rising sweep.
fx pop synth 0.12 sine 300:1400 fade q 0.003 0.12 0.08
# Water: a burst of filtered noise that dies away.
fx splash synth 0.7 pinknoise lowpass 1800 highpass 200 fade q 0.01 0.7 0.6 tremolo 12 40
# A drop into water: a falling "plip".
fx drop synth 0.18 sine 1400:500 fade q 0.002 0.18 0.12
# Bubbles: short pops one after another.
sox -n -r 22050 -c 1 "$TMP/b1.wav" synth 0.07 sine 500:1300 fade q 0.002 0.07 0.05
sox -n -r 22050 -c 1 "$TMP/b2.wav" synth 0.07 sine 700:1700 fade q 0.002 0.07 0.05
sox -n -r 22050 -c 1 "$TMP/b3.wav" synth 0.09 sine 400:1100 fade q 0.002 0.09 0.06
sox -n -r 22050 -c 1 "$TMP/gap.wav" trim 0 0.05
sox "$TMP/b1.wav" "$TMP/gap.wav" "$TMP/b2.wav" "$TMP/gap.wav" "$TMP/b3.wav" "$TMP/bubbles.wav"
finish bubbles
# A coin: two bright notes.
sox -n -r 22050 -c 1 "$TMP/c1.wav" synth 0.08 square 988 gain -12 fade q 0.002 0.08 0.02
sox -n -r 22050 -c 1 "$TMP/c2.wav" synth 0.35 square 1319 gain -12 fade q 0.002 0.35 0.3
sox "$TMP/c1.wav" "$TMP/c2.wav" "$TMP/coin.wav"
finish coin
# A twinkle for sparkles and stars: high bell tones with an echo.
sox -n -r 22050 -c 1 "$TMP/twinkle.wav" synth 0.5 sine 2093 sine 2637 delay 0 0.08 remix - fade q 0.002 0.5 0.45 echo 0.8 0.7 60 0.4
finish twinkle
# A whoosh for things that glide in.
fx whoosh synth 0.45 brownnoise bandpass 900 400 fade q 0.15 0.45 0.25
# A rising jingle (C E G C) for a finished step.
for n in C5:0.12 E5:0.12 G5:0.12 C6:0.4; do
    note=${n%%:*}; len=${n##*:}
    sox -n -r 22050 -c 1 "$TMP/j_$note.wav" synth "$len" pluck "$note" fade q 0.002 "$len" 0.05
done
sox "$TMP/j_C5.wav" "$TMP/j_E5.wav" "$TMP/j_G5.wav" "$TMP/j_C6.wav" "$TMP/jingle.wav"
finish jingle
# A happy fanfare for the end of an activity.
for n in G4:0.15 C5:0.15 E5:0.15 G5:0.15 E5:0.12 G5:0.6; do
    note=${n%%:*}; len=${n##*:}
    sox -n -r 22050 -c 1 "$TMP/f_$note$len.wav" synth "$len" pluck "$note" pluck "$note" fade q 0.002 "$len" 0.05
done
sox "$TMP/f_G40.15.wav" "$TMP/f_C50.15.wav" "$TMP/f_E50.15.wav" "$TMP/f_G50.15.wav" "$TMP/f_E50.12.wav" "$TMP/f_G50.6.wav" "$TMP/fanfare.wav"
finish fanfare
# A soft brushing / scrubbing loop.
fx scrub synth 0.6 whitenoise bandpass 3000 1500 tremolo 9 80 gain -6
# Running water for showers and taps (loops).
fx water synth 1.5 pinknoise lowpass 2500 highpass 300 tremolo 3 20 gain -4
# A gentle "boing" when something is wrong or locked.
fx boing synth 0.35 sine 420:180 fade q 0.005 0.35 0.3 tremolo 18 30
# A soft rising "bloop" when a tool is picked up.
fx pickup synth 0.14 sine 480:880 fade q 0.005 0.14 0.09 gain -3
# A tiny tick for each step of a slider.
fx tick synth 0.03 sine 2400 fade q 0.001 0.03 0.025 gain -8
# A light swish for cards and shelves that glide by.
fx swish synth 0.35 pinknoise bandpass 2600 1400 fade q 0.12 0.35 0.2 gain -6
# A baby's giggle: quick bright chirps that bounce up and down.
n=0
for f in 900:1250 1000:1350 950:1300 1100:1450; do
    n=$((n + 1))
    sox -n -r 22050 -c 1 "$TMP/g$n.wav" synth 0.075 sine "$f" tremolo 40 60 fade q 0.004 0.075 0.03
done
sox -n -r 22050 -c 1 "$TMP/ggap.wav" trim 0 0.035
sox "$TMP/g1.wav" "$TMP/ggap.wav" "$TMP/g2.wav" "$TMP/ggap.wav" "$TMP/g3.wav" "$TMP/ggap.wav" "$TMP/g4.wav" "$TMP/giggle.wav"
finish giggle

# A baby's giggle for a tapped character: four bright "hee"s, each a little lower, with a flutter.
for n in 1:1500 2:1380 3:1260 4:1120; do
    i=${n%%:*}; f=${n##*:}
    sox -n -r 22050 -c 1 "$TMP/g$i.wav" synth 0.09 sine "$f":"$((f + 350))" synth 0.09 sine amod 38 fade q 0.006 0.09 0.05
done
sox -n -r 22050 -c 1 "$TMP/ggap.wav" trim 0 0.045
sox "$TMP/g1.wav" "$TMP/ggap.wav" "$TMP/g2.wav" "$TMP/ggap.wav" "$TMP/g3.wav" "$TMP/ggap.wav" "$TMP/g4.wav" "$TMP/giggle.wav"
finish giggle

# Speech: NAME TEXT SPEED PITCH, with the silence trimmed from both ends.
speak() {
    name=$1; text=$2
    espeak-ng -v en-us+f3 -s "$3" -p "$4" -a 180 -w "$TMP/$name.wav" "$text"
    sox "$TMP/$name.wav" "$TMP/$name-trim.wav" silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse
    mv "$TMP/$name-trim.wav" "$TMP/$name.wav"
    finish "$name"
}
# Spoken praise: a bright, slow, high voice a young child can follow.
say() { speak "$1" "$2" 135 75; }
say praise_well_done "Well done!"
say praise_great_job "Great job!"
say praise_amazing "Amazing!"
say praise_super "Super!"
say praise_wow "Wow!"
say praise_yay "Yay!"
say praise_excellent "Excellent!"
say voice_title "Cradle Care!"
# The baby feeding: a chomp, a gulp, a shaken bottle, the baby's babble and the spoken start.
fx feed_chomp synth 0.16 brownnoise lowpass 900 tremolo 22 90 fade q 0.005 0.16 0.1
fx feed_gulp synth 0.5 sine 260:140 tremolo 6 70 fade q 0.02 0.5 0.2
fx feed_shake synth 0.6 whitenoise highpass 2500 tremolo 9 95 gain -8 fade q 0.02 0.6 0.05
say feed_yum "Mmm, yum!"
say feed_mama "Ma-ma!"
say feed_intro "Time to eat! Pick a yummy food."
# A lullaby for the rest screen and the grown-ups' corner: a slow, soft tune in 3/4 that loops.
lullaby() {
    i=0; parts=""
    for n in E4:0.9 G4:0.45 A4:0.45 G4:0.9 E4:0.9 D4:0.9 E4:0.45 G4:0.45 C4:1.8 \
             E4:0.9 G4:0.45 A4:0.45 C5:0.9 B4:0.9 A4:0.9 G4:0.45 E4:0.45 G4:1.8; do
        note=${n%%:*}; len=${n##*:}; i=$((i + 1))
        sox -n -r 22050 -c 1 "$TMP/l$i.wav" synth "$len" sine "$note" sine "$note" gain -16 fade q 0.04 "$len" 0.3
        parts="$parts $TMP/l$i.wav"
    done
    # shellcheck disable=SC2086
    sox $parts "$TMP/lullaby.wav" reverb 40
    finish lullaby
}
lullaby

# The kitchen: the mother's lines in a warmer, lower voice, the knife's call, a chop and a munch.
mom() { speak "$1" "$2" 145 55; }
mom kitchen_mom_hungry "Mmm, I am hungry!"
mom kitchen_mom_yummy "Yummy, yummy!"
mom kitchen_mom_cook "Let's cook something!"
# The makeover: the mother's remarks at her mirror.
mom makeover_pretty "I feel so pretty!"
mom makeover_love "I love it!"
mom makeover_thanks "Thank you, sweetie!"
say kitchen_lets_cut "Let's cut the fruit!"
sox -n -r 22050 -c 1 "$TMP/chop1.wav" synth 0.05 whitenoise lowpass 5000 fade q 0.001 0.05 0.04
sox -n -r 22050 -c 1 "$TMP/chop2.wav" synth 0.12 sine 220:90 fade q 0.001 0.12 0.1
sox -m "$TMP/chop1.wav" "$TMP/chop2.wav" "$TMP/kitchen_chop.wav"
finish kitchen_chop
for i in 1 2 3; do
    sox -n -r 22050 -c 1 "$TMP/munch$i.wav" synth 0.09 brownnoise lowpass 900 tremolo 25 60 fade q 0.01 0.09 0.05
done
sox -n -r 22050 -c 1 "$TMP/mgap.wav" trim 0 0.06
sox "$TMP/munch1.wav" "$TMP/mgap.wav" "$TMP/munch2.wav" "$TMP/mgap.wav" "$TMP/munch3.wav" "$TMP/kitchen_munch.wav"
finish kitchen_munch
