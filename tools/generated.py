"""What the generators in tools/ share: they build every file they own in memory (path -> bytes),
then either write the files that changed or, with --check, only compare them with the files in
the tree and name the ones that differ.

Each generated file says which tool writes it. A JSON file carries a "description" text first (a
key the scene loader, the prefab loader, the material and mesh loaders accept); a binary file
(picture, sound) cannot, so every folder holding generated binaries gets a GENERATED.md that
lists them with their tool, written and checked like any other output.

Exit codes shared by the tools: 0 up to date (or written), 1 some file differs (--check), 2 bad
arguments, 77 something the tool needs is not installed (the test suite then skips the check).
"""

import argparse
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[1]
MISSING_DEPENDENCY = 77
BINARY_SUFFIXES = (".png", ".jpg", ".wav", ".ogg")
MANIFEST = "GENERATED.md"


def written_by(tool):
    """The sentence naming the tool, as generated files carry it."""
    return f"Written by {tool}; change the tool and run it again instead of editing this file."


def described(document, tool):
    """`document` with a "description" in front naming `tool`; a document that has its own
    description (a scene's summary) keeps it, and that text must name the tool."""
    if "description" in document:
        if tool not in document["description"]:
            raise ValueError(f"the description of a file written by {tool} must name it")
        return document
    return {"description": written_by(tool), **document}


def manifest(tool, names):
    lines = [f"# Generated files", "",
             f"Written by `{tool}`; change the tool and run it again instead of editing these files.", "",
             "| file | written by |", "|---|---|"]
    lines += [f"| {name} | `{tool}` |" for name in sorted(names)]
    return ("\n".join(lines) + "\n").encode()


def with_manifests(tool, files):
    """`files` plus one manifest in each folder that holds a generated binary file."""
    folders = {}
    for relative in files:
        path = pathlib.PurePosixPath(relative)
        if path.suffix.lower() in BINARY_SUFFIXES:
            folders.setdefault(path.parent, []).append(path.name)
    out = dict(files)
    for folder, names in folders.items():
        out[str(folder / MANIFEST)] = manifest(tool, names)
    return out


def publish(tool, base, files, check):
    """Writes `files` (path relative to `base` -> bytes) with their manifests, or with `check`
    compares them. Returns the exit code."""
    stale = []
    for relative, data in sorted(with_manifests(tool, files).items()):
        path = pathlib.Path(base).resolve() / relative
        if path.is_file() and path.read_bytes() == data:
            continue
        stale.append(str(path.relative_to(ROOT)) if path.is_relative_to(ROOT) else str(path))
        if not check:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
    if check:
        if stale:
            print(f"{tool}: out of date: {', '.join(stale)}; run {tool}", file=sys.stderr)
            return 1
        print(f"{tool}: up to date")
        return 0
    print(f"{tool}: wrote {len(stale)} file(s)")
    return 0


def check_parser(description):
    parser = argparse.ArgumentParser(description=description, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 naming every file that differs from the tool's output")
    return parser
