# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Huewhirler team
# Sourced by the end-to-end scripts: a private X server (Xvfb) for the real
# program, settings of this run only, and the steps every script takes.
# Needs `program` set to the program's path and `set -euo pipefail`.
#   start_program          starts it and waits for its window ($window)
#   save_to_clipboard      File > Save To Clipboard, with the mouse
#   clipboard_becomes T V  waits until the clipboard's target T reads V; prints it
#   fail MESSAGE           reports a failure and ends the script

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

# Let Xvfb pick a free display and tell us its number. -noreset: a program
# that ends does not take the server down with it.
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
# Settings of this run only (the classic format at first).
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

save_to_clipboard() {
    # File is the first entry of the menu bar, just below the title.
    xdotool mousemove --window "$window" 15 10 click 1
    sleep 0.5
    xdotool key --delay 100 Down Down Return
}

clipboard_becomes() {
    local got=""
    for _ in $(seq 50); do
        got=$(xclip -selection clipboard -o -t "$1" 2>/dev/null || true)
        [ "$got" = "$2" ] && break
        sleep 0.2
    done
    printf '%s' "$got"
}
