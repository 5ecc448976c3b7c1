#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Huewhirler team
"""Checks that README.md and the huewhirl manual page show every format of
--list-formats with an example, and that each example is what huewhirl
writes: "Hi" with -cl; and that the manual page's FORMATS section has an
entry for every format, which says that a tab is kept where huewhirl keeps
it.

    check_examples.py <source folder> <path to huewhirl>
"""
import re
import subprocess
import sys

# How the examples spell the control characters the formats write.
SHOWN = {"\x1b": "ESC", "\x02": "^B", "\x03": "^C", "\x0f": "^O"}
ROFF = [("\\-", "-"), ("\\[sc]", "\u00a7"), ("\\(ga", "`"), ("\\(aq", "'"), ("\\e", "\\")]


def written(huewhirl, name, template, text=b"Hi"):
    args = [huewhirl, "-cl", "-f", name] + (["--template", template] if template else [])
    out = subprocess.run(args, input=text, capture_output=True, check=True).stdout.decode()
    out = out[:-1] if out.endswith("\n") else out
    return "".join(SHOWN.get(c, c) for c in out)


def readme_examples(path):
    """Format name -> (example, template or None), from the block of examples."""
    text = open(path, encoding="utf-8").read()
    start = text.index('Each format on "Hi"')
    opening = text.index("````text\n", start) + len("````text\n")
    block = text[opening : text.index("\n````", opening)]
    examples = {}
    name = None
    for line in block.split("\n"):
        if line.startswith(" ") and name:
            example, template = examples[name]
            examples[name] = (example + "\n" + line.strip(), template)
            continue
        name, rest = line.split(None, 1)
        template = re.search(r"\s{2,}\(--template '([^']*)'\)$", rest)
        if template:
            rest = rest[: template.start()]
        examples[name] = (rest.strip(), template.group(1) if template else None)
    return examples


def man_entries(path):
    """Format name -> its entry in the FORMATS section, as roff."""
    text = open(path, encoding="utf-8").read()
    section = text[text.index(".SH FORMATS") : text.index(".SH STYLES")]
    return {re.match(r"\.B (\S+)", entry).group(1): entry for entry in section.split(".TP\n")[1:]}


def man_examples(path):
    """Format name -> example, from the .nf blocks of the FORMATS section."""
    examples = {}
    for name, entry in man_entries(path).items():
        block = re.search(r"\n\.nf\n(.*?)\n\.fi", entry, re.S)
        if block:
            example = block.group(1)
            for escape, character in ROFF:
                example = example.replace(escape, character)
            examples[name] = example
    return examples


def main(source, huewhirl):
    names = [line.split()[0] for line in subprocess.run(
        [huewhirl, "--list-formats"], capture_output=True, check=True, text=True).stdout.splitlines()]
    readme = readme_examples(f"{source}/README.md")
    man = man_examples(f"{source}/dist/huewhirl.1")
    entries = man_entries(f"{source}/dist/huewhirl.1")
    faults = []
    for name in names:
        template = "{hex}" if name == "template" else None
        if name not in entries:
            faults.append(f"huewhirl.1: no entry for {name} in FORMATS")
        elif ("\t" in written(huewhirl, name, template, b"a\tb")) != ("tab is kept" in " ".join(entries[name].split())):
            faults.append(f"huewhirl.1: {name}: the entry and huewhirl disagree about the tab")
        if name not in readme:
            faults.append(f"README.md: no example of {name}")
        else:
            example, template = readme[name]
            if name == "template" and not template:
                faults.append("README.md: the template example names no --template")
            elif example != written(huewhirl, name, template):
                faults.append(f"README.md: {name}: {example!r} but huewhirl writes "
                              f"{written(huewhirl, name, template)!r}")
        # The user's own notation's example is shown with its option.
        if name == "template":
            continue
        if name not in man:
            faults.append(f"huewhirl.1: no example of {name} in FORMATS")
        elif man[name] != written(huewhirl, name, None):
            faults.append(f"huewhirl.1: {name}: {man[name]!r} but huewhirl writes "
                          f"{written(huewhirl, name, None)!r}")
    for name in sorted(set(readme) - set(names)):
        faults.append(f"README.md: an example of {name}, which --list-formats does not list")
    print("\n".join(faults) if faults else f"{len(names)} formats, each example as huewhirl writes it")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
