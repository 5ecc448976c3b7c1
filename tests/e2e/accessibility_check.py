#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Huewhirler team
"""Reads the running program's main window through AT-SPI and checks the
accessible names and roles of its controls; then opens the Preview from the
menu bar and checks that it is told as a window of its own, with a named page
and status line.

Run by accessibility.sh, which starts the program, the D-Bus session bus and
the AT-SPI bus. Prints one line per check and "N passed, M failed" last;
exits non-zero when a check fails. --dump prints the accessible tree first.
"""
import re
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

APP_NAME = "huewhirler"
WINDOW_NAME = "Huewhirler"
PREVIEW_NAME = "Huewhirler Preview"
BOX_COUNT = 64
WAIT_SECONDS = 20

R = Atspi.Role
# Controls of these roles must never be nameless for a screen reader.
NAMED_ROLES = {R.PUSH_BUTTON, R.CHECK_BOX, R.SCROLL_BAR, R.LABEL, R.TEXT, R.ENTRY}

passed = 0
failed = 0


def check(ok, what, detail=""):
    global passed, failed
    if ok:
        passed += 1
        print(f"ok   {what}")
    else:
        failed += 1
        print(f"FAIL {what}" + (f": {detail}" if detail else ""))
    return ok


def name_of(obj):
    try:
        return obj.get_name() or ""
    except GLib.Error:
        return ""


def role_of(obj):
    try:
        return obj.get_role()
    except GLib.Error:
        return R.INVALID


def role_name(role):
    return Atspi.role_get_name(role) or str(role)


def children(obj):
    try:
        count = obj.get_child_count()
    except GLib.Error:
        return []
    result = []
    for i in range(count):
        try:
            child = obj.get_child_at_index(i)
        except GLib.Error:
            continue
        if child is not None:
            result.append(child)
    return result


def walk(root):
    """Every node under root as (object, role, name, inside_text_box).

    The text box is a scrolling editor: its viewport and its own two scroll
    bars appear as its children, without names. They are marked so that the
    empty-name check can leave them out; they are parts of the one control
    "Text to colour", not controls of their own.
    """
    nodes = []
    stack = [(root, False, 0)]
    while stack:
        obj, inside_text, depth = stack.pop()
        role = role_of(obj)
        nodes.append((obj, role, name_of(obj), inside_text))
        if depth > 30:
            continue
        below_text = inside_text or role in (R.TEXT, R.ENTRY)
        for child in reversed(children(obj)):
            stack.append((child, below_text, depth + 1))
    return nodes


def dump(obj, depth=0):
    print("  " * depth + f"{role_name(role_of(obj))} '{name_of(obj)}'")
    for child in children(obj):
        dump(child, depth + 1)


def find_app(deadline):
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            if name_of(app).lower() == APP_NAME:
                return app
        time.sleep(0.2)
    return None


def find_window(app, deadline, name=WINDOW_NAME):
    while time.monotonic() < deadline:
        for child in children(app):
            if role_of(child) == R.FRAME and name_of(child) == name:
                return child
        time.sleep(0.2)
    return None


BOX_NAME = re.compile(r"Box (\d+): ")


def boxes_of(nodes):
    found = {}
    for obj, role, name, _ in nodes:
        m = BOX_NAME.match(name)
        if m:
            found.setdefault(int(m.group(1)), []).append((obj, role, name))
    return found


def walk_window(window, deadline):
    """Walks the window until all palette boxes are there (the tree fills in
    as the program registers its widgets) or the time is up."""
    while True:
        nodes = walk(window)
        if len(boxes_of(nodes)) >= BOX_COUNT or time.monotonic() >= deadline:
            return nodes
        time.sleep(0.3)


def by_name(nodes, name):
    return [(obj, role) for obj, role, n, _ in nodes if n == name]


def expect_control(nodes, name, role):
    found = by_name(nodes, name)
    if not found:
        return check(False, f"'{name}' is found", "no object has this name")
    roles = [r for _, r in found]
    return check(role in roles and len(found) == 1,
                 f"'{name}' is found once, as {role_name(role)}",
                 "found as " + ", ".join(role_name(r) for r in roles))


def action_names(obj):
    try:
        n = obj.get_n_actions() if "Action" in obj.get_interfaces() else 0
        with warnings.catch_warnings():
            # Its new name, get_name, is hidden by Accessible's own.
            warnings.simplefilter("ignore", DeprecationWarning)
            return [obj.get_action_name(i) for i in range(n)]
    except GLib.Error:
        return []


def press(obj):
    """Runs the object's press action; False when it offers none."""
    names = action_names(obj)
    wanted = [i for i, a in enumerate(names) if a.lower() in ("press", "click", "activate")]
    if not wanted:
        return False
    obj.do_action(wanted[0])
    return True


def try_box_action(nodes):
    """Clicks box 12 through the Action interface, which every box must
    offer, and checks that it becomes the selected box."""
    box = next((obj for obj, _, name, _ in nodes if name.startswith("Box 12: ")), None)
    if box is None:
        return
    if not check(press(box), "box 12 offers a press action",
                 f"its actions: {action_names(box) or 'none'}"):
        return
    deadline = time.monotonic() + 5
    name = ""
    while time.monotonic() < deadline:
        name = name_of(box)
        if name.endswith(", selected"):
            break
        time.sleep(0.1)
    check(name == "Box 12: red 96, green 0, blue 0, selected",
          "box 12 is selected after its press action", f"reads '{name}'")


def check_preview(app, nodes):
    """Opens the Preview through its menu bar item and reads it back: a frame
    named by its title, holding the page as a named text and the status line
    as a status bar that reads the fragment's length."""
    item = next((obj for obj, role, name, _ in nodes
                 if role == R.MENU_ITEM and name == "Preview"), None)
    if not check(item is not None, "the menu item 'Preview' is found"):
        return
    if not check(press(item), "the menu item 'Preview' can be pressed"):
        return
    deadline = time.monotonic() + WAIT_SECONDS
    preview = find_window(app, deadline, PREVIEW_NAME)
    if not check(preview is not None, f"the Preview shows as a window '{PREVIEW_NAME}'",
                 "windows: " + ", ".join(f"{role_name(role_of(c))} '{name_of(c)}'"
                                         for c in children(app))):
        return
    found = walk(preview)
    while not by_name(found, "Preview page") and time.monotonic() < deadline:
        time.sleep(0.3)
        found = walk(preview)
    if "--dump" in sys.argv:
        dump(preview)
    page = by_name(found, "Preview page")
    check(len(page) == 1 and page[0][1] in (R.TEXT, R.ENTRY, R.DOCUMENT_TEXT, R.DOCUMENT_FRAME),
          "'Preview page' is found once in it, as a text",
          "found as " + ", ".join(role_name(r) for _, r in page) if page else "not found")
    status = [name for _, role, name, _ in found if role == R.STATUS_BAR]
    check(len(status) == 1 and status[0].startswith("Fragment: "),
          "its status line is a status bar that reads 'Fragment: ...'", f"status bars: {status}")
    nameless = [role_name(role) for _, role, name, inside_text in found
                if role in NAMED_ROLES and not name.strip() and not inside_text]
    check(not nameless, "nothing in the Preview is nameless (the page's own parts aside)",
          f"{len(nameless)} nameless: {', '.join(nameless)}")


def main():
    Atspi.init()
    deadline = time.monotonic() + WAIT_SECONDS
    app = find_app(deadline)
    if not check(app is not None, f"the application '{APP_NAME}' is on the AT-SPI desktop",
                 f"not there after {WAIT_SECONDS} s"):
        return
    window = find_window(app, deadline)
    if not check(window is not None, f"it shows the window '{WINDOW_NAME}'",
                 "windows: " + ", ".join(f"'{name_of(c)}'" for c in children(app))):
        return
    nodes = walk_window(window, deadline)
    if "--dump" in sys.argv:
        dump(app)

    boxes = boxes_of(nodes)
    missing = [k for k in range(BOX_COUNT) if k not in boxes]
    check(not missing, f"all {BOX_COUNT} palette boxes are found", f"missing boxes {missing}")
    extra = sorted(k for k, v in boxes.items() if len(v) > 1 or k >= BOX_COUNT)
    check(not extra, "each box number appears once", f"repeated or unknown: {extra}")
    not_buttons = sorted(k for k, v in boxes.items() if any(r != R.PUSH_BUTTON for _, r, _ in v))
    check(not not_buttons, "every box is a push button", f"other roles for boxes {not_buttons}")
    for k, want in (
        (0, "Box 0: red 0, green 0, blue 0, start, selected"),
        (12, "Box 12: red 96, green 0, blue 0"),
        (63, "Box 63: red 0, green 0, blue 0, end"),
    ):
        got = [n for _, _, n in boxes.get(k, [])]
        check(got == [want], f"box {k} reads '{want}'", f"reads {got}")

    for name in ("Red", "Green", "Blue"):
        expect_control(nodes, name, R.SCROLL_BAR)
    for name in ("Red value 0", "Green value 0", "Blue value 0"):
        expect_control(nodes, name, R.LABEL)
    for name in ("SPREAD", "COPY", "END", "QUIT"):
        expect_control(nodes, name, R.PUSH_BUTTON)
    for name in ("Colorize", "CAPS LOCK ON", "First Letter Larger"):
        expect_control(nodes, name, R.CHECK_BOX)
    text = by_name(nodes, "Text to colour")
    check(len(text) == 1 and text[0][1] in (R.TEXT, R.ENTRY),
          "'Text to colour' is found once, as an editable text",
          "found as " + ", ".join(role_name(r) for _, r in text) if text else "not found")
    check(len(by_name(nodes, "Huewhirler banner")) == 1, "'Huewhirler banner' is found once")

    nameless = [role_name(role) for _, role, name, inside_text in nodes
                if role in NAMED_ROLES and not name.strip() and not inside_text]
    check(not nameless, "no button, check box, scroll bar, label or text is nameless "
          "(the text box's own viewport and scroll bars aside)",
          f"{len(nameless)} nameless: {', '.join(nameless)}")

    try_box_action(nodes)
    check_preview(app, nodes)


if __name__ == "__main__":
    try:
        main()
    except Exception as e:  # an AT-SPI failure is a failed test, not a crash
        check(False, "reading the accessible tree", repr(e))
    print(f"{passed} passed, {failed} failed")
    sys.exit(1 if failed or not passed else 0)
