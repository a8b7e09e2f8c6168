#!/usr/bin/env python3
"""A brush drag on a 3840 x 2160 screen, timed from the release to the "Gesture" line of
tessarine's trace: how long the program is still busy with the drag once the button is up.

    drag_4k.py TESSARINE DEMO_DIR [--display :N] [--moves 200] [--zoom -4] [--runs 5]

Starts Xvfb on its own display (or on :N), tessarine on a copy of the demo's Level01.ck1
with the demo's graphics, maximises the main window and the level's window, zooms out to
the zoom asked for, then makes each run one xdotool command of a press, the moves over
neighbouring cells and the release. The trace is a pipe read as its lines come, so the
time of each line is that of its arrival. Prints one row a run: the milliseconds from the
end of the xdotool command (the release sent) to the "Gesture" line, negative when the
line came first. Needs Xvfb and
xdotool. A measuring tool, run by hand; nothing in the test suite runs it.
"""
import argparse
import os
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time

PATIENCE = 30


def start_xvfb(display):
    if display:
        proc = subprocess.Popen(["Xvfb", display, "-screen", "0", "3840x2160x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The first xdotool call below waits for the server.
        return proc, display
    read_end, write_end = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "3840x2160x24", "-nolisten", "tcp"],
                            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        ready, _, _ = select.select([read_end], [], [], PATIENCE)
        chunk = os.read(read_end, 16) if ready else b""
        if not chunk:
            sys.exit("Xvfb took no display")
        number += chunk
    os.close(read_end)
    return proc, ":" + number.decode().strip()


class TraceLines(threading.Thread):
    """Reads the trace pipe, keeping each line with the time it arrived."""

    def __init__(self, path):
        super().__init__(daemon=True)
        # Opened for reading and writing: neither waits for the program, and the program
        # closing its end after each line is no end of the pipe.
        self.fd = os.open(path, os.O_RDWR)
        self.lines = []
        self.cond = threading.Condition()

    def run(self):
        with open(self.fd, "rb", buffering=0) as pipe:
            pending = b""
            while True:
                chunk = pipe.read(4096)
                if not chunk:
                    return
                now = time.monotonic()
                pending += chunk
                while b"\n" in pending:
                    line, pending = pending.split(b"\n", 1)
                    with self.cond:
                        self.lines.append((now, line.decode(errors="replace")))
                        self.cond.notify_all()

    def await_line(self, start, prefix):
        """The (time, line) of the first line from index start on that begins with prefix."""
        deadline = time.monotonic() + PATIENCE
        with self.cond:
            while True:
                for i in range(start, len(self.lines)):
                    if self.lines[i][1].startswith(prefix):
                        return i, self.lines[i]
                left = deadline - time.monotonic()
                if left <= 0:
                    sys.exit("no %r line in the trace after %d s: %s" % (prefix, PATIENCE, self.lines[start:]))
                self.cond.wait(left)


def xdotool(env, *args):
    return subprocess.run(["xdotool"] + [str(a) for a in args], env=env, capture_output=True, text=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tessarine")
    parser.add_argument("demo")
    parser.add_argument("--display")
    parser.add_argument("--moves", type=int, default=200)
    parser.add_argument("--zoom", type=int, default=-4)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--picture", default=os.devnull + ".png", help="a screenshot of the zoomed window, before the drags")
    parser.add_argument("--at", default="5,22", help="the screen pixel the drags start from (the level's top-left "
                        "cells at zoom -4 in a maximised window)")
    parser.add_argument("--tile-at", default="1500,2058", help="a screen pixel of the tile strip: the tile the drags paint")
    parser.add_argument("--after", default=os.devnull + ".png", help="a screenshot after the drags")

    options = parser.parse_args()
    options.demo = os.path.abspath(options.demo)
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit("%s is not installed" % tool)

    tmp = tempfile.mkdtemp(prefix="drag4k-")
    xvfb, display = start_xvfb(options.display)
    proc = None
    try:
        os.makedirs(os.path.join(tmp, "bin"))
        program = os.path.join(tmp, "bin", "tessarine")
        shutil.copy(options.tessarine, program)
        with open(os.path.join(tmp, "bin", "Tessarine.ini"), "w") as ini:
            ini.write("[Paths]\n")
            for e in (1, 2, 3):
                ini.write("Keen %d=%s/k%d\n" % (e, options.demo, e))
        level = os.path.join(tmp, "Level01.ck1")
        shutil.copy(os.path.join(options.demo, "levels", "Level01.ck1"), level)
        trace_path = os.path.join(tmp, "trace")
        os.mkfifo(trace_path)
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", HOME=tmp, TESSARINE_TRACE=trace_path,
                   XDG_CONFIG_HOME=os.path.join(tmp, "config"), XDG_STATE_HOME=os.path.join(tmp, "state"),
                   XDG_CACHE_HOME=os.path.join(tmp, "cache"), XDG_RUNTIME_DIR=tmp)
        env.pop("WAYLAND_DISPLAY", None)
        deadline = time.monotonic() + PATIENCE
        while xdotool(env, "getmouselocation").returncode != 0:
            if time.monotonic() > deadline:
                sys.exit("the X server on %s takes no connection" % display)
            time.sleep(0.05)
        trace = TraceLines(trace_path)
        trace.start()
        proc = subprocess.Popen([program, level], env=env, cwd=tmp)
        seen, _ = trace.await_line(0, "start")
        window = xdotool(env, "search", "--sync", "--onlyvisible", "--pid", proc.pid, "--name", "Tessarine").stdout.split()[0]
        # The main window over the whole screen, the level's window maximised in it (a double
        # click on its title bar), then zoomed out.
        xdotool(env, "windowmove", "--sync", window, 0, 0)
        xdotool(env, "windowsize", "--sync", window, 3840, 2160)
        xdotool(env, "windowfocus", "--sync", window)
        time.sleep(0.3)  # the resize's layout and paint
        xdotool(env, "mousemove", "--sync", 300, 31, "click", "--repeat", 2, "--delay", 80, 1)
        time.sleep(0.3)
        for _ in range(abs(options.zoom)):
            xdotool(env, "key", "ctrl+minus" if options.zoom < 0 else "ctrl+plus")
            seen, _ = trace.await_line(seen + 1, "View/Zoom")
        time.sleep(0.3)
        subprocess.run(["import", "-display", display, "-window", "root", options.picture],
                       capture_output=True)
        # A drag over the middle of the screen: the cells there are the level's at zoom -4
        # (a pixel a cell) only near the top-left, so the moves go to and fro over 40 cells.
        x0, y0 = (int(v) for v in options.at.split(","))
        tx, ty = (int(v) for v in options.tile_at.split(","))
        xdotool(env, "mousemove", "--sync", tx, ty, "click", 1)
        for run in range(options.runs):
            args = ["mousemove", x0, y0, "mousedown", 1]
            for i in range(options.moves):
                step = i % 80
                args += ["mousemove", x0 + (step if step < 40 else 80 - step), y0 + (i // 80) + run]
            args += ["mouseup", 1]
            xdotool(env, *args)
            released = time.monotonic()
            seen, (arrived, _) = trace.await_line(seen + 1, "Gesture")
            # Negative: the line came before xdotool, having sent the release, had ended.
            print("run %d: %d moves, the Gesture line %+.1f ms from the release" %
                  (run + 1, options.moves, (arrived - released) * 1000))
        subprocess.run(["import", "-display", display, "-window", "root", options.after], capture_output=True)
    finally:
        if proc is not None and proc.poll() is None:
            proc.kill()
            proc.wait()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
