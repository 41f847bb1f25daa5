#!/usr/bin/env python3
"""Renders the car that stands on the main menu's road (assets/ui/menu/MenuCar.png): the first
car of the garage, the hatchback, in its first paint, seen from the side with its nose to the
right, from the game's own model and materials (Blender 3.4 headless, Cycles on the CPU).

    python3 tools/ui/render_menu_car.py            # render the picture again
    python3 tools/ui/render_menu_car.py --check    # exit 1 when the committed one differs

The same file is the script Blender runs (it then imports bpy and renders into the path after
`--`). A fixed seed, sample count and thread count and no denoiser make the bytes the same on
every run; the picture keeps no stamp, note or time."""

import json
import os
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
TOOL = "tools/ui/render_menu_car.py"
PICTURE = "ui/menu/MenuCar.png"
PREFAB = "prefabs/cars/Car1.json"
SIZE = (560, 200)      # pixels: twice the menu's 280 x 100 units, sharp on high-density screens
TYRE = (0.008, 0.008, 0.009)   # linear: the game's tyre picture, near black
THREADS = "3"


# ---- inside Blender ----------------------------------------------------------------------

def linear(value):
    """A colour channel as the game shows it on screen (its materials' colours read as the screen's
    sRGB), in the linear light Blender renders in."""
    return value / 12.92 if value <= 0.04045 else ((value + 0.055) / 1.055) ** 2.4


def node_looks(assets):
    """{model node: (colour, lit)} from the car prefab's renderers and their materials: the body
    in its paint, glass, trim, lamps and hubs as the game tints them. A node the prefab draws with
    the model's own material keeps it (None); tyres are drawn dark (their picture is a texture)."""
    prefab = json.loads((assets / PREFAB).read_text())
    looks, model = {}, None

    def visit(node):
        nonlocal model
        fields = {c["type"]: c.get("fields", {}) for c in node.get("components", [])}
        mesh = fields.get("MeshFilter", {}).get("mesh", "")
        if "#" in mesh:
            model, name = mesh.split("#")
            material = (fields.get("MeshRenderer", {}).get("materials") or [""])[0]
            if name.startswith("Tyre"):
                looks[name] = (TYRE, True)
            elif material.startswith("materials/"):
                document = json.loads((assets / material).read_text())
                looks[name] = (tuple(linear(c) for c in document["color"][:3]), document.get("shader") != "Unlit")
            else:
                looks[name] = None
        for child in node.get("children", []):
            visit(child)

    visit(prefab["object"])
    return model, looks


def tinted(bpy, name, colour, lit):
    """A material that multiplies the model's vertex colours (its baked shading) by `colour`;
    an unlit one (the lamps) glows in it instead."""
    material = bpy.data.materials.new(name)
    material.use_nodes = True
    nodes, links = material.node_tree.nodes, material.node_tree.links
    shader = nodes["Principled BSDF"]
    attribute = nodes.new("ShaderNodeVertexColor")
    mix = nodes.new("ShaderNodeMixRGB")
    mix.blend_type = "MULTIPLY"
    mix.inputs["Fac"].default_value = 1.0
    mix.inputs["Color2"].default_value = (*colour, 1.0)
    links.new(attribute.outputs["Color"], mix.inputs["Color1"])
    links.new(mix.outputs["Color"], shader.inputs["Base Color"])
    shader.inputs["Roughness"].default_value = 0.55
    shader.inputs["Specular"].default_value = 0.25
    if not lit:
        links.new(mix.outputs["Color"], shader.inputs["Emission"])
        shader.inputs["Emission Strength"].default_value = 1.5
    return material


def render(out):
    import bpy
    import math
    assets = ROOT / "assets"
    model, looks = node_looks(assets)
    import numpy
    if not hasattr(numpy, "bool"):
        numpy.bool = bool   # Blender 3.4's glTF importer still names the alias newer numpy dropped
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.ops.import_scene.gltf(filepath=str(assets / model))
    for obj in list(bpy.context.scene.objects):
        if obj.type != "MESH":
            continue
        look = looks.get(obj.name, None) if obj.name in looks and obj.name != "Shadow" else "hidden"
        if look == "hidden":
            obj.hide_render = True   # the blob shadow (pale on a dark road) and what the prefab does not draw
        elif look is not None:
            obj.data.materials.clear()
            obj.data.materials.append(tinted(bpy, obj.name, *look))

    scene = bpy.context.scene
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = 64
    scene.cycles.seed = 7
    scene.cycles.use_denoising = False
    scene.cycles.use_adaptive_sampling = False
    scene.render.threads_mode = "FIXED"
    scene.render.threads = int(THREADS)
    scene.render.film_transparent = True
    scene.render.resolution_x, scene.render.resolution_y = SIZE
    scene.render.resolution_percentage = 100
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_mode = "RGBA"
    scene.render.image_settings.compression = 90
    scene.view_settings.view_transform = "Standard"
    for attribute in dir(scene.render):
        if attribute.startswith("use_stamp"):
            setattr(scene.render, attribute, False)

    world = bpy.data.worlds.new("Sky")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.9, 0.9, 0.92, 1)
    world.node_tree.nodes["Background"].inputs["Strength"].default_value = 0.3
    scene.world = world
    sun = bpy.data.objects.new("Sun", bpy.data.lights.new("Sun", "SUN"))
    sun.data.energy = 4.0
    sun.data.angle = math.radians(8)
    sun.rotation_euler = (math.radians(40), math.radians(-20), math.radians(-60))
    scene.collection.objects.link(sun)

    # Blender's axes after the glTF import: the car's nose towards -y, up +z, its left side
    # towards -x. The camera looks at that left side from a little above, so the nose points
    # right in the picture; an orthographic view keeps the car's lines level.
    camera = bpy.data.objects.new("Camera", bpy.data.cameras.new("Camera"))
    camera.data.type = "ORTHO"
    camera.data.ortho_scale = 4.62
    camera.location = (-12.0, 0.0, 0.72 + 12.0 * math.tan(math.radians(6)))
    camera.rotation_euler = (math.radians(90 - 6), 0.0, math.radians(-90))
    scene.collection.objects.link(camera)
    scene.camera = camera
    scene.render.filepath = str(out)
    bpy.ops.render.render(write_still=True)


# ---- the tool ----------------------------------------------------------------------------

def blender_env():
    """Blender's Python takes its library folders from the first python3 on PATH: the system's."""
    env = dict(os.environ)
    env["PATH"] = "/usr/bin" + os.pathsep + env.get("PATH", "")
    return env


def without_notes(png):
    """The PNG without its text and time chunks: Blender notes the render's times there."""
    out, at = bytearray(png[:8]), 8
    while at < len(png):
        length = struct.unpack(">I", png[at:at + 4])[0]
        kind = png[at + 4:at + 8]
        if kind not in (b"tEXt", b"zTXt", b"iTXt", b"tIME"):
            out += png[at:at + 12 + length]
        at += 12 + length
    return bytes(out)


def rendered():
    """The picture's bytes, rendered into a temporary folder; None when Blender failed."""
    with tempfile.TemporaryDirectory() as folder:
        out = pathlib.Path(folder) / "MenuCar.png"
        run = subprocess.run(["blender", "-b", "--factory-startup", "-t", THREADS, "--python-exit-code", "1",
                              "--python", str(pathlib.Path(__file__).resolve()), "--", str(out)],
                             capture_output=True, text=True, cwd=ROOT, env=blender_env())
        if run.returncode != 0 or not out.is_file():
            tail = "\n".join((run.stdout + run.stderr).strip().splitlines()[-15:])
            print(f"{TOOL}: Blender failed:\n{tail}", file=sys.stderr)
            return None
        return without_notes(out.read_bytes())


def main():
    sys.dont_write_bytecode = True
    sys.path.insert(0, str(ROOT / "tools"))
    from generated import MISSING_DEPENDENCY, check_parser, publish
    args = check_parser(__doc__).parse_args()
    if not shutil.which("blender"):
        print(f"{TOOL}: blender is not installed", file=sys.stderr)
        return MISSING_DEPENDENCY
    picture = rendered()
    if picture is None:
        return 1
    return publish(TOOL, ROOT / "assets", {PICTURE: picture}, args.check)


if __name__ == "__main__":
    try:
        import bpy  # noqa: F401  (only inside Blender)
    except ImportError:
        sys.exit(main())
    render(pathlib.Path(sys.argv[sys.argv.index("--") + 1]))
