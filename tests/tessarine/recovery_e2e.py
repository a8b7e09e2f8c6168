#!/usr/bin/env python3
"""Crash recovery of the real tessarine under Xvfb, driven with xdotool.

recovery_e2e.py TESSARINE CKLEVEL DEMO_DIR KILL|TERM

1. Started on a level file, five cells are painted with clicks and nothing is saved. Then
   the program is ended by a signal: KILL once its recovery copy in the state folder is
   newer than the last click (the copy follows a change after two seconds), or TERM at
   once (the program writes the copy itself on the way out, and ends with status 143).
2. Started again, without a file, it shows the "Recover Levels" dialog; Enter (Recover)
   opens the level under its file name, Ctrl+S saves it, Ctrl+Q ends without a question.
3. cklevel dump finds every painted cell in the file, and the state folder keeps no copy.
Each step waits (for up to PATIENCE seconds) for the program's trace line, a window or a
file, never a fixed time. Exits 77 (skipped) when Xvfb, xdotool or ImageMagick are missing.
"""
import json
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # no __pycache__ of the helpers in the source tree
import tessarine_e2e as e2e  # noqa: E402  the helpers of the other end-to-end test

fail = e2e.fail
CELL = e2e.CELL
CLICKS = [(1, 4, 6), (1, 9, 6), (3, 12, 6), (1, 2, 9), (3, 7, 9)]  # button, cell x and y


def copies(folder, newer_than=None):
    try:
        names = [n for n in os.listdir(folder) if n.endswith(".recovery")]
    except FileNotFoundError:
        return []
    paths = [os.path.join(folder, n) for n in names]
    if newer_than is not None:
        paths = [p for p in paths if os.stat(p).st_mtime_ns > newer_than]
    return paths


def click(env, origin, button, x, y):
    ox, oy = origin
    e2e.xdotool(env, "mousemove", "--sync", str(ox + x * CELL + 8), str(oy + y * CELL + 8))
    e2e.xdotool(env, "click", str(button))


def main():
    if len(sys.argv) != 5 or sys.argv[4] not in ("KILL", "TERM"):
        fail("usage: recovery_e2e.py TESSARINE CKLEVEL DEMO_DIR KILL|TERM")
    tessarine, cklevel, demo, how = sys.argv[1:]
    e2e.skip_without_tools()

    tmp = tempfile.mkdtemp(prefix="tessarine-recovery-")
    xvfb = None
    proc = None
    try:
        bindir, program = e2e.program_copy(tmp, tessarine)
        level, block = e2e.demo_settings_and_level(os.path.join(bindir, "Tessarine.ini"), tmp, cklevel, demo)
        before = json.loads(subprocess.run([cklevel, "dump", level], capture_output=True, check=True).stdout)
        if any(before["tiles"][y * before["width"] + x] == 0 for _, x, y in CLICKS):
            fail("a cell to be painted holds tile 0 already")

        started = time.monotonic()
        xvfb, display = e2e.start_xvfb()
        folder = os.path.join(tmp, "state", "tessarine")  # the copies, in XDG_STATE_HOME
        env = e2e.program_env(tmp, display, os.path.join(tmp, "trace-first"))

        # 1: the clicks, each a gesture of its own, not saved; then the signal.
        trace = e2e.Trace(env["TESSARINE_TRACE"])
        proc = subprocess.Popen([program, level], env=env, cwd=tmp)
        trace.await_line(proc, "start", level)
        origin = e2e.wait_for_level(env, tmp, block, proc)
        for button, x, y in CLICKS:
            click(env, origin, button, x, y)
            trace.await_line(proc, "Gesture", level)
        last_click = os.stat(trace.path).st_mtime_ns
        if how == "KILL":
            e2e.wait_until("recovery copy newer than the last click in " + folder,
                           lambda: copies(folder, last_click), proc)
            proc.send_signal(signal.SIGKILL)
            e2e.wait_for_end(proc, "SIGKILL", -signal.SIGKILL)
        else:
            proc.send_signal(signal.SIGTERM)
            e2e.wait_for_end(proc, "SIGTERM", 128 + signal.SIGTERM)
        if len(copies(folder)) != 1:
            fail("%d recovery copies after SIG%s, not 1" % (len(copies(folder)), how))
        print("SIG%s: one recovery copy left (%.1f s)" % (how, time.monotonic() - started))

        # 2: started again, the dialog offers the level; Recover, Ctrl+S, Ctrl+Q.
        trace = e2e.Trace(os.path.join(tmp, "trace-second"))
        env["TESSARINE_TRACE"] = trace.path
        proc = subprocess.Popen([program], env=env, cwd=tmp)
        e2e.focus_window(env, "Recover Levels", "no Recover Levels dialog at the second start")
        e2e.xdotool(env, "key", "Return")
        trace.await_line(proc, "start", level)
        e2e.focus(env, e2e.main_window(env))
        e2e.xdotool(env, "key", "ctrl+s")
        trace.await_line(proc, "File/Save", level)
        e2e.xdotool(env, "key", "ctrl+q")
        e2e.wait_for_end(proc, "Ctrl+Q")
        trace.await_line(None, "File/Exit")
        proc = None
        if copies(folder):
            fail("recovery copies are left after the save: %s" % copies(folder))

        # 3: the file holds every painted cell (tile 0, each button's tile at start) and
        # nothing else changed.
        after = json.loads(subprocess.run([cklevel, "dump", level], capture_output=True, check=True).stdout)
        w = after["width"]
        painted = {y * w + x for _, x, y in CLICKS}
        wrong = [(i % w, i // w) for i in sorted(painted) if after["tiles"][i] != 0]
        if wrong:
            fail("the painted cells %s do not hold tile 0" % wrong)
        outside = [i for i in range(len(after["tiles"])) if i not in painted and after["tiles"][i] != before["tiles"][i]]
        if outside or after["info"] != before["info"]:
            fail("cells changed outside the clicks: %s" % outside)
        print("recovered after SIG%s: every click saved (%.1f s)" % (how, time.monotonic() - started))
    finally:
        e2e.clean_up(xvfb, tmp, proc)


if __name__ == "__main__":
    main()
