#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Huewhirler team
# Starts the program under Xvfb, types a text, ticks "Colorize", chooses
# File > Save To Clipboard and compares the X11 clipboard with the fragment;
# then changes the text and reads the clipboard again (it must still hold
# the fragment of the moment of saving); then chooses Format > HTML with CSS,
# saves to the clipboard again and reads both its targets; then starts the
# program anew, which must still write CSS. Then, under a cap on its memory,
# with the Custom format {hex} 200 times: a text whose fragment is beyond the
# clipboard's limit gets a message and leaves the clipboard as it was; one
# whose fragment is some 30 MB is pasted whole (in pieces), as huewhirl
# writes it, while the window still answers.
set -euo pipefail

program=$1
huewhirl=$2
. "$(dirname "$0")/xsession.sh"

start_program

# The text box has the focus: replace its text.
xdotool key --window "$window" --delay 50 ctrl+a
xdotool type --window "$window" --delay 50 'Hi'
# Tab order: Text1, QUIT, SPREAD, COPY, END, three scroll bars, Colorize.
xdotool key --delay 50 Tab Tab Tab Tab Tab Tab Tab Tab space
sleep 0.2

save_to_clipboard

expected='<font color="000000">H<font color="080000">i'
actual=$(clipboard_becomes UTF8_STRING "$expected")
targets=$(xclip -selection clipboard -o -t TARGETS 2>/dev/null || true)
[ "$actual" = "$expected" ] || fail "clipboard: '$actual', expected: '$expected'"
grep -qi 'html' <<<"$targets" && fail "the clipboard offers more than plain text: $targets"
echo "clipboard holds the fragment: $actual"

# The text changes; a paste still gets the saved fragment. (The text box
# lies 320-385 pixels below the client area's top, below the menu bar.)
xdotool mousemove --window "$window" 200 360 click 1
xdotool key --delay 50 ctrl+End
xdotool type --window "$window" --delay 50 'XYZ'
sleep 0.3
actual=$(xclip -selection clipboard -o 2>/dev/null || true)
[ "$actual" = "$expected" ] || fail "after changes the clipboard reads '$actual'"
echo "the clipboard kept the fragment of the moment of saving"

# Format > HTML with CSS: Alt+O opens the Format menu on its first item.
xdotool key --window "$window" alt+o
sleep 0.5
xdotool key --delay 150 Down Return
sleep 0.3
save_to_clipboard
sleep 0.5
plain=$(xclip -selection clipboard -o -t text/plain 2>/dev/null || true)
html=$(xclip -selection clipboard -o -t text/html 2>/dev/null || true)
case "$plain" in
    '<span style="color:#'*'</span>') ;;
    *) fail "CSS format: text/plain reads '$plain'" ;;
esac
[ "$html" = "$plain" ] || fail "CSS format: text/html reads '$html', text/plain '$plain'"
echo "CSS on the clipboard as text/plain and text/html"

# A new run remembers the format.
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
app_pid=""
start_program
xdotool key --window "$window" --delay 50 ctrl+a
xdotool type --window "$window" --delay 50 'Hi'
save_to_clipboard
sleep 0.5
expected='Hi'
actual=$(clipboard_becomes text/html "$expected")
[ "$actual" = "$expected" ] || fail "after a restart text/html reads '$actual' (the CSS format was not kept)"
echo "the format was kept between runs"

# The Custom format {hex} 200 times: some 1.2 KB for each character.
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
app_pid=""
template=$(printf '{hex}%.0s' $(seq 200))
mkdir -p "$XDG_CONFIG_HOME/Huewhirler"
printf '[General]\nformat=template\ntemplate=%s\n' "$template" >"$XDG_CONFIG_HOME/Huewhirler/Huewhirler.conf"
# 1.5 GiB of address space: the window and a fragment of 64 MiB fit well,
# a fragment of gigabytes does not.
real_program=$program
cat >"$work/limited.sh" <<EOS
#!/bin/sh
exec prlimit --as=$((1536 * 1024 * 1024)) -- "$real_program" "\$@"
EOS
chmod +x "$work/limited.sh"
program="$work/limited.sh"

# Puts the file's text in the text box through the clipboard, and ticks
# Colorize when asked.
paste_text() {
    xclip -selection clipboard -i "$1"
    xdotool mousemove --window "$window" 200 360 click 1
    xdotool key --window "$window" --delay 50 ctrl+a ctrl+v
    sleep 3
}
# Whether a modal window of the program shows: a message box (the progress
# window is not modal).
message_shown() {
    local w
    for w in $(xdotool search --onlyvisible --name '^Huewhirler$' 2>/dev/null); do
        xprop -id "$w" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MODAL && return 0
    done
    return 1
}

start_program
xdotool key --delay 50 Tab Tab Tab Tab Tab Tab Tab Tab space
head -c $((2 * 1024 * 1024)) /dev/zero | tr '\0' x >"$work/huge.txt"
paste_text "$work/huge.txt"
save_to_clipboard
shown=0
for _ in $(seq 100); do
    message_shown && { shown=1; break; }
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.2
done
if [ "$shown" != 1 ]; then
    size=$(timeout 30 xclip -selection clipboard -o 2>/dev/null | wc -c || true)
    kill -0 "$app_pid" 2>/dev/null && alive=alive || alive=dead
    fail "2 MiB of text: no message at Save To Clipboard (a paste read $size bytes, the program is $alive)"
fi
xdotool key Return
sleep 0.5
size=$(timeout 30 xclip -selection clipboard -o 2>/dev/null | wc -c || true)
[ "$size" = $((2 * 1024 * 1024)) ] || fail "after the refusal the clipboard holds $size bytes, not the text of 2 MiB"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
echo "a fragment beyond the limit is refused with a message; the clipboard is as it was"

head -c 30000 /dev/zero | tr '\0' y >"$work/long.txt"
paste_text "$work/long.txt"
save_to_clipboard
# The program owns the clipboard again once its fragment is made: Qt offers
# TIMESTAMP among the targets, xclip does not.
for _ in $(seq 150); do
    timeout 10 xclip -selection clipboard -o -t TARGETS 2>/dev/null | grep -qx TIMESTAMP && break
    sleep 0.2
done
# A paste of some 30 MB, and, while it runs, a question the window must answer.
timeout 60 xclip -selection clipboard -o >"$work/pasted.txt" 2>/dev/null &
paste_pid=$!
sleep 0.1
timeout 10 xclip -selection clipboard -o -t TARGETS >"$work/targets.txt" 2>/dev/null ||
    fail "the window did not answer during a paste"
wait "$paste_pid" || fail "the paste did not end"
"$huewhirl" -c -f template --template "$template" <"$work/long.txt" >"$work/expected.txt"
pasted=$(stat -c %s "$work/pasted.txt")
# huewhirl ends its output with a line break, the clipboard does not.
head -c "$pasted" "$work/expected.txt" | cmp -s - "$work/pasted.txt" && [ "$pasted" -gt $((30 * 1000 * 1000)) ] ||
    fail "a paste of $pasted bytes is not the fragment of $(stat -c %s "$work/expected.txt") bytes"
grep -qx UTF8_STRING "$work/targets.txt" || fail "the clipboard does not offer UTF8_STRING: $(cat "$work/targets.txt")"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
echo "a fragment of $pasted bytes is pasted whole, the window answering meanwhile"
echo "6 passed, 0 failed"
