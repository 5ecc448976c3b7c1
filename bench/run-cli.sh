#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Huewhirler team
# Figures for huewhirl, the converter on the command line: throughput of
# huewhirl -c -u -l on 16 MiB and 64 MiB of text, and of each format on 16 MiB
# beside the classic one (their runs alternating), its peak memory at 1 MiB,
# 64 MiB and 1 GiB of input (which should not grow with the input), and its
# start-to-exit time on a 10-character text against `true`; then the same
# work done by other programs that colour text (toilet; lolcat piped into
# aha; npm's gradient-string), installed by install-peers.sh. The texts are
# made on the fly (the 1 GiB one is piped in, never stored). Never a test:
# it prints figures.
#
#   bench/run-cli.sh <path to huewhirl> [RUNS] [FOLDER FOR THE PEERS]
set -euo pipefail

huewhirl=${1:?usage: run-cli.sh <path to huewhirl> [runs] [peers folder]}
runs=${2:-200}
peers=${3:-}
gnutime=/usr/bin/time
if [ ! -x "$gnutime" ]; then
    echo "GNU time is missing (Debian: time; scripts/setup installs it)" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Words, accents, CJK and an emoji; whole lines only, so no character is cut.
line='The quick brown fox jumps over the lazy dog. Café déjà vu, 日本語のテキスト 😀 and more words here'
line_bytes=$(( $(printf '%s\n' "$line" | wc -c) ))
# yes ends by SIGPIPE when head has enough, which pipefail would count.
text() { yes "$line" | head -n $(( $1 / line_bytes )) || true; }
mib() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'; }

echo "== huewhirl -c -u -l throughput (output to /dev/null, best of 3) =="
printf '%-8s %10s %12s %12s %14s\n' input seconds "MiB/s in" "MiB/s out" "fragment MiB"
for size in 16 64; do
    file=$work/text-$size.txt
    text $(( size * 1048576 )) > "$file"
    in_bytes=$(stat -c %s "$file")
    out_bytes=$("$huewhirl" -c -u -l "$file" | wc -c)
    best=
    for _ in 1 2 3; do
        seconds=$( { "$gnutime" -f %e "$huewhirl" -c -u -l "$file" > /dev/null; } 2>&1 )
        if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best=$seconds
        fi
    done
    awk -v s="$best" -v i="$in_bytes" -v o="$out_bytes" -v n="${size} MiB" 'BEGIN {
        if (s < 0.01) s = 0.01
        printf "%-8s %10.2f %12.1f %12.1f %14.1f\n", n, s, i / 1048576 / s, o / 1048576 / s, o / 1048576 }'
    rm -f "$file"
done

echo
echo "== each format on 16 MiB, -c -u -l (output to /dev/null, best of 7) =="
# Each format's runs alternate with font's, so that a machine that slows
# down or speeds up during the runs weighs on both sides of the ratio alike.
file=$work/formats.txt
text $(( 16 * 1048576 )) > "$file"
in_bytes=$(stat -c %s "$file")
seconds_of() {
    local extra=()
    [ "$1" = template ] && extra=(--template '&#{hex}')
    # Bash's own clock, to the millisecond.
    local TIMEFORMAT=%3R
    { time "$huewhirl" -c -u -l -f "$1" "${extra[@]}" "$file" > /dev/null; } 2>&1
}
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }
printf '%-12s %10s %12s %12s %10s\n' format seconds "MiB/s in" "font seconds" "x font"
for format in $("$huewhirl" --list-formats | awk '{ print $1 }'); do
    best=
    font_best=
    for _ in 1 2 3 4 5 6 7; do
        font_best=$(least "$(seconds_of font)" "$font_best")
        best=$(least "$(seconds_of "$format")" "$best")
    done
    awk -v s="$best" -v f="$font_best" -v i="$in_bytes" -v n="$format" 'BEGIN {
        if (s < 0.01) s = 0.01
        if (f < 0.01) f = 0.01
        printf "%-12s %10.3f %12.1f %12.3f %10.2f\n", n, s, i / 1048576 / s, f, s / f }'
done
rm -f "$file"

echo
echo "== huewhirl -c -u -l peak memory (maximum resident set, piped in) =="
printf '%-8s %12s %10s\n' input "peak KiB" seconds
for size in 1 64 1024; do
    name="$size MiB"
    [ "$size" = 1024 ] && name="1 GiB"
    figures=$( { text $(( size * 1048576 )) | "$gnutime" -f '%M %e' "$huewhirl" -c -u -l > /dev/null; } 2>&1 )
    read -r peak seconds <<< "$figures"
    printf '%-8s %12s %10s\n' "$name" "$peak" "$seconds"
done

echo
echo "== start to exit, 10 characters, mean of $runs runs =="
# Both started as programs (not the shell's built-in true), input from a file.
ten=$work/ten.txt
printf '0123456789' > "$ten"
clock() { date +%s%N; }
mean_ns() {
    local start
    start=$(clock)
    for _ in $(seq "$runs"); do "$@" < "$ten" > /dev/null; done
    echo $(( ($(clock) - start) / runs ))
}
own=$(mean_ns "$huewhirl" -c -u -l)
plain=$(mean_ns /usr/bin/true)
awk -v a="$own" -v b="$plain" 'BEGIN {
    printf "huewhirl -c -u -l  %8.2f ms\n/usr/bin/true      %8.2f ms\n", a / 1e6, b / 1e6 }'

# ---------------------------------------------------------------------------
# Other programs on the same texts.
[ -n "$peers" ] || exit 0
echo
if ! bash "$(dirname "$0")/install-peers.sh" "$peers"; then
    echo "the other programs could not be installed; no comparison"
    exit 0
fi

# Debian puts lolcat among the games.
export PATH="$PATH:/usr/games"

# Seconds that a command line takes with the text file on standard input,
# output to /dev/null (best of $2 runs). A command that fails says so.
seconds_of() {
    local best="" start end s
    for _ in $(seq "$2"); do
        start=$(date +%s%N)
        if ! bash -o pipefail -c "$1" < "$3" > /dev/null 2> "$work/peer.err"; then
            echo "failed ($(head -c 200 "$work/peer.err"))"
            return
        fi
        end=$(date +%s%N)
        s=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
        if [ -z "$best" ] || awk -v a="$s" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$s; fi
    done
    echo "$best"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b < 0.001) b = 0.001; printf "%.1f", a / b }'; }

echo "== huewhirl -c -u -l against toilet -f term -F gay -E html (best of 3) =="
printf '%-8s %12s %12s %10s\n' input huewhirl toilet "toilet/huewhirl"
for size in 16 64; do
    file=$work/peer-$size.txt
    text $(( size * 1048576 )) > "$file"
    own=$(seconds_of "'$huewhirl' -c -u -l" 3 "$file")
    other=$(seconds_of "toilet -f term -F gay -E html" 3 "$file")
    printf '%-8s %11ss %11ss %10s\n' "$size MiB" "$own" "$other" "$(ratio "$other" "$own")x"
    rm -f "$file"
done

echo
echo "== 1 MiB: lolcat -f | aha, and npm gradient-string, against huewhirl -c -u -l =="
file=$work/peer-1.txt
text 1048576 > "$file"
cat > "$work/gradient.mjs" <<'JS'
import { readFileSync } from 'node:fs';
import gradient from 'gradient-string';
process.stdout.write(gradient(['#000000', '#ff0000', '#000000']).multiline(readFileSync(0, 'utf8')));
JS
own=$(seconds_of "'$huewhirl' -c -u -l" 3 "$file")
lolcat=$(seconds_of "lolcat -f | aha" 1 "$file")
# An ES module finds its packages beside it, not on NODE_PATH.
ln -sfn "$peers/node_modules" "$work/node_modules"
gradient=$(seconds_of "node '$work/gradient.mjs'" 1 "$file")
printf '%-28s %8ss\n' "huewhirl -c -u -l" "$own"
printf '%-28s %8ss  (%sx huewhirl)\n' "lolcat -f | aha" "$lolcat" "$(ratio "$lolcat" "$own")"
printf '%-28s %8ss  (%sx huewhirl)\n' "gradient-string (node)" "$gradient" "$(ratio "$gradient" "$own")"
