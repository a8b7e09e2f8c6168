#!/usr/bin/env python3
"""End to end: tessarine's workbench commands in the real program under Xvfb.

workbench_e2e.py TESSARINE CKLEVEL DEMO_DIR [SCREENSHOT.png]

1. Started on two levels, the second one's window is in front; Window/Tile (through the
   menu bar's keys, Alt+W then T) lays both out so that each level's top-left corner, as
   cklevel render draws it, is found on screen.
2. Ctrl+Tab (Window/Next) makes the other level the edited one, Ctrl+Shift+Tab
   (Window/Previous) goes back.
3. Help/Keys and Mouse (F1) shows its window, which Esc closes.
4. Ctrl+Q ends the session; a start without files opens both levels again, the one that
   was in front last in front again.
With a fourth argument, the screen with both levels and the docks is saved there.
Each step waits for the trace line of the command before it (TESSARINE_TRACE), never a
fixed time. Exits 77 (skipped) when Xvfb, xdotool or ImageMagick are missing.
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tessarine_e2e as e2e  # noqa: E402


def crop(picture, x, y, side):
    """The side x side block of picture at (x, y), as a picture of its own."""
    w, _, pixels = picture
    rows = [pixels[((y + r) * w + x) * 3:((y + r) * w + x + side) * 3] for r in range(side)]
    return side, side, b"".join(rows)


def main():
    if len(sys.argv) not in (4, 5):
        e2e.fail("usage: workbench_e2e.py TESSARINE CKLEVEL DEMO_DIR [SCREENSHOT.png]")
    tessarine, cklevel, demo = (os.path.abspath(a) for a in sys.argv[1:4])
    shot = os.path.abspath(sys.argv[4]) if len(sys.argv) == 5 else None
    e2e.skip_without_tools()

    tmp = tempfile.mkdtemp(prefix="tessarine-workbench-")
    xvfb = proc = None
    try:
        bindir, program = e2e.program_copy(tmp, tessarine)
        first, first_block = e2e.demo_settings_and_level(os.path.join(bindir, "Tessarine.ini"), tmp, cklevel, demo)
        second = os.path.join(tmp, "Level02.ck1")
        shutil.copy2(os.path.join(demo, "levels", "Level02.ck1"), second)
        second_block = e2e.rendered(cklevel, second, os.path.join(demo, "k1"), os.path.join(tmp, "second.png"))

        xvfb, display = e2e.start_xvfb()
        trace = e2e.Trace(os.path.join(tmp, "trace"))
        env = e2e.program_env(tmp, display, trace.path)

        # 1: both levels, the second in front; Window/Tile shows both.
        proc = subprocess.Popen([program, first, second], env=env, cwd=tmp)
        trace.await_line(proc, "start", second)
        win = e2e.main_window(env, proc.pid)
        e2e.wait_for_level(env, tmp, second_block, proc)
        e2e.focus(env, win)
        e2e.xdotool(env, "key", "alt+w")
        e2e.xdotool(env, "key", "t")
        trace.await_line(proc, "Window/Tile", second)
        # The levels' borders look alike: each is known by a block of its inside.
        inside = (crop(first_block, 2 * e2e.CELL, 2 * e2e.CELL, e2e.CORNER),
                  crop(second_block, 2 * e2e.CELL, 2 * e2e.CELL, e2e.CORNER))
        if inside[0] == inside[1]:
            e2e.fail("the two demo levels cannot be told apart on screen")

        def both_corners():
            screen = e2e.screenshot(env, tmp)
            found = tuple(e2e.find_block(screen, block, e2e.CORNER) for block in inside)
            return found if None not in found and found[0] != found[1] else None

        both = e2e.wait_until("both levels on screen side by side", both_corners, proc)
        print("Window/Tile: both levels on screen", both)
        if shot:
            subprocess.run(["import", "-window", "root", shot], env=env, check=True, capture_output=True)

        # 2: Ctrl+Tab goes to the other window.
        e2e.focus(env, win)
        e2e.xdotool(env, "key", "ctrl+Tab")
        trace.await_line(proc, "Window/Next", first)
        e2e.focus(env, win)
        e2e.xdotool(env, "key", "ctrl+shift+Tab")
        trace.await_line(proc, "Window/Previous", second)
        e2e.focus(env, win)
        e2e.xdotool(env, "key", "ctrl+Tab")
        trace.await_line(proc, "Window/Next", first)
        print("Ctrl+Tab and Ctrl+Shift+Tab: the first level is edited, the second, the first again")

        # 3: Help/Keys and Mouse.
        e2e.focus(env, win)
        e2e.xdotool(env, "key", "F1")
        e2e.focus_window(env, "Keys and Mouse", "no Keys and Mouse window after F1")
        e2e.xdotool(env, "key", "Escape")
        trace.await_line(proc, "Help/Keys and Mouse", first)
        print("Help/Keys and Mouse shown and closed")

        # 4: the session comes back.
        e2e.quit_with_ctrl_q(env, proc, trace)
        proc = subprocess.Popen([program], env=env, cwd=tmp)
        trace.await_line(proc, "start", first)
        e2e.wait_for_level(env, tmp, first_block, proc)
        e2e.focus(env, e2e.main_window(env, proc.pid))
        e2e.xdotool(env, "key", "ctrl+Tab")
        trace.await_line(proc, "Window/Next", second)
        e2e.quit_with_ctrl_q(env, proc, trace)
        print("both levels open again at the next start")
    finally:
        e2e.clean_up(xvfb, tmp, proc)


if __name__ == "__main__":
    main()
