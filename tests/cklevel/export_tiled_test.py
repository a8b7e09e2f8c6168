#!/usr/bin/env python3
"""`cklevel export` read back by Tiled, for one episode.

usage: export_tiled_test.py CKLEVEL DEMO_DIR EPISODE WORK_DIR

Every demo level of the episode is exported with both kinds of graphics folder (bitmaps
in kN, the game's files in gameN); tmxrasterizer must draw each map with exactly the
pixels `cklevel render --zoom 0` draws. A level made from the first demo level with the
values an export must carry over (a tile the sheet lacks, values without a picture, the
largest 16-bit value) is exported and converted by `tiled --export-map json`: the JSON
must hold every cell's value, the map's properties and the cells of the missing tiles,
and its picture may differ from the render only inside the outlines Tiled draws for the
values without a picture (and the 2 pixels around them their shadow reaches).
"""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # no __pycache__ of the helpers in the source tree
import tiled_common as tiled  # noqa: E402

CKLEVEL, DEMO, EPISODE, WORK = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
failures = []


def run(*cmd):
    return tiled.run(*cmd).stdout


def pixels(png):
    """Width, height and the RGBA bytes of a picture (ImageMagick's convert)."""
    size = run("convert", png, "-format", "%w %h", "info:").split()
    raw = subprocess.run(["convert", png, "-depth", "8", "rgba:-"], capture_output=True, check=True).stdout
    return int(size[0]), int(size[1]), raw


def differing(a, b):
    """The (x, y) of the pixels in which two pictures differ; None when their sizes differ."""
    wa, ha, pa = pixels(a)
    wb, hb, pb = pixels(b)
    if (wa, ha) != (wb, hb):
        return None
    out = []
    for i in range(0, len(pa), 4):
        if pa[i:i + 4] != pb[i:i + 4]:
            out.append(((i // 4) % wa, (i // 4) // wa))
    return out


def export_and_draw(level, graphics, name):
    tmx = os.path.join(WORK, name + ".tmx")
    run(CKLEVEL, "export", level, "--graphics", graphics, "-o", tmx)
    rendered = os.path.join(WORK, name + ".render.png")
    run(CKLEVEL, "render", level, "--graphics", graphics, "--zoom", "0", "-o", rendered)
    drawn = os.path.join(WORK, name + ".tiled.png")
    run("tmxrasterizer", "--no-smoothing", tmx, drawn)
    return tmx, rendered, drawn


tiled.prepare(WORK, "tmxrasterizer", "tiled", "convert")
levels_dir, levels = tiled.demo_levels(DEMO, EPISODE)
for folder in ("k" + EPISODE, "game" + EPISODE):
    for level in levels:
        name = f"{folder}-{level}"
        _, rendered, drawn = export_and_draw(os.path.join(levels_dir, level), os.path.join(DEMO, folder), name)
        diff = differing(rendered, drawn)
        if diff is None:
            failures.append(f"{name}: tmxrasterizer's picture is not the render's size")
        elif diff:
            failures.append(f"{name}: {len(diff)} pixels differ, the first at {diff[0]}")

# The odd level: first demo level with a missing tile and values without a picture.
source = json.loads(run(CKLEVEL, "dump", os.path.join(levels_dir, levels[0])))
width, height = source["width"], source["height"]
odd = dict(source)
odd["tiles"] = list(source["tiles"])
odd["info"] = list(source["info"])
odd["tiles"][1 * width + 2] = 40000           # a tile no sheet has
odd["info"][2 * width + 3] = 65535           # the largest value, no picture
odd["info"][2 * width + 5] = 300             # an unknown object, no picture
odd["info"][3 * width + 1] = 1               # the episode's first object
pictureless = {(3, 2), (5, 2)}
with open(os.path.join(WORK, "odd.json"), "w") as f:
    json.dump(odd, f)
odd_level = os.path.join(WORK, f"Level{source['number']:02d}.ck{EPISODE}")
run(CKLEVEL, "build", os.path.join(WORK, "odd.json"), odd_level)
tmx, rendered, drawn = export_and_draw(odd_level, os.path.join(DEMO, "k" + EPISODE), "odd")
diff = differing(rendered, drawn)
if diff is None:
    failures.append("odd: tmxrasterizer's picture is not the render's size")
else:
    # Tiled draws a rectangle's outline with a shadow, reaching 2 pixels past the cell.
    def near_outline(p):
        return any(16 * x - 2 <= p[0] < 16 * x + 18 and 16 * y - 2 <= p[1] < 16 * y + 18 for x, y in pictureless)
    stray = [p for p in diff if not near_outline(p)]
    if stray:
        failures.append(f"odd: {len(stray)} pixels differ outside the values without a picture, first at {stray[0]}")
    if not diff:
        failures.append("odd: Tiled drew nothing for the values without a picture (their outlines were expected)")

exported = os.path.join(WORK, "odd.json.tiled")
run("tiled", "--export-map", "json", tmx, exported)
with open(exported) as f:
    m = json.load(f)
props = {p["name"]: p["value"] for p in m.get("properties", [])}
want = {"episode": int(EPISODE), "level": source["number"], "mapLevel": source["number"] == 80}
if props != want:
    failures.append(f"odd: map properties {props}, expected {want}")
layers = {l["name"]: l for l in m["layers"]}
tiles_layer, sprites_layer = layers.get("Tiles"), layers.get("Sprites")
if tiles_layer is None or sprites_layer is None:
    sys.exit(f"FAIL: layers {sorted(layers)}, expected Tiles and Sprites")
tile_props = {p["name"]: p["value"] for p in tiles_layer.get("properties", [])}
if tile_props.get("outOfRange") != "2,1=40000":
    failures.append(f"odd: Tiles outOfRange is {tile_props.get('outOfRange')!r}, expected '2,1=40000'")
first_sprite_gid = max(ts["firstgid"] for ts in m["tilesets"])
for i, t in enumerate(odd["tiles"]):
    gid = tiles_layer["data"][i]
    if (t + 1 if t + 1 < first_sprite_gid else None) != (gid if gid < first_sprite_gid else None):
        failures.append(f"odd: cell {i % width},{i // width} tile {t} became gid {gid}")
        break
found = {}
for o in sprites_layer["objects"]:
    value = {p["name"]: p["value"] for p in o.get("properties", [])}.get("value")
    x = int(o["x"]) // 16
    # A tile object stands on its bottom edge; a rectangle hangs from its top.
    y = int(o["y"] - o["height"]) // 16 if "gid" in o else int(o["y"]) // 16
    found[(x, y)] = (value, "gid" in o, o.get("name", ""))
expected = {(i % width, i // width): v for i, v in enumerate(odd["info"]) if v}
if {k: v[0] for k, v in found.items()} != expected:
    failures.append(f"odd: object values {sorted((k, v[0]) for k, v in found.items())} != cells {sorted(expected.items())}")
for cell in pictureless:
    if cell in found and (found[cell][1] or not found[cell][2]):
        failures.append(f"odd: the value at {cell} should be a named rectangle, got {found[cell]}")
if found.get((1, 3), (None, False))[1] is not True:
    failures.append("odd: object 1 at 1,3 is not a tile object")

if failures:
    print("\n".join("FAIL: " + f for f in failures))
    sys.exit(1)
print(f"episode {EPISODE}: {len(levels) * 2} exports drawn as rendered; the odd level read back")
