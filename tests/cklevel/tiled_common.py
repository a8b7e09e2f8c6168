"""What the two Tiled round-trip scripts share: running a tool, the tools they need, a
fresh work folder and the episode's demo levels."""
import os
import shutil
import subprocess
import sys

ENV = dict(os.environ, QT_QPA_PLATFORM="offscreen")


def run(*cmd):
    """The finished command; a failure or a command still running after 120 s ends the script."""
    r = subprocess.run(cmd, env=ENV, capture_output=True, text=True, timeout=120)
    if r.returncode != 0:
        sys.exit(f"FAIL: {' '.join(cmd)} exited {r.returncode}\n{r.stdout}{r.stderr}")
    return r


def prepare(work, *tools):
    """Ends the script when a tool is missing; else an empty work folder."""
    for tool in tools:
        if shutil.which(tool) is None:
            sys.exit(f"FAIL: {tool} is not installed (scripts/setup.sh installs it)")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)


def demo_levels(demo, episode):
    """The folder of the demo levels and the names of the episode's, sorted; ends the script
    when there are none."""
    levels_dir = os.path.join(demo, "levels")
    levels = sorted(f for f in os.listdir(levels_dir) if f.lower().endswith(".ck" + episode))
    if not levels:
        sys.exit(f"FAIL: no demo levels of episode {episode} in {levels_dir}")
    return levels_dir, levels
