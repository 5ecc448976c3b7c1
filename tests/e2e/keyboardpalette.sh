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
. "$(dirname "$0")/xsession.sh"

start_program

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

save_to_clipboard

# Boxes 0 to 10 run from black to (16, 0, 255); box 7 is the end, so the
# ninth letter takes box 0 again.
expected=''
colors=(000000 02001A 030033 05004C 060066 080080 0A0099 0B00B2 000000)
letters=ABCDEFGHI
for i in "${!colors[@]}"; do
    expected+="<font color=\"${colors[$i]}\">${letters:$i:1}"
done
actual=$(clipboard_becomes UTF8_STRING "$expected")
[ "$actual" = "$expected" ] || fail "clipboard: '$actual', expected: '$expected'"
echo "the palette edited from the keyboard gives: $actual"

# From the grid, Ctrl+Z twice takes back the end box, then the spread;
# Ctrl+Y twice does both again.
press 3 Tab             # from Colorize to the grid, on box 7
press 2 ctrl+z
save_to_clipboard
undone=''
colors=(000000 080000 1000FF 180000 200000 280000 300000 380000 400000)
for i in "${!colors[@]}"; do
    undone+="<font color=\"${colors[$i]}\">${letters:$i:1}"
done
actual=$(clipboard_becomes UTF8_STRING "$undone")
[ "$actual" = "$undone" ] || fail "after Ctrl+Z: '$actual', expected: '$undone'"

press 2 ctrl+y          # the menu gave the focus back to box 7
save_to_clipboard
actual=$(clipboard_becomes UTF8_STRING "$expected")
[ "$actual" = "$expected" ] || fail "after Ctrl+Y: '$actual', expected: '$expected'"
echo "undone and redone from the grid"
echo "2 passed, 0 failed"
