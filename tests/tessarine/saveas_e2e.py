#!/usr/bin/env python3
"""Save As of a new level in the real tessarine under Xvfb, driven with xdotool.

saveas_e2e.py TESSARINE CKLEVEL DEMO_DIR

Episode 1's folder in the settings holds LEVEL01.CK1. File/New (Ctrl+N, 40 x 30) makes an
untitled episode-1 level; Ctrl+Shift+S opens "Save File As" and Enter takes what it
offers: the trace then names LEVEL02.CK1 in the episode's folder, and cklevel reads it
as a 40 x 30 level. Each step waits (for up to PATIENCE seconds) for the program's trace
line or a window, never a fixed time. Exits 77 (skipped) when Xvfb, xdotool or
ImageMagick are missing.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # no __pycache__ of the helpers in the source tree
import tessarine_e2e as e2e  # noqa: E402  the helpers of the other end-to-end test

fail = e2e.fail


def main():
    if len(sys.argv) != 4:
        fail("usage: saveas_e2e.py TESSARINE CKLEVEL DEMO_DIR")
    tessarine, cklevel, demo = (os.path.abspath(a) for a in sys.argv[1:])
    e2e.skip_without_tools()

    tmp = tempfile.mkdtemp(prefix="tessarine-saveas-")
    xvfb = proc = None
    try:
        bindir, program = e2e.program_copy(tmp, tessarine)
        # Episode 1's folder: the demo's bitmaps and a first level.
        keen1 = os.path.join(tmp, "keen1")
        shutil.copytree(os.path.join(demo, "k1"), keen1)
        shutil.copy2(os.path.join(demo, "levels", "Level01.ck1"), os.path.join(keen1, "LEVEL01.CK1"))
        with open(os.path.join(bindir, "Tessarine.ini"), "w") as ini:
            ini.write("[Paths]\nKeen 1=%s\nKeen 2=%s/k2\nKeen 3=%s/k3\n" % (keen1, demo, demo))

        xvfb, display = e2e.start_xvfb()
        trace_path = os.path.join(tmp, "trace")
        env = e2e.program_env(tmp, display, trace_path)
        trace = e2e.Trace(trace_path)
        proc = subprocess.Popen([program], env=env, cwd=tmp)
        trace.await_line(proc, "start")

        e2e.focus(env, e2e.main_window(env, proc.pid))
        e2e.xdotool(env, "key", "ctrl+n")
        e2e.focus_window(env, "Level Properties", "no Level Properties dialog after Ctrl+N")
        e2e.xdotool(env, "type", "40")
        e2e.xdotool(env, "key", "Tab")
        e2e.xdotool(env, "type", "30")
        e2e.xdotool(env, "key", "Return")
        trace.await_line(proc, "File/New")

        e2e.focus(env, e2e.main_window(env, proc.pid))
        e2e.xdotool(env, "key", "ctrl+shift+s")
        e2e.focus_window(env, "Save File As", "no Save File As dialog after Ctrl+Shift+S")
        e2e.xdotool(env, "key", "Return")
        saved = os.path.join(keen1, "LEVEL02.CK1")
        trace.await_line(proc, "File/Save As", saved)
        info = json.loads(subprocess.run([cklevel, "dump", saved], capture_output=True, check=True).stdout)
        if (info["width"], info["height"]) != (40, 30):
            fail("the saved level is %d x %d" % (info["width"], info["height"]))
        with open(os.path.join(keen1, "LEVEL01.CK1"), "rb") as first, \
                open(os.path.join(demo, "levels", "Level01.ck1"), "rb") as original:
            if first.read() != original.read():
                fail("LEVEL01.CK1 was written over")
        e2e.quit_with_ctrl_q(env, proc, trace)
        print("Ctrl+Shift+S offered LEVEL02.CK1 in episode 1's folder, beside LEVEL01.CK1")
    finally:
        e2e.clean_up(xvfb, tmp, proc)


if __name__ == "__main__":
    main()
