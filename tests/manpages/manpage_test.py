#!/usr/bin/env python3
"""manpage_test.py PROGRAM PAGE [LEFT_OUT...]: a program's usage text and its manual page agree.

Checks that PROGRAM --help prints its usage on stdout and exits 0, --version prints
"NAME VERSION", an unknown option exits 2 with the usage on stderr, the page renders
with `man -l` without warnings, every line of the usage text appears in the page, and
every entry of the page's SYNOPSIS, COMMANDS and OPTIONS is a line (or the start of a
line) of the usage text. So a command or option added to one and not the other fails
here, whichever side it was added to. Entries of the page that start with one of the
LEFT_OUT texts may be missing from the usage text: the build left those commands out.
"""
import os
import re
import shutil
import subprocess
import sys

SKIP = 77
CHECKED_SECTIONS = ("SYNOPSIS", "COMMANDS", "OPTIONS")


def normal(text):
    """One line of words: typographic dashes and quotes as ASCII, blanks collapsed."""
    for fancy, plain in (("\u2212", "-"), ("\u2010", "-"), ("\u2013", "-"), ("\u2019", "'"),
                         ("\u2018", "'"), ("\u201c", '"'), ("\u201d", '"')):
        text = text.replace(fancy, plain)
    return " ".join(text.split())


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, timeout=60, **kw)


def usage_lines(usage):
    lines = []
    for line in usage.splitlines():
        line = line.strip()
        if line.startswith("usage:"):
            line = line[len("usage:"):]
        line = normal(line)
        if line and not re.fullmatch(r"\w+:", line):  # "commands:" heads a list
            lines.append(line)
    return lines


def section_entries(rendered):
    """The entries (the least indented lines) of the checked sections of a rendered page."""
    entries, section, body = [], None, []

    def close():
        if section in CHECKED_SECTIONS and body:
            indent = min(len(l) - len(l.lstrip()) for l in body)
            entries.extend((section, normal(l)) for l in body if len(l) - len(l.lstrip()) == indent)

    lines = rendered.splitlines()[1:-1]  # without the page's header and footer lines
    for line in lines:
        if not line.strip():
            continue
        if not line[0].isspace():
            close()
            section, body = line.strip(), []
        else:
            body.append(line)
    close()
    return entries


def main():
    program, page, left_out = sys.argv[1], sys.argv[2], [p for p in sys.argv[3:] if p]
    name = os.path.basename(program)
    if not shutil.which("man"):
        print("man is not installed (scripts/setup.sh installs man-db)")
        return SKIP
    problems = []

    helped = run([program, "--help"])
    if helped.returncode != 0 or not helped.stdout or helped.stderr:
        problems.append(f"--help: status {helped.returncode}, stderr {helped.stderr!r}")
    version = run([program, "--version"])
    if version.returncode != 0 or not re.fullmatch(re.escape(name) + r" \d+(\.\d+)+\n", version.stdout):
        problems.append(f"--version: status {version.returncode}, printed {version.stdout!r}")
    wrong = run([program, "--no-such-option"])
    if wrong.returncode != 2 or "usage:" not in wrong.stderr:
        problems.append(f"unknown option: status {wrong.returncode}, stderr {wrong.stderr!r}")

    env = dict(os.environ, MANWIDTH="1000", LC_ALL="C.UTF-8")
    env.pop("MAN_KEEP_FORMATTING", None)
    rendered = run(["man", "--warnings", "-l", page], env=env)
    if rendered.returncode != 0 or rendered.stderr.strip():
        problems.append(f"man -l {page}: status {rendered.returncode}: {rendered.stderr.strip()}")

    usage = usage_lines(helped.stdout)
    text = normal(rendered.stdout)
    for line in usage:
        if line not in text:
            problems.append(f"in --help but not in {os.path.basename(page)}: {line}")
    for section, entry in section_entries(rendered.stdout):
        if any(entry.startswith(prefix) for prefix in left_out):
            continue
        if not any(u == entry or u.startswith(entry + " ") for u in usage):
            problems.append(f"in {os.path.basename(page)} ({section}) but not in --help: {entry}")

    for p in problems:
        print(f"{name}: {p}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
