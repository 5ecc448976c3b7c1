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
# Settings of this run only.
export XDG_CONFIG_HOME="$work/config"

fail() {
    echo "$1"
    cat "$work/app.log"
    echo "0 passed, 1 failed"
    exit 1
}

start_program() {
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
}

# Waits until the clipboard's target $1 reads $2; prints what it read.
clipboard_becomes() {
    local got=""
    for _ in $(seq 50); do
        got=$(xclip -selection clipboard -o -t "$1" 2>/dev/null || true)
        [ "$got" = "$2" ] && break
        sleep 0.2
    done
    printf '%s' "$got"
}

save_to_clipboard() {
    # File is the first entry of the menu bar, just below the title.
    xdotool mousemove --window "$window" 15 10 click 1
    sleep 0.5
    xdotool key --delay 100 Down Down Return
}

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
