#!/usr/bin/env bash
# Starts the program under Xvfb, types a text, ticks "Colorize", chooses
# File > Save To Clipboard and compares the X11 clipboard with the fragment.
set -euo pipefail

program=$1
for tool in Xvfb xdotool xclip; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup installs it)"; exit 1; }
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
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

"$program" >"$work/app.log" 2>&1 &
app_pid=$!

window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Huewhirler$' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "the window did not appear"; cat "$work/app.log"; exit 1; }
xdotool windowfocus --sync "$window"
sleep 0.3

# The text box has the focus: replace its text.
xdotool key --window "$window" --delay 50 ctrl+a
xdotool type --window "$window" --delay 50 'Hi'
# Tab order: Text1, QUIT, SPREAD, COPY, END, three scroll bars, Colorize.
xdotool key --delay 50 Tab Tab Tab Tab Tab Tab Tab Tab space
sleep 0.2

# File is the first entry of the menu bar, just below the title.
xdotool mousemove --window "$window" 15 10 click 1
sleep 0.5
xdotool key --delay 100 Down Down Return

expected='<font color="000000">H<font color="080000">i'
actual=""
for _ in $(seq 50); do
    actual=$(xclip -selection clipboard -o 2>/dev/null || true)
    [ "$actual" = "$expected" ] && break
    sleep 0.2
done
targets=$(xclip -selection clipboard -o -t TARGETS 2>/dev/null || true)

if [ "$actual" != "$expected" ]; then
    echo "clipboard: '$actual'"
    echo "expected:  '$expected'"
    cat "$work/app.log"
    echo "0 passed, 1 failed"
    exit 1
fi
if grep -qi 'html' <<<"$targets"; then
    echo "the clipboard offers more than plain text: $targets"
    echo "0 passed, 1 failed"
    exit 1
fi
echo "clipboard holds the fragment: $actual"
echo "1 passed, 0 failed"
