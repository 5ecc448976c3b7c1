#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Huewhirler team
# Starts the program under Xvfb and edits the palette with the keyboard
# alone, as someone without a mouse would: Tab to the grid, the arrow keys
# and Space on the boxes, End on the blue scroll bar, COPY, SPREAD and END
# pressed with Space, Colorize ticked with Space. Then File > Save To
# Clipboard, and the colours are read back from the clipboard with xclip.
set -euo pipefail

program=$1
for tool in Xvfb xdotool xclip; do
    command -v "$tool" >/dev/null || { echo "skipped: missing $tool (scripts/setup --for-tests installs it)"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Let Xvfb pick a free display and tell us its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
# Settings of this run only: the classic format.
export XDG_CONFIG_HOME="$work/config"

fail() {
    echo "$1"
    cat "$work/app.log"
    echo "0 passed, 1 failed"
    exit 1
}

"$program" >"$work/app.log" 2>&1 &
app_pid=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Huewhirler$' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "the window did not appear"
xdotool windowfocus --sync "$window"
sleep 0.3

# `press N KEY`: KEY N times.
press() {
    xdotool key --delay 60 --repeat "$1" "$2"
    sleep 0.1
}

# The text box has the focus: nine letters.
xdotool key --delay 50 ctrl+a
xdotool type --delay 50 'ABCDEFGHI'

# Tab order: Text1, QUIT, SPREAD, COPY, END, the three scroll bars, the
# three check boxes, then the grid, on the selected box 0.
press 11 Tab
press 2 Right
press 1 space           # box 2 is selected: (16, 0, 0)
press 4 shift+Tab       # the blue scroll bar
press 1 End             # box 2: (16, 0, 255)
press 4 shift+Tab       # COPY
press 1 space
press 8 Tab             # back on box 2
press 1 Down
press 1 space           # box 10 takes box 2's colour
press 9 shift+Tab       # SPREAD
press 1 space
press 9 Tab             # back on box 10
press 1 Home
press 1 Up
press 1 space           # box 0: the spread runs from box 0 to box 10
press 7 shift+Tab       # END
press 1 space
press 7 Tab             # back on box 0
press 1 End
press 1 space           # box 7 is the end
press 3 shift+Tab       # Colorize
press 1 space
sleep 0.3

# File > Save To Clipboard (File is the first entry of the menu bar).
xdotool mousemove --window "$window" 15 10 click 1
sleep 0.5
xdotool key --delay 100 Down Down Return

# Boxes 0 to 10 run from black to (16, 0, 255); box 7 is the end, so the
# ninth letter takes box 0 again.
expected=''
colors=(000000 02001A 030033 05004C 060066 080080 0A0099 0B00B2 000000)
letters=ABCDEFGHI
for i in "${!colors[@]}"; do
    expected+="<font color=\"${colors[$i]}\">${letters:$i:1}"
done
actual=""
for _ in $(seq 50); do
    actual=$(xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null || true)
    [ "$actual" = "$expected" ] && break
    sleep 0.2
done
[ "$actual" = "$expected" ] || fail "clipboard: '$actual', expected: '$expected'"
echo "the palette edited from the keyboard gives: $actual"
echo "1 passed, 0 failed"
