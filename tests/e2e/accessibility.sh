#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Huewhirler team
# Starts the program under Xvfb with its own D-Bus session bus and AT-SPI bus,
# then reads the main window back through AT-SPI, the way a screen reader
# does, and checks the accessible names of the controls
# (accessibility_check.py does the reading).
set -euo pipefail

program=$1
here=$(cd "$(dirname "$0")" && pwd)
# Debian's python3, for its gi and Atspi modules (not some other python3 on PATH).
python=/usr/bin/python3
launcher=/usr/libexec/at-spi-bus-launcher
for tool in Xvfb xdotool dbus-daemon dbus-send "$python" "$launcher"; do
    command -v "$tool" >/dev/null || { echo "skipped: missing $tool (scripts/setup --for-tests installs it)"; exit 77; }
done
"$python" -c "import gi; gi.require_version('Atspi', '2.0'); from gi.repository import Atspi" 2>/dev/null \
    || { echo "skipped: missing the Python Atspi bindings (scripts/setup --for-tests installs python3-gi and gir1.2-atspi-2.0)"; exit 77; }

work=$(mktemp -d)
xvfb_pid=""
bus_pid=""
launcher_pid=""
app_pid=""
stop() {
    [ -n "$1" ] && kill "$1" 2>/dev/null && wait "$1" 2>/dev/null || true
}
cleanup() {
    stop "$app_pid"
    # The launcher ends the AT-SPI bus it started when it is told to stop.
    stop "$launcher_pid"
    stop "$bus_pid"
    stop "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT

# Let Xvfb pick a free display and tell us its number. Other X servers may
# come and go beside ours (tests run in parallel), so make sure a client can
# really connect to it, and start another one if not.
start_xvfb() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || return 1
    export DISPLAY=":$(head -n1 "$work/display")"
    for _ in $(seq 20); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}
for attempt in 1 2 3; do
    start_xvfb && break
    stop "$xvfb_pid"
    xvfb_pid=""
    [ "$attempt" -lt 3 ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
done
unset WAYLAND_DISPLAY

# A private session bus, so that nothing of the desktop we may run on is seen
# or touched.
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" 2>"$work/bus.log" &
bus_pid=$!
for _ in $(seq 100); do
    [ -s "$work/bus" ] && break
    sleep 0.1
done
[ -s "$work/bus" ] || { echo "the D-Bus session bus did not start"; cat "$work/bus.log"; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
unset AT_SPI_BUS_ADDRESS
# The AT-SPI bus puts its socket here; ours goes away with the rest.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The AT-SPI bus, started by us rather than on demand so that we can end it.
"$launcher" --launch-immediately --a11y=1 >"$work/launcher.log" 2>&1 &
launcher_pid=$!
# Until it owns its name, asking for the AT-SPI bus would have D-Bus start a
# second launcher of its own, one that we would not end.
has_owner() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
for _ in $(seq 100); do
    has_owner && break
    sleep 0.1
done
has_owner || { echo "the AT-SPI bus did not start"; cat "$work/launcher.log"; exit 1; }

export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_ACCESSIBILITY=1
"$program" >"$work/app.log" 2>&1 &
app_pid=$!

# The checks' own output comes last, so that the count is the last line.
status=0
"$python" "$here/accessibility_check.py" ${ACCESSIBILITY_DUMP:+--dump} >"$work/check.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    echo "--- program output"
    cat "$work/app.log"
    echo "--- AT-SPI bus launcher output"
    cat "$work/launcher.log"
    echo "---"
fi
cat "$work/check.log"
exit "$status"
