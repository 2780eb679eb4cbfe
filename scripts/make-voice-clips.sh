#!/bin/sh
# Makes the counter's spoken-amount clips in resources/voice: every word in a female voice (plain name) and
# a male voice (name with the prefix M), Mandarin by espeak-ng, trimmed and turned into 8 kHz mono 16-bit
# PCM by sox, like the clock's clips in resources/sound. Needs espeak-ng and sox; the clips are committed,
# so the build does not.
set -eu
out="$(dirname "$0")/../resources/voice"
mkdir -p "$out"
tmp="$(mktemp)"
trap 'rm -f "$tmp"' EXIT
while read -r name text; do
    for voice in f:cmn+f3 m:cmn+m3; do
        prefix=""
        [ "${voice%%:*}" = m ] && prefix=M
        espeak-ng -v "${voice#*:}" -s 150 -w "$tmp" "$text"
        sox "$tmp" -r 8000 -c 1 -b 16 "$out/$prefix$name.wav" gain -n -1 \
            silence 1 0.02 1% reverse silence 1 0.02 1% reverse
    done
done <<'WORDS'
SN 实收
ZN 找零
FU 负
ONE 一
TWO 二
THREE 三
FOUR 四
FIVE 五
SIX 六
SEVEN 七
EIGHT 八
NINE 九
LING 零
SHI 十
BAI 百
QIAN 千
WAN 万
YUAN 元
JIAO 角
FEN 分
ZHEN 整
WORDS
