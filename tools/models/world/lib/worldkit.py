"""Shared building blocks of the world's prop models, run inside Blender.

Parts are authored in the game's coordinates (x right, y up, z forward, metres) and turned into
Blender's (z up) when their vertices are made, so a script reads like the prefab that uses it.
Every face gets one colour, written as a vertex colour: the low-poly look needs no textures, and
one white material draws a whole model. Faces near the ground are shaded darker, a cheap stand-in
for the occlusion a real bake would give, and a small seeded jitter keeps big faces from looking
flat. Each named node becomes one mesh object at the origin, so its vertices are in the model's
own space and the prefab places the node's object where the model's root is.
"""

import math
import random
import sys

import bmesh
import bpy
from mathutils import Vector

JITTER = 0.05          # colour variation between faces
GROUND_SHADE = 0.32    # how much darker a face at the ground is than one well above it
GROUND_REACH = 1.4     # metres over which that shade fades


def to_blender(x, y, z):
    return Vector((-x, -z, y))


def output_path():
    argv = sys.argv
    if "--" not in argv or argv.index("--") + 1 >= len(argv):
        raise SystemExit("usage: blender -b --python SCRIPT -- OUT.glb")
    return argv[argv.index("--") + 1]


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)


class Part:
    """The faces of one node, each with its colour, built in game coordinates."""

    def __init__(self, name, seed=1, ground_shade=True):
        self.name = name
        self.bm = bmesh.new()
        self.colours = {}
        self.rng = random.Random(seed)
        self.ground_shade = ground_shade

    def _face(self, points, colour, inside):
        """A face through the points, turned to face away from `inside` (a point within the
        convex piece it bounds), so every piece is seen from outside whatever order it came in."""
        verts = [self.bm.verts.new(to_blender(*p)) for p in points]
        face = self.bm.faces.new(verts)
        face.normal_update()
        if face.normal.dot(face.calc_center_median() - to_blender(*inside)) < 0:
            face.normal_flip()
        self.colours[face] = colour
        return face

    def quad(self, a, b, c, d, colour):
        """A flat face lying on the ground (paint): it faces up."""
        cx, cy, cz = [(a[i] + b[i] + c[i] + d[i]) / 4 for i in range(3)]
        return self._face([a, b, c, d], colour, (cx, cy - 1.0, cz))

    def poly(self, points, colour, inside):
        return self._face(points, colour, inside)

    def box(self, centre, size, colour, top=None, bevel=0.0, taper=1.0):
        """An axis-aligned box; `top` colours its upper face, `taper` shrinks its top, `bevel`
        cuts its upper edges."""
        cx, cy, cz = centre
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        tx, tz = hx * taper, hz * taper
        b = [(cx - hx, cy - hy, cz - hz), (cx + hx, cy - hy, cz - hz), (cx + hx, cy - hy, cz + hz), (cx - hx, cy - hy, cz + hz)]
        if bevel > 0:
            mid = [(cx - tx, cy + hy - bevel, cz - tz), (cx + tx, cy + hy - bevel, cz - tz),
                   (cx + tx, cy + hy - bevel, cz + tz), (cx - tx, cy + hy - bevel, cz + tz)]
            t = [(cx - tx + bevel, cy + hy, cz - tz + bevel), (cx + tx - bevel, cy + hy, cz - tz + bevel),
                 (cx + tx - bevel, cy + hy, cz + tz - bevel), (cx - tx + bevel, cy + hy, cz + tz - bevel)]
            self._sides(b, mid, colour, centre)
            self._sides(mid, t, top or colour, centre)
        else:
            t = [(cx - tx, cy + hy, cz - tz), (cx + tx, cy + hy, cz - tz), (cx + tx, cy + hy, cz + tz), (cx - tx, cy + hy, cz + tz)]
            self._sides(b, t, colour, centre)
        self._face(b, colour, centre)
        self._face(t, top or colour, centre)

    def _sides(self, lower, upper, colour, inside):
        n = len(lower)
        for i in range(n):
            j = (i + 1) % n
            self._face([lower[i], lower[j], upper[j], upper[i]], colour, inside)

    def prism(self, centre, radius, height, sides, colour, top_radius=None, cap=True, top=None, turn=0.0):
        """A vertical prism or frustum (cone when `top_radius` is 0) standing on `centre`."""
        cx, cy, cz = centre
        tr = radius if top_radius is None else top_radius
        ring = lambda r, y: [(cx + r * math.cos(turn + 2 * math.pi * i / sides), y,
                              cz + r * math.sin(turn + 2 * math.pi * i / sides)) for i in range(sides)]
        low, high = ring(radius, cy), ring(tr, cy + height)
        inside = (cx, cy + height / 3, cz)
        if tr <= 1e-6:
            for i in range(sides):
                j = (i + 1) % sides
                self._face([low[j], low[i], (cx, cy + height, cz)], colour, inside)
        else:
            for i in range(sides):
                j = (i + 1) % sides
                self._face([low[j], low[i], high[i], high[j]], colour, inside)
            if cap:
                self._face(high, top or colour, inside)
        if cap:
            self._face(low, colour, inside)

    def blob(self, centre, radii, colour, subdivisions=1, seed=0, roughness=0.12):
        """A lumpy ball (an icosphere pushed in and out): a tree's crown, a bush."""
        rng = random.Random(seed)
        tmp = bmesh.new()
        bmesh.ops.create_icosphere(tmp, subdivisions=subdivisions, radius=1.0)
        lookup = {}
        for v in tmp.verts:
            f = 1.0 + rng.uniform(-roughness, roughness)
            g = (v.co.x * radii[0] * f + centre[0], v.co.z * radii[1] * f + centre[1], v.co.y * radii[2] * f + centre[2])
            lookup[v] = g
        for face in tmp.faces:
            self._face([lookup[v] for v in face.verts], colour, centre)
        tmp.free()

    def finish(self):
        # Faces keep vertices of their own (no welding): each piece's faces were turned out on
        # their own, and a flat-shaded model splits its vertices per face anyway.
        mesh = bpy.data.meshes.new(self.name)
        self.bm.to_mesh(mesh)
        # bmesh faces and mesh polygons come in the same order.
        order = list(self.colours.values())
        layer = mesh.vertex_colors.new(name="Col")
        for poly, colour in zip(mesh.polygons, order):
            tone = 1.0 + self.rng.uniform(-JITTER, JITTER)
            for li in poly.loop_indices:
                co = mesh.vertices[mesh.loops[li].vertex_index].co
                height = co.z  # Blender's z is the game's y
                shade = 1.0 - GROUND_SHADE * (1.0 - min(max(height / GROUND_REACH, 0.0), 1.0)) if self.ground_shade else 1.0
                layer.data[li].color = [min(1.0, c * tone * shade) for c in colour] + [1.0]
        for poly in mesh.polygons:
            poly.use_smooth = False
        obj = bpy.data.objects.new(self.name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        obj.data.materials.append(white_material())
        self.bm.free()
        return obj


def white_material():
    mat = bpy.data.materials.get("Paint")
    if mat is None:
        mat = bpy.data.materials.new("Paint")
        mat.use_nodes = True
        mat.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = (1, 1, 1, 1)
        mat.node_tree.nodes["Principled BSDF"].inputs["Roughness"].default_value = 0.9
    return mat


def export(parts):
    """Finishes the parts and writes them as one binary glTF file to the script's output."""
    for part in parts:
        part.finish()
    bpy.ops.export_scene.gltf(filepath=output_path(), export_format="GLB", export_colors=True,
                              export_texcoords=False, export_normals=True, export_materials="EXPORT",
                              export_yup=True, export_apply=True, export_cameras=False, export_lights=False,
                              export_extras=False, export_animations=False, export_skins=False,
                              export_morph=False)


def shade(colour, f):
    return tuple(min(1.0, c * f) for c in colour)


def building(part, ground, floors, walls, glass, frame, columns, window=(0.55, 0.5), top=1.0):
    """Walls of a unit box (x and z from -0.5 to 0.5, y from -0.5 to `top` - 0.5) with a grid of
    windows on each side: `floors` rows from `ground` (the unit height of the ground) up, and
    `columns` windows a side. Window sizes are fractions of a floor's height and a column's width."""
    top_y = top - 0.5
    part.box((0, (top_y - 0.5) / 2, 0), (1, top_y + 0.5, 1), walls)
    storey = (top_y - ground) / floors
    eps = 0.006
    for f in range(floors):
        y = ground + storey * (f + 0.55)
        h = storey * window[1]
        for c in range(columns):
            u = -0.5 + (c + 0.5) / columns
            w = window[0] / columns
            for axis in range(4):
                if axis == 0:
                    centre, size = (0.5, y, u), (eps * 2, h, w)
                elif axis == 1:
                    centre, size = (-0.5, y, u), (eps * 2, h, w)
                elif axis == 2:
                    centre, size = (u, y, 0.5), (w, h, eps * 2)
                else:
                    centre, size = (u, y, -0.5), (w, h, eps * 2)
                framed = tuple(s + (0.012 if s > eps * 3 else 0.0) for s in size)
                part.box(centre, framed, frame)
                part.box(tuple(c2 + (0.004 if abs(c2) == 0.5 and c2 > 0 else -0.004 if abs(c2) == 0.5 else 0) for c2 in centre),
                         size, glass)
