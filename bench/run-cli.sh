#!/usr/bin/env bash
# Figures for huewhirl, the converter on the command line: throughput of
# huewhirl -c -u -l on 16 MiB and 64 MiB of text, its peak memory at 1 MiB,
# 64 MiB and 1 GiB of input (which should not grow with the input), and its
# start-to-exit time on a 10-character text against `true`. The texts are
# made on the fly (the 1 GiB one is piped in, never stored). Never a test:
# it prints figures.
#
#   bench/run-cli.sh <path to huewhirl> [RUNS]
set -euo pipefail

huewhirl=${1:?usage: run-cli.sh <path to huewhirl> [runs]}
runs=${2:-200}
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
# Peers on the same texts (toilet, lolcat, ...): to come here, each skipped
# with a note when the machine lacks it.
