#!/usr/bin/env python3
"""Builds the models: each Blender script tools/models/<group>/<name>.py makes
assets/models/<group>/<Name>.glb (the script's name in CamelCase), run headless as

    blender -b --factory-startup -t 3 --python-exit-code 1 --python SCRIPT -- OUT.glb

The scripts share tools/models/lowpoly.py. Every run gives the same bytes (no clocks, fixed
seeds, one thread count), so --check rebuilds every model into a temporary folder and compares
the bytes with the committed files. Each folder of models gets a GENERATED.md naming the
script of each file.

    tools/models/make_models.py                       # rebuild every model
    tools/models/make_models.py --check               # exit 1 naming every model that differs
    tools/models/make_models.py cars/saloon           # rebuild some
    tools/models/make_models.py --check cars/saloon   # check some (and the GENERATED.md files)

The scripts run side by side, one Blender each, as many at once as there are cores, or
ZELVORA_MODEL_JOBS. A script that fails is named and nothing is written.

Exit codes: 0 done or up to date, 1 a model differs or a script failed, 2 an unknown model,
77 Blender (or the numpy its glTF exporter needs) is not installed.
"""

import concurrent.futures

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
from generated import MISSING_DEPENDENCY, ROOT, check_parser, publish  # noqa: E402

TOOL = "tools/models/make_models.py"
OUTPUT = ROOT / "assets" / "models"
THREADS = "3"
JOBS_VARIABLE = "ZELVORA_MODEL_JOBS"


def scripts():
    """Every model script, by "<group>/<name>"."""
    return {f"{p.parent.name}/{p.stem}": p for p in sorted(HERE.glob("*/*.py"))}


def model_name(stem):
    return "".join(word.capitalize() for word in stem.split("_"))


def output_of(key):
    group, stem = key.split("/")
    return f"{group}/{model_name(stem)}.glb"


def blender_env():
    """The environment for Blender. Blender's embedded Python takes its library folders from the
    first python3.x on PATH; a Python of another installation first there (a virtual environment
    or pyenv running this tool) would hide the system's numpy from it, so the system's bin comes
    first."""
    env = dict(os.environ)
    env["PATH"] = "/usr/bin" + os.pathsep + env.get("PATH", "")
    return env


def blender_ready():
    """Why Blender cannot build the models, or None when it can."""
    if not shutil.which("blender"):
        return "blender is not installed"
    probe = subprocess.run(["blender", "-b", "--factory-startup", "--python-exit-code", "1",
                            "--python-expr", "import numpy"], capture_output=True, text=True, env=blender_env())
    if probe.returncode != 0:
        return "Blender's Python has no numpy (python3-numpy), which its glTF exporter needs"
    return None


def build(key, script, out):
    out.parent.mkdir(parents=True, exist_ok=True)
    run = subprocess.run(["blender", "-b", "--factory-startup", "-t", THREADS, "--python-exit-code", "1",
                          "--python", str(script), "--", str(out)],
                         capture_output=True, text=True, cwd=ROOT, env=blender_env())
    if run.returncode != 0 or not out.is_file():
        tail = "\n".join((run.stdout + run.stderr).strip().splitlines()[-15:])
        print(f"{TOOL}: {key} failed:\n{tail}", file=sys.stderr)
        return False
    return True


def job_count(count):
    """How many Blenders run at once for `count` scripts: one per core unless the environment
    says otherwise. Each Blender keeps its fixed thread count, so the bytes do not depend on it."""
    wanted = os.environ.get(JOBS_VARIABLE, "")
    try:
        jobs = int(wanted) if wanted else (os.cpu_count() or 1)
    except ValueError:
        print(f"{TOOL}: {JOBS_VARIABLE}={wanted} is not a count; using one per core", file=sys.stderr)
        jobs = os.cpu_count() or 1
    return max(1, min(jobs, count))


def build_all(chosen, folder):
    """Builds every chosen model into `folder` side by side. Returns the bytes of each output by
    its path, or None when a script failed (each failure is printed with its model)."""
    outputs = {key: pathlib.Path(folder) / output_of(key) for key in chosen}
    with concurrent.futures.ThreadPoolExecutor(max_workers=job_count(len(chosen))) as pool:
        done = dict(zip(chosen, pool.map(lambda key: build(key, chosen[key], outputs[key]), chosen)))
    if not all(done.values()):
        return None
    return {output_of(key): outputs[key].read_bytes() for key in chosen}


def manifest(group, keys):
    lines = ["# Generated files", "",
             f"Built by `{TOOL}`, each from its Blender script; change the script and run the tool "
             "again instead of editing these files.", "",
             "| file | made by |", "|---|---|"]
    for key in sorted(keys):
        lines.append(f"| {output_of(key).split('/')[1]} | `tools/models/{key}.py` |")
    return ("\n".join(lines) + "\n").encode()


def main():
    parser = check_parser(__doc__)
    parser.add_argument("models", nargs="*", help="<group>/<name> of the models to rebuild (default: all)")
    args = parser.parse_args()
    every = scripts()
    chosen = {k: every[k] for k in args.models if k in every} if args.models else every
    unknown = [k for k in args.models if k not in every]
    if unknown:
        print(f"{TOOL}: no model script {', '.join(unknown)}", file=sys.stderr)
        return 2
    reason = blender_ready()
    if reason:
        print(f"{TOOL}: {reason}")
        return MISSING_DEPENDENCY
    with tempfile.TemporaryDirectory(prefix="zelvora-models-") as temp:
        files = build_all(chosen, temp)
        if files is None:
            return 1
        groups = {}
        for key in every:
            groups.setdefault(key.split("/")[0], []).append(key)
        for group, keys in groups.items():
            files[f"{group}/GENERATED.md"] = manifest(group, keys)
        return publish(TOOL, OUTPUT, files, args.check)


if __name__ == "__main__":
    sys.exit(main())
