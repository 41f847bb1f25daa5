#!/usr/bin/env python3
"""Checks the layering of the sources from their #include lines.

engine/ knows nothing above it, add-ons and SDK stand-ins know nothing of the game, the game
reaches the platform libraries only through the engine, Bullet stays inside the physics
folder's sources, the glTF reader inside the renderer's sources, and the game's folders do not
include each other in a circle.

Usage: check_layering.py SOURCE_ROOT   (exit 0 when clean; one line per fault otherwise)
"""

import re
import sys
from pathlib import Path

SOURCE_DIRS = ("engine", "addons", "sdk", "game", "app", "bench", "tests", "tools")
SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

SDL = re.compile(r"^(SDL2?/|SDL[_.])")
GL = re.compile(r"^(epoxy/|GL/|GLES\d*/|KHR/)")
BULLET = re.compile(r"^(bullet/|BulletCollision/|BulletDynamics/|LinearMath/|bt[A-Z]\w*\.h$)")
SQLITE = re.compile(r"^sqlite3")
TINYGLTF = re.compile(r"^tiny_gltf")


def first_folder(include):
    return include.split("/", 1)[0]


# (what the rule forbids, does it apply to this file, does this include break it)
RULES = [
    ("engine/ includes a higher layer",
     lambda f: f.startswith("engine/"),
     lambda inc: first_folder(inc) in ("addons", "sdk", "game", "app")),
    ("addons/ or sdk/ includes the game",
     lambda f: f.startswith(("addons/", "sdk/")),
     lambda inc: first_folder(inc) in ("game", "app")),
    ("game/ includes SDL, GL, Bullet or SQLite directly",
     lambda f: f.startswith("game/"),
     lambda inc: any(p.search(inc) for p in (SDL, GL, BULLET, SQLITE))),
    ("a header outside engine/physics includes Bullet",
     lambda f: Path(f).suffix in (".h", ".hpp") and not f.startswith("engine/physics/"),
     lambda inc: bool(BULLET.search(inc))),
    ("a file other than an engine/render source includes tinygltf",
     lambda f: not (f.startswith("engine/render/") and Path(f).suffix in (".cpp", ".cc")),
     lambda inc: bool(TINYGLTF.search(inc))),
]


def sources(root):
    for top in SOURCE_DIRS:
        base = root / top
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix in SUFFIXES and path.is_file() and "fixtures" not in path.parts:
                yield path.relative_to(root).as_posix(), path


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(2)


def game_folder(name):
    """The game subfolder of a source or include path ("game/level/X.h" -> "level")."""
    parts = name.split("/")
    return parts[1] if len(parts) > 2 and parts[0] == "game" else None


def folder_cycles(edges):
    """Every cycle of the folder graph, each as a list of folders, found by depth-first search."""
    cycles, seen = [], set()

    def visit(node, trail):
        for nxt in sorted(edges.get(node, ())):
            if nxt in trail:
                cycle = trail[trail.index(nxt):]
                key = frozenset(cycle)
                if key not in seen:
                    seen.add(key)
                    cycles.append(cycle + [nxt])
            elif len(trail) < len(edges) + 1:
                visit(nxt, trail + [nxt])

    for start in sorted(edges):
        visit(start, [start])
    return cycles


def check(root):
    faults = []
    edges, witness = {}, {}
    for name, path in sources(root):
        for number, inc in includes(path):
            for what, applies, breaks in RULES:
                if applies(name) and breaks(inc):
                    faults.append(f"{name}:{number}: {what}: {inc}")
            src, dst = game_folder(name), game_folder(inc)
            if src and dst and src != dst:
                edges.setdefault(src, set()).add(dst)
                witness.setdefault((src, dst), f"{name}:{number} includes {inc}")
    for cycle in folder_cycles(edges):
        steps = "; ".join(witness[(a, b)] for a, b in zip(cycle, cycle[1:]))
        faults.append("game/ folders include each other in a circle: " + " -> ".join(cycle) + f" ({steps})")
    return faults


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    root = Path(sys.argv[1])
    if not (root / "engine").is_dir():
        print(f"layering: {root} holds no engine/ folder", file=sys.stderr)
        return 2
    faults = check(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
