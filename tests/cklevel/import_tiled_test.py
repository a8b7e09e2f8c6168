#!/usr/bin/env python3
"""`cklevel import` of maps from `cklevel export` and from the real Tiled, for one episode.

usage: import_tiled_test.py CKLEVEL DEMO_DIR EPISODE WORK_DIR

Every demo level of the episode, and a level made from the first one with what an export
must carry over (a tile the sheet lacks, values without a picture, the largest 16-bit
value), goes three ways and must come back as the same level file, byte for byte (the
levels were written by this project's codec), with no warning about its name:
  - export, then import;
  - export, `tiled --export-map json` (and with `--embed-tilesets`), import of the JSON;
  - export, the layer data rewritten as base64 with zlib, gzip or zstd, `tiled --export-map
    tmx`, which must keep that format, import of Tiled's TMX.
"""
import base64
import gzip
import json
import os
import re
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # no __pycache__ of the helpers in the source tree
import tiled_common as tiled  # noqa: E402

CKLEVEL, DEMO, EPISODE, WORK = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
failures = []
run = tiled.run


def same_level(name, original, imported):
    with open(original, "rb") as a, open(imported, "rb") as b:
        if a.read() != b.read():
            dumps = [json.loads(run(CKLEVEL, "dump", f).stdout) for f in (original, imported)]
            what = "its cells differ" if dumps[0] != dumps[1] else "the cells match, the bytes differ"
            failures.append(f"{name}: the imported level is not the original ({what})")


def import_back(name, map_path, original):
    out_dir = os.path.join(WORK, "imported", name)
    os.makedirs(out_dir, exist_ok=True)
    out = os.path.join(out_dir, os.path.basename(original))
    r = run(CKLEVEL, "import", map_path, "-o", out)
    if r.stderr:
        failures.append(f"{name}: import warned: {r.stderr.strip()}")
    same_level(name, original, out)


def compressed_copy(tmx, compression):
    """The map with its CSV layer data as base64 with zlib or gzip compression."""
    with open(tmx) as f:
        text = f.read()
    m = re.search(r'<data encoding="csv">(.*?)</data>', text, re.S)
    gids = [int(v) for v in m.group(1).replace("\n", "").split(",")]
    raw = struct.pack(f"<{len(gids)}I", *gids)
    if compression == "zlib":
        packed = zlib.compress(raw)
    elif compression == "gzip":
        packed = gzip.compress(raw)
    else:
        packed = subprocess.run(["zstd", "-q", "-c"], input=raw, capture_output=True, check=True).stdout
    data = f'<data encoding="base64" compression="{compression}">\n   {base64.b64encode(packed).decode()}\n  </data>'
    out = tmx[:-4] + f".{compression}.tmx"
    with open(out, "w") as f:
        f.write(text[:m.start()] + data + text[m.end():])
    return out


tiled.prepare(WORK, "tiled", "zstd")
levels_dir, names = tiled.demo_levels(DEMO, EPISODE)
levels = [os.path.join(levels_dir, f) for f in names]

# The odd level, beside the demo ones.
source = json.loads(run(CKLEVEL, "dump", levels[0]).stdout)
width = source["width"]
source["tiles"][1 * width + 2] = 40000
source["info"][2 * width + 3] = 65535
source["info"][2 * width + 5] = 300
odd_dir = os.path.join(WORK, "odd")
os.makedirs(odd_dir)
with open(os.path.join(odd_dir, "odd.json"), "w") as f:
    json.dump(source, f)
odd = os.path.join(odd_dir, os.path.basename(levels[0]))
run(CKLEVEL, "build", os.path.join(odd_dir, "odd.json"), odd)

graphics = os.path.join(DEMO, "k" + EPISODE)
for level in levels + [odd]:
    name = ("odd-" if level == odd else "") + os.path.basename(level)
    tmx = os.path.join(WORK, name + ".tmx")
    run(CKLEVEL, "export", level, "--graphics", graphics, "-o", tmx)
    import_back(name + "-export", tmx, level)

    for embed in ([], ["--embed-tilesets"]):
        exported = os.path.join(WORK, name + ("-embedded" if embed else "") + ".json")
        run("tiled", "--export-map", *embed, "json", tmx, exported)
        with open(exported) as f:
            sources = [t.get("source") for t in json.load(f)["tilesets"]]
        if any(sources) == bool(embed):
            failures.append(f"{name}: tilesets {sources} with {embed}")
        import_back(name + "-tiled-json" + ("-embedded" if embed else ""), exported, level)

    for compression in ("zlib", "gzip", "zstd"):
        saved = os.path.join(WORK, f"{name}.{compression}-saved.tmx")
        run("tiled", "--export-map", "tmx", compressed_copy(tmx, compression), saved)
        with open(saved) as f:
            if f'<data encoding="base64" compression="{compression}">' not in f.read():
                failures.append(f"{name}: Tiled did not keep the {compression} layer data")
        import_back(f"{name}-tiled-{compression}", saved, level)

if failures:
    print("\n".join("FAIL: " + f for f in failures))
    sys.exit(1)
print(f"episode {EPISODE}: {len(levels) + 1} levels back from the export, Tiled's JSON and Tiled's zlib, gzip and zstd TMX")
