#!/usr/bin/env bash
# Makes the six built-in alert sounds in resources/sounds from scratch with
# sox, espeak-ng and lame (Debian packages of the same names). The results are
# committed; run this only to change a sound.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/resources/sounds"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rate=22050
synth() { sox -q -n -r "$rate" -c 1 -b 16 "$@"; }

# Sonar ping: a bright sine with a sharp attack, a long decay and two echoes.
synth "$work/ping.wav" synth 1.4 sine 1180 fade q 0.004 1.4 1.35 vol 0.7
sox -q "$work/ping.wav" "$work/sonar_ping.wav" echo 0.8 0.7 420 0.35 860 0.18 pad 0 0.2

# Telephone ring: two bursts of 440 + 480 Hz warbled at 20 Hz.
synth "$work/ring.wav" synth 0.9 sine 440 synth 0.9 sine mix 480 tremolo 20 90 fade q 0.01 0.9 0.02 vol 0.6
synth "$work/gap.wav" trim 0 0.3
sox -q "$work/ring.wav" "$work/gap.wav" "$work/ring.wav" "$work/phone_ring.wav"

# Soft alarm: three gentle beeps at 880 Hz.
synth "$work/beep.wav" synth 0.18 sine 880 fade h 0.03 0.18 0.06 vol 0.5
synth "$work/short_gap.wav" trim 0 0.12
sox -q "$work/beep.wav" "$work/short_gap.wav" "$work/beep.wav" "$work/short_gap.wav" "$work/beep.wav" "$work/warning_beep.wav"

# Detuned piano: a plucked C major arpeggio, each note doubled a quarter-tone sharp.
notes=()
for pair in 261.6:269.3 329.6:339.3 392.0:403.5; do
    synth "$work/$pair.wav" synth 0.55 pluck "${pair%%:*}" synth 0.55 pluck mix "${pair##*:}" vol 0.5
    notes+=("$work/$pair.wav")
done
synth "$work/C5.wav" synth 1.0 pluck 523.3 synth 1.0 pluck mix 538.6 fade q 0 1.0 0.6 vol 0.5
sox -q "${notes[@]}" "$work/C5.wav" "$work/piano_out_of_tune.wav"

# Uh oh: spoken.
espeak-ng -v en -s 120 -p 35 -w "$work/uh_oh_raw.wav" "uh oh!"
sox -q "$work/uh_oh_raw.wav" -r "$rate" -c 1 "$work/uh_oh.wav" silence 1 0.01 1% reverse silence 1 0.01 1% reverse norm -3

# Woof woof: two short low barks, spoken low and fast, then band-limited.
espeak-ng -v en -s 220 -p 5 -w "$work/woof_raw.wav" "woof! woof!"
sox -q "$work/woof_raw.wav" -r "$rate" -c 1 "$work/dog_bark.wav" silence 1 0.01 1% reverse silence 1 0.01 1% reverse lowpass 1800 norm -3

mkdir -p "$out"
for name in sonar_ping phone_ring warning_beep piano_out_of_tune uh_oh dog_bark; do
    lame --quiet -m m -b 48 --resample 22.05 "$work/$name.wav" "$out/$name.mp3"
done
ls -l "$out"
