#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Huewhirler team
# Starts the program under Xvfb, types a text, ticks "Colorize", chooses
# File > Save To Clipboard and compares the X11 clipboard with the fragment;
# then changes the text and reads the clipboard again (it must still hold
# the fragment of the moment of saving); then chooses Format > HTML with CSS,
# saves to the clipboard again and reads both its targets; then starts the
# program anew, which must still write CSS.
set -euo pipefail

program=$1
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
echo "4 passed, 0 failed"
