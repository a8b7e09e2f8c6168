#!/usr/bin/env python3
"""Fails when a test skipped that the allow-list does not let skip.

check_skips.py ALLOW_LIST JUNIT_XML

ALLOW_LIST (scripts/allowed-skips) names one test a line with who runs the suite when its
skip is expected (root or user) and why; JUNIT_XML is what ctest --output-junit wrote.
Prints every skipped test, allowed or not.
"""
import os
import sys
import xml.etree.ElementTree as ET


def allow_list(path):
    allowed = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            fields = line.split(None, 2)
            if len(fields) < 3 or fields[1] not in ("root", "user"):
                sys.exit(f"{path}:{number}: want 'TEST root|user WHY', got {line.strip()!r}")
            allowed[fields[0]] = (fields[1], fields[2].strip())
    return allowed


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    allowed = allow_list(sys.argv[1])
    runner = "root" if os.geteuid() == 0 else "user"
    try:
        cases = list(ET.parse(sys.argv[2]).getroot().iter("testcase"))
    except (OSError, ET.ParseError) as error:
        sys.exit(f"no test results in {sys.argv[2]}: {error}")
    wrong = 0
    for case in cases:
        if case.find("skipped") is None and case.get("status") not in ("notrun", "disabled"):
            continue
        name = case.get("name")
        who, why = allowed.get(name, (None, None))
        if who == runner:
            print(f"skipped, as allowed when {who} runs the tests: {name}: {why}")
        elif who:
            print(f"SKIPPED, allowed only when {who} runs the tests: {name}")
            wrong += 1
        else:
            print(f"SKIPPED and not on scripts/allowed-skips: {name}")
            wrong += 1
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
