#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Huewhirler team
# The session ends while the program writes. The real program under Xvfb
# gets a large pasted text and File > Save To File over an existing file;
# once the temporary file is there, the program is stopped where it is,
# sent SIGTERM (then, in a second run, SIGHUP) and let go on: it must end
# as its QUIT would, with no temporary file beside the target, the old
# target whole, and then die of the signal (status 128 + N). A third run
# gets SIGTERM while the window's thread writes a large settings file: the
# file must be whole, with the new choice, and no lock or temporary file of
# the settings left beside it.
set -euo pipefail

program=$1
command -v python3 >/dev/null || { echo "skipped: missing python3"; exit 77; }
. "$(dirname "$0")/xsession.sh"

settings="$XDG_CONFIG_HOME/Huewhirler/Huewhirler.conf"
mkdir -p "$(dirname "$settings")" "$work/out"
# Some 5 MB of text: the write takes a good part of a second.
python3 -c "
import sys
sys.stdout.write(('The quick brown fox jumps over the lazy dog. ' * 4 + '\n') * 30000)" >"$work/big.txt"

# `stop_when GLOB`: stops the program (SIGSTOP) as soon as a file matches.
stop_when() {
    for _ in $(seq 3000); do
        if compgen -G "$1" >/dev/null; then
            kill -STOP "$app_pid"
            return 0
        fi
        sleep 0.005
    done
    fail "no file matched $1"
}

# `end_with SIGNAL`: sends it to the stopped program, lets it go on and
# checks the status it ends with.
end_with() {
    local signal=$1 expected status=0
    expected=$((128 + $(kill -l "$signal")))
    kill "-$signal" "$app_pid"
    kill -CONT "$app_pid"
    for _ in $(seq 300); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "SIG$signal: the program did not end"
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" = "$expected" ] || fail "SIG$signal: the program ended with status $status, not $expected"
}

# Nothing of ours but the settings files themselves in the settings folder
# (QtProject.conf is the file dialog's).
settings_folder_is_clean() {
    local stray
    stray=$(find "$XDG_CONFIG_HOME" -type f ! -name Huewhirler.conf ! -name QtProject.conf)
    [ -z "$stray" ] || fail "$1: left in the settings folder: $stray"
}

passed=0
for signal in TERM HUP; do
    printf '[General]\nformat=css\n' >"$settings"
    cp "$settings" "$work/settings.before"
    printf 'the old file\n' >"$work/out/k.txt"
    start_program
    xclip -selection clipboard -i "$work/big.txt"
    xdotool key --window "$window" --delay 100 ctrl+a ctrl+v
    sleep 1
    # File > Save To File, the path typed into the file dialog, Yes to
    # "Overwrite existing file?".
    xdotool mousemove --window "$window" 15 10 click 1
    sleep 0.5
    xdotool key --delay 100 Down Return
    sleep 1
    xdotool type --delay 10 "$work/out/k.txt"
    xdotool key Return
    sleep 0.5
    xdotool key alt+y
    stop_when "$work/out/k.txt.??????"
    end_with "$signal"
    left=$(find "$work/out" -type f ! -name k.txt)
    [ -z "$left" ] || fail "SIG$signal: the temporary file was left: $left"
    [ "$(cat "$work/out/k.txt")" = "the old file" ] || fail "SIG$signal: the old file was not kept whole"
    cmp -s "$settings" "$work/settings.before" || fail "SIG$signal: the settings file changed"
    settings_folder_is_clean "SIG$signal"
    echo "SIG$signal during Save To File: the write was cancelled and the program died of the signal"
    passed=$((passed + 1))
done

# Some 20 MB of another version's settings: every choice rewrites them.
{
    printf '[General]\nformat=font\n[Later]\nnotes='
    head -c 20000000 /dev/zero | tr '\0' 'x'
    printf '\n'
} >"$settings"
start_program
# Format > HTML with CSS: Alt+O opens the Format menu on its first item.
xdotool key --window "$window" alt+o
sleep 0.5
xdotool key --delay 150 Down Return
stop_when "$settings.lock"
end_with TERM
settings_folder_is_clean "SIGTERM while writing the settings"
# Whole and readable as an INI file: the new choice and every byte of the
# other version's value.
python3 - "$settings" <<'PY' || fail "the settings file is not whole: $(wc -c <"$settings") bytes"
import configparser, sys
ini = configparser.ConfigParser(interpolation=None)
ini.read(sys.argv[1], encoding="utf-8")
assert ini["General"]["format"] == "css", ini["General"]["format"]
assert ini["Later"]["notes"] == "x" * 20000000
PY
echo "SIGTERM while the settings are written: they were written whole"
passed=$((passed + 1))

echo "$passed passed, 0 failed"
