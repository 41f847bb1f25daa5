#!/usr/bin/env python3
"""Builds the world's prop models: each Blender script tools/models/world/<name>.py makes
assets/models/world/<Name>.glb (the script's name in CamelCase), run headless as

    blender -b --factory-startup -t 3 --python-exit-code 1 --python SCRIPT -- OUT.glb

The scripts share tools/models/world/lib/worldkit.py. A run gives the same bytes every time (no
clocks, fixed seeds), so --check builds every model into a temporary folder and compares.

    python3 tools/make_world_models.py            # rebuild every model
    python3 tools/make_world_models.py --check    # exit 1 naming every model that differs

Exit codes: 0 done or up to date, 1 a model differs or a script failed, 77 Blender (or the numpy
its glTF exporter needs) is not installed.
"""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from generated import MISSING_DEPENDENCY, ROOT, check_parser, manifest, publish  # noqa: E402

TOOL = "tools/make_world_models.py"
SCRIPTS = ROOT / "tools" / "models" / "world"
ASSETS = ROOT / "assets"
FOLDER = "models/world"


def model_name(stem):
    return "".join(word.capitalize() for word in stem.split("_"))


def blender_env():
    """The environment for Blender: its Python finds its own prefix (and numpy) from the first
    python3 on the PATH, so a python3 of a version manager first on the PATH must not hide the
    system's."""
    env = dict(os.environ)
    env["PATH"] = os.pathsep.join(["/usr/bin", env.get("PATH", "")])
    return env


def missing_blender():
    if not shutil.which("blender"):
        return "blender is not installed"
    probe = subprocess.run(["blender", "-b", "--factory-startup", "--python-exit-code", "1", "--python-expr", "import numpy"],
                           capture_output=True, text=True, env=blender_env())
    return None if probe.returncode == 0 else "Blender's Python has no numpy, which its glTF exporter needs"


def build(script, out):
    run = subprocess.run(["blender", "-b", "--factory-startup", "-t", "3", "--python-exit-code", "1",
                          "--python", str(script), "--", str(out)], capture_output=True, text=True,
                         env=blender_env())
    if run.returncode != 0 or not out.is_file():
        sys.stderr.write(run.stdout[-2000:] + run.stderr[-2000:])
        raise SystemExit(f"{TOOL}: {script.relative_to(ROOT)} failed")


def main():
    args = check_parser(__doc__).parse_args()
    why = missing_blender()
    if why:
        print(f"{TOOL}: {why}", file=sys.stderr)
        return MISSING_DEPENDENCY
    files = {}
    with tempfile.TemporaryDirectory() as tmp:
        for script in sorted(SCRIPTS.glob("*.py")):
            out = pathlib.Path(tmp) / f"{model_name(script.stem)}.glb"
            build(script, out)
            files[f"{FOLDER}/{out.name}"] = out.read_bytes()
    names = [pathlib.PurePosixPath(p).name for p in files]
    files[f"{FOLDER}/GENERATED.md"] = manifest(TOOL, names)
    return publish(TOOL, ASSETS, files, args.check)


if __name__ == "__main__":
    sys.exit(main())
