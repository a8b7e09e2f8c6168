#!/usr/bin/env python3
"""Every arrow between the project's folders points down README's Layout table.

folder_arrows.py SOURCE_ROOT

The rows of the table, top to bottom, are the layers, lowest first: a folder may use
its own files and those of the folders above it in the table, never one below. Two kinds
of arrow are read:
- an #include "..." in a source file, which points at the folders holding a file of that
  name (one of them in the same folder or a lower layer is enough: names such as
  Picture.h exist in more than one folder);
- a target_link_libraries line of a folder's CMakeLists.txt, which points from the folder
  that declares the target to the folder that declares each library of ours it links.
Prints which folder uses which, and every arrow that points the wrong way.
"""
import os
import re
import sys

SOURCES = (".cpp", ".cc", ".h", ".hpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
DECLARE = re.compile(r"\badd_(?:library|executable)\s*\(\s*([A-Za-z0-9_.+-]+)")
LINK = re.compile(r"\btarget_link_libraries\s*\(([^)]*)\)", re.S)
KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "LINK_PUBLIC", "LINK_PRIVATE", "LINK_INTERFACE_LIBRARIES"}


def layers(root):
    """The folders of the Layout table, in its order."""
    with open(os.path.join(root, "README.md"), encoding="utf-8") as f:
        text = f.read()
    start = text.find("\n## Layout")
    if start < 0:
        sys.exit("README.md has no Layout section")
    end = text.find("\n## ", start + 1)
    table = text[start:end if end > 0 else len(text)]
    folders = re.findall(r"^\|\s*`([^`/]+)/`\s*\|", table, re.M)
    if len(folders) < 5:
        sys.exit("the Layout table of README.md lists %d folders; its rows were not understood" % len(folders))
    return folders


def files_of(root, folder):
    for where, dirs, files in os.walk(os.path.join(root, folder)):
        dirs[:] = [d for d in dirs if not d.startswith(".") and d != "corpus"]
        for name in files:
            yield os.path.join(where, name)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    order = layers(root)
    rank = {folder: i for i, folder in enumerate(order)}
    top = lambda path: os.path.relpath(path, root).split(os.sep)[0]

    holders = {}  # file name -> the folders holding a file of that name
    targets = {}  # CMake target -> the folder that declares it
    sources, cmakes = [], []
    for folder in order:
        for path in files_of(root, folder):
            holders.setdefault(os.path.basename(path), set()).add(folder)
            if path.endswith(SOURCES):
                sources.append(path)
            elif os.path.basename(path) == "CMakeLists.txt":
                cmakes.append(path)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for name in DECLARE.findall(f.read()):
                        targets[name] = folder

    uses = {folder: set() for folder in order}
    wrong = []

    def arrow(what, candidates, path):
        own = top(path)
        if not candidates or own in candidates:
            return
        lowest = min(candidates, key=rank.get)
        if rank[lowest] > rank[own]:
            wrong.append("%s uses %s of %s, listed after %s/" %
                         (os.path.relpath(path, root), what, " or ".join(sorted(c + "/" for c in candidates)), own))
        else:
            uses[own].add(lowest)

    for path in sources:
        with open(path, encoding="utf-8", errors="replace") as f:
            for name in INCLUDE.findall(f.read()):
                near = os.path.normpath(os.path.join(os.path.dirname(path), name))
                if os.path.exists(near) and top(near) in rank:
                    candidates = {top(near)}
                else:
                    candidates = holders.get(os.path.basename(name), set())
                arrow('"%s"' % name, candidates, path)

    for path in cmakes:
        with open(path, encoding="utf-8", errors="replace") as f:
            for body in LINK.findall(f.read()):
                words = body.split()
                for lib in words[1:]:
                    if lib in KEYWORDS or lib not in targets:
                        continue
                    arrow("the library " + lib, {targets[lib]}, path)

    # The top CMakeLists.txt adds the modules lowest first, so that a folder can ask
    # whether a target below it exists.
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
        added = re.search(r"foreach\(dir ([^)]*)\)", f.read())
    if added:
        modules = added.group(1).split()
        listed = [m for m in modules if m in rank]
        if listed != sorted(listed, key=rank.get):
            wrong.append("CMakeLists.txt adds the modules in the order %s, not that of the table" % " ".join(modules))

    for folder in order:
        if uses[folder]:
            print("%s/ uses %s" % (folder, ", ".join(f + "/" for f in sorted(uses[folder], key=rank.get))))
    if wrong:
        print("\nArrows pointing up README's Layout table:")
        for line in wrong:
            print("  " + line)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
