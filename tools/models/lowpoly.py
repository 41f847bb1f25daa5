"""Building blocks of the low-poly models, run inside Blender (bpy): parts made in the game's own
coordinates, coloured per face, shaded flat or smooth, with ambient occlusion baked into their
vertex colours, then exported as one binary glTF file.

Coordinates here are the game's: x to the right, y up, z forward (a vehicle faces +z). Each part
is built as a bmesh in those coordinates and turned into Blender's (z up, facing -y) when it
becomes an object, so the exported file reads back into the same game coordinates.

A model script does:

    import lowpoly as lp
    model = lp.Model()
    body = lp.Part()
    body.box((0, 0.5, 0), (1.8, 0.6, 4), color=(0.8, 0.8, 0.8), bevel=0.06)
    model.add("Shell", body, material="Paint", smooth=True)
    model.export()    # bakes the occlusion and writes the file named after "--"
"""

import math
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector

# Game (x right, y up, z forward) to Blender (x, y, z up): Blender's x is the game's -x, its y the
# game's -z and its z the game's y. The glTF exporter and the game's reader undo it exactly.
TO_BLENDER = Matrix(((-1, 0, 0, 0), (0, 0, -1, 0), (0, 1, 0, 0), (0, 0, 0, 1)))

AO_SAMPLES = 24
AO_DISTANCE = 0.9
# How dark full occlusion makes a vertex: colour * (AO_FLOOR + (1 - AO_FLOOR) * ao).
AO_FLOOR = 0.35
SMALL_BEVEL = 0.04


def out_path():
    """The file named after "--" on Blender's command line."""
    if "--" not in sys.argv or sys.argv.index("--") + 1 >= len(sys.argv):
        raise SystemExit("usage: blender -b --python SCRIPT -- OUT.glb")
    return sys.argv[sys.argv.index("--") + 1]


def linear(c):
    """sRGB display colour (what materials use in the game) to the linear colour Blender keeps."""
    def one(v):
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    return tuple(one(v) for v in c[:3]) + (c[3] if len(c) > 3 else 1.0,)


class Part:
    """Triangles and quads in game coordinates, each face with its colour."""

    def __init__(self):
        self.bm = bmesh.new()
        # Colours are kept in the mesh's own layers, as indices into `palette` (0: none yet), so
        # faces that operators make (a bevel's) carry them along and no stale reference to a
        # deleted face ever names a new one.
        self.palette = [None]
        self.face_color = self.bm.faces.layers.int.new("part_color")
        self.vertex_color = self.bm.verts.layers.int.new("part_color")   # over the faces' colour
        self.uv = self.bm.loops.layers.uv.new("UVMap")

    # -- adding shapes; each returns the new faces -------------------------------------------

    def _index(self, color):
        color = tuple(color) + ((1.0,) if len(color) == 3 else ())
        if color not in self.palette:
            self.palette.append(color)
        return self.palette.index(color)

    def _paint(self, faces, color):
        index = self._index(color)
        for f in faces:
            f[self.face_color] = index
        return faces

    def box(self, center, size, color, bevel=0.0, segments=2, taper=1.0, taper_z=1.0):
        """An axis-aligned box; `taper` narrows its top in x, `taper_z` in z (a cabin's slope)."""
        result = bmesh.ops.create_cube(self.bm, size=1.0)
        verts = result["verts"]
        for v in verts:
            x, y, z = v.co
            top = y > 0
            v.co = Vector((x * size[0] * (taper if top else 1), y * size[1], z * size[2] * (taper_z if top else 1)))
            v.co += Vector(center)
        if bevel > 0:
            edges = list({e for v in verts for e in v.link_edges})
            # A narrow bevel catches the light as well with one segment as with more.
            segments = 1 if bevel < SMALL_BEVEL else segments
            bmesh.ops.bevel(self.bm, geom=edges, offset=bevel, segments=segments, profile=0.5, affect="EDGES",
                            clamp_overlap=True)
        return self._paint(self._uncoloured(), color)

    def _uncoloured(self):
        return [f for f in self.bm.faces if f[self.face_color] == 0]

    def prism(self, profile, x0, x1, color, bevel=0.0, segments=2, top_inset=0.0):
        """A side profile [(z, y), ...] (counter-clockwise seen from +x) extruded from x0 to x1;
        points above the profile's middle height move `top_inset` inwards on both sides."""
        mid = (min(p[1] for p in profile) + max(p[1] for p in profile)) / 2
        left = [self.bm.verts.new((x0, y, z)) for z, y in profile]
        right = [self.bm.verts.new((x1, y, z)) for z, y in profile]
        for v in left + right:
            if v.co.y > mid + 1e-4:
                v.co.x += top_inset if v.co.x < (x0 + x1) / 2 else -top_inset
        n = len(profile)
        self.bm.faces.new(list(reversed(right)))
        self.bm.faces.new(left)
        for i in range(n):
            j = (i + 1) % n
            self.bm.faces.new((left[j], left[i], right[i], right[j]))
        self.bm.normal_update()
        new = self._uncoloured()
        bmesh.ops.recalc_face_normals(self.bm, faces=new)
        if bevel > 0:
            edges = list({e for f in new for e in f.edges})
            bmesh.ops.bevel(self.bm, geom=edges, offset=bevel, segments=segments, profile=0.5, affect="EDGES",
                            clamp_overlap=True)
        return self._paint(self._uncoloured(), color)

    def quad(self, corners, color):
        """One face through four corners (front side counter-clockwise as seen in Blender)."""
        verts = [self.bm.verts.new(c) for c in corners]
        return self._paint([self.bm.faces.new(verts)], color)

    def lathe(self, profile, segments, color_of, uv_u=1.0, uv_v=None):
        """A surface of revolution about the x axis: profile [(x, r), ...]; `color_of(i)` gives
        the colour of the band between points i and i + 1. u runs round; v is `uv_v(x)`, or the
        point's place along the profile."""
        rings = []
        for x, r in profile:
            ring = []
            for s in range(segments):
                a = 2 * math.pi * s / segments
                ring.append(self.bm.verts.new((x, r * math.cos(a), r * math.sin(a))))
            rings.append(ring)
        faces = []
        for i in range(len(rings) - 1):
            for s in range(segments):
                t = (s + 1) % segments
                quad = (rings[i][s], rings[i][t], rings[i + 1][t], rings[i + 1][s])
                if profile[i][1] < 1e-6 and profile[i + 1][1] < 1e-6:
                    continue
                try:
                    face = self.bm.faces.new(quad)
                except ValueError:
                    continue
                for loop in face.loops:
                    k = quad.index(loop.vert)
                    ring_index = i if k in (0, 1) else i + 1
                    seg = s if k in (0, 3) else s + 1
                    v = uv_v(profile[ring_index][0]) if uv_v else ring_index / (len(rings) - 1)
                    loop[self.uv].uv = (seg / segments * uv_u, v)
                self._paint([face], color_of(i))
                faces.append(face)
        bmesh.ops.remove_doubles(self.bm, verts=[v for r in rings for v in r], dist=1e-6)
        faces = [f for f in faces if f.is_valid]
        bmesh.ops.recalc_face_normals(self.bm, faces=faces)
        self.bm.normal_update()
        return faces

    def disc(self, x, radius, segments, color, facing=1, uv_scale=0.5):
        """A flat disc at x facing +x (facing=1) or -x, with radial UVs."""
        center = self.bm.verts.new((x, 0, 0))
        ring = [self.bm.verts.new((x, radius * math.cos(2 * math.pi * s / segments),
                                   radius * math.sin(2 * math.pi * s / segments))) for s in range(segments)]
        faces = []
        for s in range(segments):
            a, b = ring[s], ring[(s + 1) % segments]
            face = self.bm.faces.new((center, a, b) if facing > 0 else (center, b, a))
            for loop in face.loops:
                p = loop.vert.co
                loop[self.uv].uv = (0.5 + uv_scale * p.y / max(radius, 1e-6), 0.5 + uv_scale * p.z / max(radius, 1e-6))
            faces.append(face)
        return self._paint(faces, color)

    def beam(self, a, b, thickness, color, bevel=0.0):
        """A square bar from point a to point b (a pillar, a rail)."""
        a, b = Vector(a), Vector(b)
        axis = b - a
        faces = self.box((0, 0, 0), (thickness, thickness, axis.length), color, bevel=bevel)
        rotation = Vector((0, 0, 1)).rotation_difference(axis.normalized()).to_matrix().to_4x4()
        self.transform(Matrix.Translation((a + b) / 2) @ rotation, faces)
        return faces

    def blob(self, width, length, y, darkness, soft, steps=10):
        """A soft shadow on the ground: a grid over width x length whose alpha is `darkness`
        inside and fades to 0 over `soft` metres at the edge. Its colour is in its vertices."""
        half_w, half_l = width / 2 + soft, length / 2 + soft
        xs = [-half_w + 2 * half_w * i / steps for i in range(steps + 1)]
        zs = [-half_l + 2 * half_l * i / steps for i in range(steps + 1)]
        grid = [[self.bm.verts.new((x, y, z)) for x in xs] for z in zs]
        for row in grid:
            for v in row:
                dx = max(0.0, abs(v.co.x) - width / 2) / soft
                dz = max(0.0, abs(v.co.z) - length / 2) / soft
                fade = max(0.0, 1.0 - math.hypot(dx, dz))
                v[self.vertex_color] = self._index((0.0, 0.0, 0.0, round(darkness * fade * fade * (3 - 2 * fade), 4)))
        faces = []
        for i in range(steps):
            for j in range(steps):
                # Facing up (+y), as every part is wound before the mirror into Blender's space.
                faces.append(self.bm.faces.new((grid[i][j], grid[i + 1][j], grid[i + 1][j + 1], grid[i][j + 1])))
        return self._paint(faces, (0, 0, 0, 1))

    def transform(self, matrix, faces=None):
        verts = list({v for f in (faces or self.bm.faces) for v in f.verts})
        bmesh.ops.transform(self.bm, matrix=matrix, verts=verts)

    # -- turning into a Blender mesh ----------------------------------------------------------

    def _write(self, mesh, smooth=False):
        """Writes the part into a mesh with its colours as the vertex colours "Col". The colours
        are per vertex (Blender 3.4's exporter reads corner colours by vertex index, so they
        would come out scrambled): faces of different colours stop sharing vertices first."""
        seams = [e for e in self.bm.edges
                 if len({f[self.face_color] for f in e.link_faces}) > 1]
        if seams:
            bmesh.ops.split_edges(self.bm, edges=seams)
        for f in self.bm.faces:
            f.smooth = smooth
        colors = []
        for v in self.bm.verts:
            index = v[self.vertex_color] or (v.link_faces[0][self.face_color] if v.link_faces else 0)
            colors.append(self.palette[index] or (1, 1, 1, 1))
        self.bm.to_mesh(mesh)
        col = mesh.color_attributes.new("Col", "BYTE_COLOR", "POINT")
        for i, c in enumerate(colors):
            col.data[i].color = linear(c)
        mesh.color_attributes.active_color = col


def heavy_tyre(half_width, radius, segments, color):
    """A truck or bus tyre about the x axis: square shoulders rounded 5 cm in, the rim at 60 %
    of the radius; v runs across the tread."""
    hw, rim = half_width, radius * 0.6
    p = Part()
    p.lathe([(-hw, rim), (-hw, radius - 0.06), (-hw + 0.05, radius), (hw - 0.05, radius), (hw, radius - 0.06),
             (hw, rim), (-hw, rim)], segments, lambda i: color, uv_v=lambda x: (x + hw) / (2 * hw))
    return p


def heavy_hub(side, half_width, radius, segments, chrome, steel, dark, dish=(0.4, 0.3), bolt_circle=0.6):
    """A truck or bus hub on the outer face of its tyre: a chrome dish (its inner step and centre
    at `dish` of the rim's radius) with a steel band and eight dark wheel nuts on `bolt_circle`
    of the rim; `side` < 0 mirrors it to the left."""
    rim = radius * 0.6
    x = half_width - 0.04
    p = Part()
    p.lathe([(x - 0.05, rim), (x, rim), (x, rim * dish[0]), (x + 0.05, rim * dish[1]), (x + 0.05, 0.0)], segments,
            lambda i: chrome if i != 1 else steel)
    for k in range(8):
        a = 2 * math.pi * k / 8
        p.box((x + 0.01, rim * bolt_circle * math.cos(a), rim * bolt_circle * math.sin(a)), (0.03, 0.05, 0.05), dark)
    if side < 0:
        p.transform(Matrix.Scale(-1, 4, (1, 0, 0)))
        bmesh.ops.reverse_faces(p.bm, faces=list(p.bm.faces))
    return p


class Model:
    """The parts of one model file, by node name, and their materials."""

    def __init__(self):
        bpy.ops.wm.read_factory_settings(use_empty=True)
        self.scene = bpy.context.scene
        self.materials = {}
        self.objects = {}
        # Node names to write instead of the ones a builder uses (one builder, several models).
        self.names = {}

    def material(self, name, alpha=1.0, blend=False):
        if name not in self.materials:
            m = bpy.data.materials.new(name)
            m.use_nodes = True
            bsdf = m.node_tree.nodes.get("Principled BSDF")
            bsdf.inputs["Base Color"].default_value = (1, 1, 1, 1)
            bsdf.inputs["Roughness"].default_value = 0.6
            if alpha < 1 or blend:
                bsdf.inputs["Alpha"].default_value = alpha
                m.blend_method = "BLEND"
            self.materials[name] = m
        return self.materials[name]

    def add(self, name, part, material, smooth=False, parent=None, origin=(0, 0, 0), share=None, bake=True):
        """Adds a node `name` whose mesh is `part`: in the model's coordinates, the node placed at
        `origin`; or, under a `parent` node, in the parent's own space at its origin. `share`
        names a node whose mesh this one reuses instead of a part of its own."""
        name, parent, share = (self.names.get(n, n) for n in (name, parent, share))
        if share:
            mesh = self.objects[share].data
        else:
            mesh = bpy.data.meshes.new(name)
            if not parent:
                part.transform(Matrix.Translation(-Vector(origin)))
            part.transform(TO_BLENDER)
            bmesh.ops.reverse_faces(part.bm, faces=list(part.bm.faces))  # the mirror turned them round
            part._write(mesh, smooth)
            if smooth:
                mesh.use_auto_smooth = True
                mesh.auto_smooth_angle = math.radians(40)
            mesh.materials.append(self.material(material))
        obj = bpy.data.objects.new(name, mesh)
        self.scene.collection.objects.link(obj)
        obj["bake"] = bake and not share
        if parent:
            obj.parent = self.objects[parent]
            obj.matrix_parent_inverse = Matrix.Identity(4)
            obj.location = (0, 0, 0)
        else:
            obj.location = TO_BLENDER.to_3x3() @ Vector(origin)
        self.objects[name] = obj
        return obj

    def empty(self, name, position=(0, 0, 0), parent=None):
        """A node without a mesh: a place the game addresses (a wheel's centre, a sticker spot)."""
        name, parent = (self.names.get(n, n) for n in (name, parent))
        obj = bpy.data.objects.new(name, None)
        self.scene.collection.objects.link(obj)
        if parent:
            obj.parent = self.objects[parent]
            parent_pos = self.objects[parent]["game_position"]
            local = Vector(position) - Vector(parent_pos)
            obj.location = (TO_BLENDER.to_3x3() @ local)
        else:
            obj.location = TO_BLENDER.to_3x3() @ Vector(position)
        obj["game_position"] = list(position)
        self.objects[name] = obj
        return obj

    def bake_occlusion(self):
        """Bakes ambient occlusion into each baked part's vertex colours (colour * occlusion)."""
        targets = [o for o in self.objects.values() if o.type == "MESH" and o.get("bake")]
        if not targets:
            return
        scene = self.scene
        scene.render.engine = "CYCLES"
        scene.cycles.device = "CPU"
        scene.cycles.samples = AO_SAMPLES
        scene.cycles.use_denoising = False   # with denoising on, bakes come back black
        scene.cycles.seed = 0
        scene.render.threads_mode = "FIXED"
        scene.render.threads = 3
        if scene.world is None:
            scene.world = bpy.data.worlds.new("World")
        scene.world.light_settings.distance = AO_DISTANCE
        # A floor under the model, so what stands on the ground darkens towards it.
        floor = bpy.data.meshes.new("Floor")
        floor.from_pydata([(-20, -20, 0), (20, -20, 0), (20, 20, 0), (-20, 20, 0)], [], [(0, 1, 2, 3)])
        floor_obj = bpy.data.objects.new("Floor", floor)
        scene.collection.objects.link(floor_obj)
        for obj in targets:
            mesh = obj.data
            ao = mesh.color_attributes.new("AO", "FLOAT_COLOR", "POINT")
            mesh.color_attributes.active_color = ao
        bpy.ops.object.select_all(action="DESELECT")
        for obj in targets:
            obj.select_set(True)
        bpy.context.view_layer.objects.active = targets[0]
        bpy.ops.object.bake(type="AO", target="VERTEX_COLORS")
        bpy.data.objects.remove(floor_obj)
        bpy.data.meshes.remove(floor)
        for obj in targets:
            mesh = obj.data
            ao = mesh.color_attributes["AO"]
            col = mesh.color_attributes["Col"]
            for i, value in enumerate(ao.data):
                k = AO_FLOOR + (1 - AO_FLOOR) * value.color[0]
                c = col.data[i].color
                col.data[i].color = (c[0] * k, c[1] * k, c[2] * k, c[3])
            mesh.color_attributes.remove(ao)
            mesh.color_attributes.active_color = mesh.color_attributes["Col"]
            mesh.color_attributes.render_color_index = 0

    def export(self, path=None):
        self.bake_occlusion()
        for obj in self.objects.values():
            for key in ("bake", "game_position"):
                if key in obj:
                    del obj[key]
        bpy.ops.export_scene.gltf(
            filepath=path or out_path(), export_format="GLB", use_selection=False, export_apply=True,
            export_colors=True, export_normals=True, export_texcoords=True, export_materials="EXPORT",
            export_yup=True, export_extras=False, export_cameras=False, export_lights=False,
            export_animations=False, export_skins=False, export_morph=False, export_tangents=False,
            export_attributes=False)
