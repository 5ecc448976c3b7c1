#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Huewhirler team
# Start-up figures: the program's start-up (huewhirler_startup, which starts
# exactly as src/main.cpp does) against a plain window of as many widgets
# (huewhirler_plainwindow) and the same with the program's fonts, banner and
# small icon (huewhirler_plainlook), each run RUNS times under the offscreen platform
# and under a private Xvfb (xcb), medians printed by huewhirler_startuprun;
# then once with the start-up checks (what exists after start-up, icons,
# banner). Never a test: it prints figures.
#
#   bench/run-startup.sh <build dir> [RUNS]
#
# HUEWHIRLER_BENCH_DISPLAY picks the Xvfb display (default :95).
set -euo pipefail

build=${1:?usage: run-startup.sh <build dir> [runs]}
runs=${2:-20}
display=${HUEWHIRLER_BENCH_DISPLAY:-:95}
bin=$build/bench
real=$bin/huewhirler_startup
plain=$bin/huewhirler_plainwindow
look=$bin/huewhirler_plainlook
run=$bin/huewhirler_startuprun

echo "== offscreen =="
QT_QPA_PLATFORM=offscreen "$run" --runs "$runs" real="$real" plain="$plain" look="$look" || true

if ! command -v Xvfb >/dev/null; then
    echo "== xcb: no Xvfb, skipped =="
    exit 0
fi
if [ -e "/tmp/.X11-unix/X${display#:}" ]; then
    echo "== xcb: display $display is taken; set HUEWHIRLER_BENCH_DISPLAY =="
    exit 0
fi
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.05
done

echo
echo "== xcb (Xvfb $display, no window manager) =="
DISPLAY=$display QT_QPA_PLATFORM=xcb "$run" --runs "$runs" real="$real" plain="$plain" look="$look" || true

echo
echo "== checks after start-up (xcb) =="
DISPLAY=$display QT_QPA_PLATFORM=xcb HUEWHIRLER_BENCH_EXIT=1 HUEWHIRLER_BENCH_CHECKS=1 "$real" || true
