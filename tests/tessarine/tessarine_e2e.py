#!/usr/bin/env python3
"""End to end: the real tessarine under Xvfb, driven with xdotool.

tessarine_e2e.py TESSARINE CKLEVEL DEMO_DIR

0. A first start without settings asks for the bitmap folders; Esc there ends the
   program before any main window shows, and writes no settings.
1. Started on a level file, it shows that level: the top-left corner of the level,
   drawn by cklevel render with the same graphics, is found pixel for pixel on screen.
2. Ctrl+Q ends the unchanged session.
3. A left-button drag over the level and Ctrl+S change the file: cklevel dump shows
   the cells under the drag painted with tile 0 (the left button's tile at start).
4. The drawing tools: a drag of one fast move paints every cell between its ends, F and a
   click fill the area of the clicked tile, Ctrl+click picks a tile and P with a drag draws
   a rectangle's outline of it; after Ctrl+S cklevel dump shows exactly those cells
   changed, the fill's area worked out here on the level as it stood.
5. The same for a level whose file name is not UTF-8 (a byte 0xff): named on the command
   line (from its own folder) it opens, the trace names its full path byte for byte, and
   Ctrl+S saves into that very file.
6. Copy and paste between two running programs: a rectangle selected and copied in one
   (episode 1) pastes through the X clipboard as a stamp into the other's episode-3 level,
   and cklevel dump shows both planes of the rectangle there.
Nothing sleeps a fixed time: each step waits (for up to PATIENCE seconds) for the line
of the program's trace (TESSARINE_TRACE) that says the command before it has finished,
or for what it needs to see on screen.
Exits 77 (skipped) when Xvfb, xdotool or ImageMagick are missing.
"""
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
CELL = 16
CORNER = 64  # side of the level corner looked for on screen, in pixels
PATIENCE = 60  # seconds any one wait may take; the whole suite may be running beside us


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def skip_without_tools():
    """Exits 77 (skipped) when a program these tests need is not installed."""
    for tool in ("Xvfb", "xdotool", "import", "convert"):
        if not shutil.which(tool):
            print("skipped: %s is not installed" % tool)
            sys.exit(SKIP)


def clean_up(xvfb, tmp, *procs):
    """Ends the programs still running, the X server and the scratch folder, however the
    test went."""
    for proc in procs:
        if proc is not None and proc.poll() is None:
            proc.kill()
            proc.wait()
    if xvfb:
        xvfb.terminate()
        xvfb.wait()
    shutil.rmtree(tmp, ignore_errors=True)


def start_xvfb():
    """Xvfb on a display it picks itself and names once it takes connections: a number
    chosen here could be taken by another test's server before ours starts."""
    read_end, write_end = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + PATIENCE
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            break
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip().isdigit():
        proc.kill()
        proc.wait()
        fail("Xvfb took no display")
    return proc, ":" + number.decode().strip()


def read_ppm(data):
    """Width, height and RGB bytes of a binary PPM."""
    parts = []
    pos = 0
    while len(parts) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        parts.append(data[pos:end])
        pos = end
    if parts[0] != b"P6" or parts[3] != b"255":
        fail("unexpected picture format")
    return int(parts[1]), int(parts[2]), data[pos + 1:]


def picture(path_or_png_bytes, env):
    out = subprocess.run(["convert", path_or_png_bytes, "ppm:-"], env=env, capture_output=True, check=True).stdout
    return read_ppm(out)


def screenshot(env, tmp):
    path = os.path.join(tmp, "screen.png")
    subprocess.run(["import", "-window", "root", path], env=env, check=True, capture_output=True)
    return picture(path, env)


def find_block(screen, block, side):
    """Screen position of the side x side top-left block of picture block, or None."""
    sw, sh, sp = screen
    bw, _, bp = block
    rows = [bp[y * bw * 3:(y * bw + side) * 3] for y in range(side)]
    for y in range(sh - side + 1):
        line = sp[y * sw * 3:(y + 1) * sw * 3]
        start = line.find(rows[0])
        while start >= 0:
            if start % 3 == 0:
                x = start // 3
                if all(sp[((y + r) * sw + x) * 3:((y + r) * sw + x + side) * 3] == rows[r] for r in range(1, side)):
                    return x, y
            start = line.find(rows[0], start + 1)
    return None


def wait_until(what, probe, proc=None):
    """The first true result of probe(), tried until PATIENCE seconds have passed."""
    deadline = time.monotonic() + PATIENCE
    while True:
        result = probe()
        if result:
            return result
        if proc is not None and proc.poll() is not None:
            fail("tessarine ended with status %d while waiting for %s" % (proc.returncode, what))
        if time.monotonic() > deadline:
            fail("no %s after %d s" % (what, PATIENCE))
        time.sleep(0.05)


class Trace:
    """The program's trace of finished commands, read line by line in order."""

    def __init__(self, path):
        self.path = path
        self.read = 0

    def lines(self):
        """The lines as bytes: file names in it are the system's bytes, UTF-8 or not."""
        try:
            with open(self.path, "rb") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def await_line(self, proc, *fields):
        """Waits for the next line and checks that it holds these fields."""
        expected = b"\t".join(os.fsencode(f) for f in fields)
        lines = wait_until('trace line %r (the trace holds %s)' % (expected, self.lines()),
                           lambda: len(self.lines()) > self.read and self.lines(), proc)
        line = lines[self.read]
        if line != expected:
            fail("the trace says %r where %r was awaited" % (line, expected))
        self.read += 1


def program_copy(tmp, tessarine):
    """The program copied into a folder of its own in tmp, where its settings go beside it:
    that folder and the copy's path."""
    bindir = os.path.join(tmp, "bin")
    os.makedirs(bindir)
    program = os.path.join(bindir, "tessarine")
    shutil.copy2(tessarine, program)
    return bindir, program


def program_env(tmp, display, trace_path):
    """The environment the program runs in: its home, XDG folders and trace all in tmp."""
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", HOME=tmp,
               XDG_CONFIG_HOME=os.path.join(tmp, "config"), XDG_STATE_HOME=os.path.join(tmp, "state"),
               XDG_CACHE_HOME=os.path.join(tmp, "cache"), XDG_RUNTIME_DIR=tmp, TESSARINE_TRACE=trace_path)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def demo_settings_and_level(ini_path, tmp, cklevel, demo):
    """Settings naming the demo graphics, and a copy of the demo's Level01.ck1 in tmp: its
    path and its top-left corner as cklevel renders it with the same graphics."""
    with open(ini_path, "w") as ini:
        ini.write("[Paths]\n")
        for e in (1, 2, 3):
            ini.write("Keen %d=%s/k%d\n" % (e, demo, e))
    level = os.path.join(tmp, "Level01.ck1")
    shutil.copy2(os.path.join(demo, "levels", "Level01.ck1"), level)
    return level, rendered(cklevel, level, os.path.join(demo, "k1"), os.path.join(tmp, "expected.png"))


def rendered(cklevel, level, graphics, png):
    """The level drawn at natural size by cklevel render with the graphics in that folder."""
    subprocess.run([cklevel, "render", level, "--graphics", graphics, "--zoom", "0", "-o", png], check=True,
                   capture_output=True)
    return picture(png, None)


def wait_for_level(env, tmp, block, proc):
    return wait_until("level on screen", lambda: find_block(screenshot(env, tmp), block, CORNER), proc)


def xdotool(env, *args):
    return subprocess.run(["xdotool"] + list(args), env=env, capture_output=True, text=True, check=True).stdout


def find_window(env, title):
    """The id of the visible window titled exactly title, once it shows; None when none
    showed within PATIENCE seconds."""
    found = subprocess.run(["timeout", str(PATIENCE), "xdotool", "search", "--sync", "--onlyvisible", "--name",
                            "^%s$" % title], env=env, capture_output=True, text=True).stdout.split()
    return found[0] if found else None


def focus_window(env, title, missing):
    """Focuses the window titled title once it shows and gives its id; fails with the
    message missing when none showed within PATIENCE seconds."""
    wid = find_window(env, title)
    if not wid:
        fail(missing)
    focus(env, wid)
    return wid


def main_window(env, pid=None):
    by_pid = ["--all", "--pid", str(pid)] if pid else []
    out = xdotool(env, "search", "--sync", "--onlyvisible", *by_pid, "--name", "^Tessarine v0.5$")
    return out.split()[0]


def focus(env, wid):
    wait_until("keyboard focus on the window",
               lambda: subprocess.run(["xdotool", "windowfocus", "--sync", wid], env=env,
                                      capture_output=True).returncode == 0)


def wait_for_end(proc, what, status=0):
    """Waits for what (a key, a signal) to end the program with that status."""
    try:
        proc.wait(timeout=PATIENCE)
    except subprocess.TimeoutExpired:
        proc.kill()
        fail(what + " did not end the program")
    if proc.returncode != status:
        fail("%s: tessarine ended with status %d, not %d" % (what, proc.returncode, status))


def area_of(tiles, w, h, x, y):
    """The 4-connected cells holding the tile of (x, y)."""
    old = tiles[y * w + x]
    seen, todo = set(), [(x, y)]
    while todo:
        cx, cy = todo.pop()
        if not (0 <= cx < w and 0 <= cy < h) or (cx, cy) in seen or tiles[cy * w + cx] != old:
            continue
        seen.add((cx, cy))
        todo += [(cx + 1, cy), (cx - 1, cy), (cx, cy + 1), (cx, cy - 1)]
    return seen


def quit_with_ctrl_q(env, proc, trace):
    focus(env, main_window(env, proc.pid))
    xdotool(env, "key", "ctrl+q")
    wait_for_end(proc, "Ctrl+Q")
    trace.await_line(None, "File/Exit")


def drag_and_save(env, proc, trace, level, block, cklevel):
    """A left-button drag over row 6 and Ctrl+S; cklevel dump shows exactly those cells
    painted with tile 0 (the left button's tile at start), the rest as it was. Returns the
    number of cells changed and the level as cklevel dump gives it afterwards."""
    before = json.loads(subprocess.run([cklevel, "dump", level], capture_output=True, check=True).stdout)
    ox, oy = wait_for_level(env, os.path.dirname(level), block, proc)
    row, first, last = 6, 4, 12
    xdotool(env, "mousemove", "--sync", str(ox + first * CELL + 8), str(oy + row * CELL + 8))
    xdotool(env, "mousedown", "1")
    # From the next cell on: a --sync move to where the pointer already is waits for a
    # move that never comes, until xdotool gives up 15 s later.
    for cx in range(first + 1, last + 1):
        xdotool(env, "mousemove", "--sync", str(ox + cx * CELL + 8), str(oy + row * CELL + 8))
    xdotool(env, "mouseup", "1")
    trace.await_line(proc, "Gesture", level)
    focus(env, main_window(env))
    xdotool(env, "key", "ctrl+s")
    trace.await_line(proc, "File/Save", level)
    quit_with_ctrl_q(env, proc, trace)
    after = json.loads(subprocess.run([cklevel, "dump", level], capture_output=True, check=True).stdout)
    w = after["width"]
    painted = [after["tiles"][row * w + cx] for cx in range(first, last + 1)]
    if painted != [0] * len(painted):
        fail("the dragged cells hold %s, not tile 0" % painted)
    changed = [i for i in range(len(before["tiles"])) if before["tiles"][i] != after["tiles"][i]]
    outside = [i for i in changed if i // w != row or not first <= i % w <= last]
    if not changed or outside:
        fail("cells changed outside the drag: %s" % outside)
    if before["info"] != after["info"]:
        fail("the info plane changed")
    return len(changed), after


def main():
    if len(sys.argv) != 4:
        fail("usage: tessarine_e2e.py TESSARINE CKLEVEL DEMO_DIR")
    tessarine, cklevel, demo = (os.path.abspath(a) for a in sys.argv[1:])
    skip_without_tools()

    tmp = tempfile.mkdtemp(prefix="tessarine-e2e-")
    xvfb = proc = proc_b = None
    try:
        # The program in a folder of its own, with its settings beside it.
        bindir, program = program_copy(tmp, tessarine)
        ini_path = os.path.join(bindir, "Tessarine.ini")

        xvfb, display = start_xvfb()
        trace_path = os.path.join(tmp, "trace")
        env = program_env(tmp, display, trace_path)

        # 0: no settings yet.
        proc = subprocess.Popen([program], env=env, cwd=tmp)
        dialog = find_window(env, "Set Paths")
        if not dialog:
            fail("no set-paths dialog at a first start")
        if subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Tessarine v0.5$"], env=env,
                          capture_output=True).returncode == 0:
            fail("the main window showed before the paths were known")
        focus(env, dialog)
        xdotool(env, "key", "Escape")
        wait_for_end(proc, "Esc in the set-paths dialog")
        if os.path.exists(ini_path):
            fail("cancelling the set-paths dialog wrote the settings")
        if os.path.exists(trace_path):
            fail("a program that never started traced %s" % Trace(trace_path).lines())
        print("first start: set-paths dialog, Esc ends")

        level, block = demo_settings_and_level(ini_path, tmp, cklevel, demo)

        # 1 and 2: the level shows; Ctrl+Q ends the unchanged session.
        trace = Trace(trace_path)
        proc = subprocess.Popen([program, level], env=env, cwd=tmp)
        trace.await_line(proc, "start", level)
        origin = wait_for_level(env, tmp, block, proc)
        print("level corner found on screen at", origin)
        quit_with_ctrl_q(env, proc, trace)

        # 3: a drag paints, Ctrl+S saves.
        proc = subprocess.Popen([program, level], env=env, cwd=tmp)
        trace.await_line(proc, "start", level)
        changed, after = drag_and_save(env, proc, trace, level, block, cklevel)
        print("drag painted %d cells, saved with Ctrl+S" % changed)

        # 4: a fast drag, a fill with F and a rectangle with P.
        before = after
        w, h = before["width"], before["height"]
        proc = subprocess.Popen([program, level], env=env, cwd=tmp)
        trace.await_line(proc, "start", level)
        ox, oy = wait_for_level(env, tmp, block, proc)
        win = main_window(env)

        def at(cx, cy):
            return str(ox + cx * CELL + 8), str(oy + cy * CELL + 8)

        def key(name, command):
            focus(env, win)
            xdotool(env, "key", name)
            trace.await_line(proc, command, level)

        expected = list(before["tiles"])
        drag_row, drag_from, drag_to = 9, 3, 17
        xdotool(env, "mousemove", "--sync", *at(drag_from, drag_row))
        xdotool(env, "mousedown", "1")
        xdotool(env, "mousemove", "--sync", *at(drag_to, drag_row))  # one move across 14 cells
        xdotool(env, "mouseup", "1")
        trace.await_line(proc, "Gesture", level)
        for cx in range(drag_from, drag_to + 1):
            expected[drag_row * w + cx] = 0

        seed = next((x, y) for y in range(2, h - 2) for x in range(20, min(w - 2, 40))
                    if expected[y * w + x] == 143)
        for cx, cy in area_of(expected, w, h, *seed):
            expected[cy * w + cx] = 0
        key("f", "Tools/Bucket Fill")
        xdotool(env, "mousemove", "--sync", *at(*seed))
        xdotool(env, "click", "1")
        trace.await_line(proc, "Gesture", level)

        # Ctrl+click on the border takes its tile for the left button; P draws with it.
        border = before["tiles"][0]
        xdotool(env, "mousemove", "--sync", *at(0, 0))
        xdotool(env, "keydown", "ctrl", "click", "1", "keyup", "ctrl")
        trace.await_line(proc, "Gesture", level)
        key("p", "Tools/Rectangle")
        left, top, right, bottom = 5, 3, 12, 7
        xdotool(env, "mousemove", "--sync", *at(left, top))
        xdotool(env, "mousedown", "1")
        xdotool(env, "mousemove", "--sync", *at(right - 2, bottom - 1))
        xdotool(env, "mousemove", "--sync", *at(right, bottom))
        xdotool(env, "mouseup", "1")
        trace.await_line(proc, "Gesture", level)
        for cy in range(top, bottom + 1):
            for cx in range(left, right + 1):
                if cy in (top, bottom) or cx in (left, right):
                    expected[cy * w + cx] = border
        key("ctrl+s", "File/Save")
        quit_with_ctrl_q(env, proc, trace)
        after = json.loads(subprocess.run([cklevel, "dump", level], capture_output=True, check=True).stdout)
        wrong = [(i % w, i // w, after["tiles"][i], expected[i]) for i in range(w * h) if after["tiles"][i] != expected[i]]
        if wrong:
            fail("%d cells differ from what the tools should have drawn (x, y, found, expected): %s"
                 % (len(wrong), wrong[:12]))
        if after["info"] != before["info"]:
            fail("the info plane changed")
        print("fast drag, fill of %d cells and a rectangle of tile %d drawn as expected"
              % (len(area_of(before["tiles"], w, h, *seed)), border))

        # 5: the same under a file name that is not UTF-8.
        odd = os.path.join(tmp, os.fsdecode(b"Lev\xffel05.ck1"))
        shutil.copy2(os.path.join(demo, "levels", "Level01.ck1"), odd)
        levels = lambda: sorted(n for n in os.listdir(tmp) if n.lower().endswith(".ck1"))
        entries = levels()
        proc = subprocess.Popen([program, os.path.basename(odd)], env=env, cwd=tmp)  # named from its folder
        trace.await_line(proc, "start", odd)
        painted, _ = drag_and_save(env, proc, trace, odd, block, cklevel)
        if levels() != entries:
            fail("the save made or removed level files: %s became %s" % (entries, levels()))
        print("a file name with the byte 0xff opened and saved under that name (%d cells)" % painted)

        # 6: copied in one program, pasted in another. The level now looks otherwise.
        source = after
        block = rendered(cklevel, level, os.path.join(demo, "k1"), os.path.join(tmp, "expected.png"))
        target = os.path.join(tmp, "Level05.ck3")
        subprocess.run([cklevel, "new", "40", "30", "3", target], check=True, capture_output=True)
        target_block = rendered(cklevel, target, os.path.join(demo, "k3"), os.path.join(tmp, "target.png"))
        trace_b = Trace(os.path.join(tmp, "trace-b"))
        env_b = dict(env, TESSARINE_TRACE=trace_b.path)

        proc = subprocess.Popen([program, level], env=env, cwd=tmp)
        trace.await_line(proc, "start", level)
        ox, oy = wait_for_level(env, tmp, block, proc)
        win = main_window(env, proc.pid)
        key("r", "Tools/Rectangular Select")
        xdotool(env, "mousemove", "--sync", *at(2, 2))
        xdotool(env, "mousedown", "1")
        xdotool(env, "mousemove", "--sync", *at(4, 4))
        xdotool(env, "mousemove", "--sync", *at(6, 5))
        xdotool(env, "mouseup", "1")
        trace.await_line(proc, "Gesture", level)
        key("ctrl+c", "Edit/Copy")

        # The second program's window comes up over the first, which keeps the clipboard.
        proc_b = subprocess.Popen([program, target], env=env_b, cwd=tmp)
        trace_b.await_line(proc_b, "start", target)
        ox, oy = wait_until("the second level on screen", lambda: find_block(screenshot(env, tmp), target_block, CORNER),
                            proc_b)
        win_b = main_window(env, proc_b.pid)
        focus(env, win_b)
        xdotool(env, "key", "ctrl+v")
        trace_b.await_line(proc_b, "Edit/Paste", target)
        xdotool(env, "mousemove", "--sync", *at(10, 8))
        xdotool(env, "click", "1")
        trace_b.await_line(proc_b, "Gesture", target)
        focus(env, win_b)
        xdotool(env, "key", "ctrl+s")
        trace_b.await_line(proc_b, "File/Save", target)
        quit_with_ctrl_q(env, proc_b, trace_b)
        quit_with_ctrl_q(env, proc, trace)
        pasted = json.loads(subprocess.run([cklevel, "dump", target], capture_output=True, check=True).stdout)
        tw = pasted["width"]
        for plane in ("tiles", "info"):
            copied = [[source[plane][(2 + r) * w + 2 + c] for c in range(5)] for r in range(4)]
            placed = [[pasted[plane][(8 + r) * tw + 10 + c] for c in range(5)] for r in range(4)]
            if copied != placed:
                fail("the pasted %s are %s, the copied ones %s" % (plane, placed, copied))
        print("a 5 x 4 copy went from one program to the other through the clipboard")
    finally:
        clean_up(xvfb, tmp, proc, proc_b)


if __name__ == "__main__":
    main()
