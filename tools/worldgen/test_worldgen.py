#!/usr/bin/env python3
"""Checks of the world generator: the road graph joins every start to its bay, the terrain
never covers a road, walls close the world's edge, faults in a brief are found, and the files in assets/ are up to date.

    python3 tools/worldgen/test_worldgen.py
"""

import copy
import json
import math
import pathlib
import re
import struct
import sys
import unittest

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import dressing  # noqa: E402
import looks  # noqa: E402
import worldgen  # noqa: E402


def glb_node_names(path):
    """The node names of a binary glTF file, read from its JSON chunk."""
    data = path.read_bytes()
    length, kind = struct.unpack_from("<II", data, 12)
    if data[:4] != b"glTF" or kind != 0x4E4F534A:
        raise ValueError(f"{path} is not a binary glTF file")
    return {node.get("name") for node in json.loads(data[20:20 + length]).get("nodes", [])}


def strip_surface(points, width):
    """The heights of a road collider's triangles at (x, z) (more than one where its strip folds on
    the inside of a bend; none off it): its vertices as the engine lays them, half the width
    either side of each point across the road's direction."""
    rows = []
    for i, p in enumerate(points):
        a, b = points[max(i - 1, 0)], points[min(i + 1, len(points) - 1)]
        dx, dz = b[0] - a[0], b[2] - a[2]
        n = math.hypot(dx, dz) or 1.0
        sx, sz = dz / n * width / 2, -dx / n * width / 2
        rows.append(((p[0] - sx, p[1], p[2] - sz), (p[0] + sx, p[1], p[2] + sz)))
    triangles = []
    for (l0, r0), (l1, r1) in zip(rows, rows[1:]):
        triangles += [(l0, l1, r0), (r0, l1, r1)]

    def heights(x, z):
        found = []
        for a, b, c in triangles:
            det = (b[2] - c[2]) * (a[0] - c[0]) + (c[0] - b[0]) * (a[2] - c[2])
            if abs(det) < 1e-12:
                continue
            u = ((b[2] - c[2]) * (x - c[0]) + (c[0] - b[0]) * (z - c[2])) / det
            v = ((c[2] - a[2]) * (x - c[0]) + (a[0] - c[0]) * (z - c[2])) / det
            if min(u, v, 1 - u - v) >= -1e-2:  # the edges count as on it
                found.append(u * a[1] + v * b[1] + (1 - u - v) * c[1])
        return found
    return heights


class WorldBriefTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.world = worldgen.load_world()

    def test_every_start_reaches_its_bay_on_drivable_grades(self):
        self.assertEqual(worldgen.check_world(self.world), [])

    def test_broken_briefs_are_refused(self):
        def without_road(name):
            def change(world):
                world["roads"] = [r for r in world["roads"] if r["name"] != name]
            return change

        def steep(world):
            road = next(r for r in world["roads"] if r["name"] == "YardRoad")
            road["points"][-1][1] = 30.0

        def start_in_the_air(world):
            world["levels"]["9"]["start"][1] += 6.0

        def bay_in_a_field(world):
            world["levels"]["10"]["bay"] = [1300.0, 6.37, 200.0]

        cases = [
            ("a missing yard road cuts the car park off", without_road("YardRoad"),
             ["level 6: the bay cannot be reached from the start", "level 7: the bay cannot be reached from the start"]),
            ("a missing coast road cuts the storm route", without_road("CoastRoad"),
             ["level 5: the bay cannot be reached from the start"]),
            ("a road too steep for the truck", steep, ["road YardRoad climbs"]),
            ("a start high above the ground", start_in_the_air, ["level 9: nothing to stand on at the start"]),
            ("a bay away from every road", bay_in_a_field, ["level 10: the bay has no ground"]),
        ]
        for title, change, expected in cases:
            with self.subTest(title):
                world = copy.deepcopy(self.world)
                change(world)
                faults = worldgen.check_world(world)
                for fault in expected:
                    self.assertTrue(any(f.startswith(fault) for f in faults), f"{fault!r} not in {faults}")

    def test_terrain_stays_below_every_road_and_area(self):
        ground = worldgen.Ground(self.world)
        for road in self.world["roads"]:
            path = worldgen.road_path(road)
            for a, b in zip(path, path[1:]):
                for t in (0.0, 0.5):
                    x, y, z = (a[i] + (b[i] - a[i]) * t for i in range(3))
                    self.assertLessEqual(ground.height(x, z), y - 0.1, f"{road['name']} at ({x:.1f}, {z:.1f})")
        for brief in self.world["areas"]:
            area = worldgen.Area(brief)
            self.assertLessEqual(ground.height(*area.center), brief["height"] - 0.1, brief["name"])

    def test_walls_close_the_terrain_edge_all_round(self):
        ground = worldgen.Ground(self.world)
        heights, frame = worldgen.terrain_grid(self.world, ground)
        x0, z0, x1, z1 = worldgen.terrain_extent(heights, frame)
        walls = worldgen.boundary_walls(heights, frame)["children"]
        boxes = []
        for wall in walls:
            (cx, cy, cz), (sx, sy, sz) = wall["position"], wall["components"][0]["fields"]["size"]
            boxes.append((cx - sx / 2, cy - sy / 2, cz - sz / 2, cx + sx / 2, cy + sy / 2, cz + sz / 2))
        lowest, highest = min(min(row) for row in heights), max(max(row) for row in heights)
        # Just beyond the ground on each side and past each corner, as a vehicle leaving it would be.
        step, out = 1.0, 0.5
        edge = [(x0 + i * step, z1 + out) for i in range(int((x1 - x0) / step) + 1)]
        edge += [(x0 + i * step, z0 - out) for i in range(int((x1 - x0) / step) + 1)]
        edge += [(x1 + out, z0 + i * step) for i in range(int((z1 - z0) / step) + 1)]
        edge += [(x0 - out, z0 + i * step) for i in range(int((z1 - z0) / step) + 1)]
        edge += [(x0 - out, z0 - out), (x1 + out, z0 - out), (x0 - out, z1 + out), (x1 + out, z1 + out)]
        for x, z in edge:
            holding = [b for b in boxes if b[0] <= x <= b[3] and b[2] <= z <= b[5]]
            self.assertTrue(holding, f"no wall at ({x:.1f}, {z:.1f})")
            self.assertTrue(all(b[1] < lowest and b[4] > highest + 10 for b in holding), f"low wall at ({x:.1f}, {z:.1f})")
        for wall in walls:
            self.assertEqual([c["type"] for c in wall["components"]], ["BoxCollider"], "walls are unseen and solid")

    def test_corners_are_rounded_without_moving_the_ends(self):
        for road in self.world["roads"]:
            path = worldgen.road_path(road)
            self.assertEqual(path[0], road["points"][0])
            self.assertEqual(path[-1][::2], road["points"][-1][::2])
            self.assertLessEqual(worldgen.steepest_grade(path), worldgen.MAX_GRADE)

    def test_lamp_posts_stand_beside_the_roads_not_on_them(self):
        ground = worldgen.Ground(self.world)
        kerbs, lamps = worldgen.street_furniture(self.world, ground)
        segments = [worldgen.Segment(a, b, road["width"]) for road in self.world["roads"]
                    for a, b in zip(worldgen.road_path(road), worldgen.road_path(road)[1:])]
        self.assertGreater(len(lamps["children"]), 20)
        self.assertGreater(len(kerbs["children"]), 100)
        for lamp in lamps["children"]:
            x, y, z = lamp["position"]
            with self.subTest(lamp["name"]):
                # The post's collider is 0.15 m from its centre: it keeps clear of every carriageway
                # and of every spot a level puts a vehicle.
                self.assertTrue(all(s.measure(x, z)[0] > 0.5 for s in segments))
                self.assertFalse(worldgen.in_water(self.world, x, z))
                self.assertAlmostEqual(y, ground.height(x, z), places=2)
                for spot in worldgen.keep_clear_spots(self.world):
                    self.assertGreater(math.hypot(x - spot[0], z - spot[2]), worldgen.LAMP_CLEARANCE - 0.01)

    def test_colliders_keep_their_meshes_while_the_looks_are_drawn(self):
        scene = json.loads((worldgen.ASSETS / "scenes/GamePlay.json").read_text())
        top = {o["name"]: o for o in scene["objects"]}
        ground = [top["Terrain"]] + top["Roads"]["children"]
        for node in ground:
            with self.subTest(node["name"]):
                fields = {c["type"]: c.get("fields", {}) for c in node["components"]}
                self.assertEqual(fields["MeshCollider"]["mesh"], f"{worldgen.MESHES}/{node['name']}.json")
                self.assertIn(fields["MeshFilter"]["mesh"], [f"{worldgen.MESHES}/{node['name']}Look.{kind}" for kind in ("json", "glb")])

    def test_drawn_terrain_lies_on_the_collider_grid(self):
        ground = worldgen.Ground(self.world)
        heights, frame = worldgen.terrain_grid(self.world, ground)
        look = looks.terrain_look(self.world, ground, heights, frame)
        cols = len(heights[0])
        (x0, z0, cell), centre = frame, worldgen.terrain_mesh(heights, frame)[1]
        self.assertEqual(len(look["positions"]), 3 * len(heights) * cols)
        self.assertEqual(len(look["colors"]), 4 * len(heights) * cols)
        for r in range(0, len(heights), 7):
            for c in range(0, cols, 11):
                x, y, z = look["positions"][3 * (r * cols + c):3 * (r * cols + c) + 3]
                self.assertAlmostEqual(x + centre[0], x0 + c * cell, places=2)
                self.assertAlmostEqual(z + centre[2], z0 + r * cell, places=2)
                self.assertEqual(y, heights[r][c])

    def test_drawn_roads_sit_on_their_colliders_and_reach_into_the_ground(self):
        ground = worldgen.Ground(self.world)
        heights, frame = worldgen.terrain_grid(self.world, ground)
        for road, look in worldgen.road_looks(self.world, ground, heights, frame):
            strip = worldgen.road_mesh(road)["strip"]["points"]
            surface = strip_surface(strip, road["width"])
            p = look["positions"]
            with self.subTest(road["name"]):
                for i in range(0, len(p), 3):
                    x, y, z = p[i:i + 3]
                    under = surface(x, z)
                    if under:            # on the carriageway: on the collider's surface, or paint just over it
                        self.assertTrue(any(abs(y - h) < 0.005 or abs(y - h - looks.PAINT_LIFT) < 0.005 for h in under),
                                        (x, y, z, under))
                    else:                # a verge: down into the terrain, where the terrain's edge hides its end
                        below = worldgen.grid_height(heights, frame, x, z)
                        self.assertLessEqual(y, below + 0.002, (x, y, z))

    def test_every_model_part_named_exists(self):
        """Every "file.glb#Node" the generated prefabs and scene draw names a node of that file."""
        texts = [(worldgen.ASSETS / rel).read_text() for rel in worldgen.outputs(self.world) if rel.endswith(".json")
                 and "meshes/" not in rel]
        named = set()
        for text in texts:
            named.update(re.findall(r'"(models/world/[A-Za-z]+\.glb(?:#[A-Za-z]+)?)"', text))
        self.assertTrue(named)
        for reference in sorted(named):
            file, _, node = reference.partition("#")
            with self.subTest(reference):
                nodes = glb_node_names(worldgen.ASSETS / file)
                if node:
                    self.assertIn(node, nodes)

    def test_tree_kinds_share_one_collider(self):
        colliders = [worldgen.tree_prefab(name)["object"]["components"] for name in worldgen.TREE_KINDS]
        self.assertTrue(all(c == colliders[0] for c in colliders))

    def test_dressing_keeps_clear_of_the_routes_and_the_level_spots(self):
        ground = worldgen.Ground(self.world)
        heights, frame = worldgen.terrain_grid(self.world, ground)
        objects = dressing.dressing(worldgen, self.world, heights, frame, [])
        routes = worldgen.routes(self.world)["levels"]
        legs = [r["points"] for r in routes.values()] + [r["reverse"] for r in routes.values() if "reverse" in r]
        segments = [worldgen.Segment(a, b, 0.0) for leg in legs for a, b in zip(leg, leg[1:])]
        starts = [entry["start"] for entry in self.world["levels"].values() if "route" in entry]

        def leaves(node):
            # A group the clearances emptied has no children and no place of its own.
            children = node.get("children", [])
            if not children:
                return [node] if "position" in node else []
            return [leaf for child in children for leaf in leaves(child)]

        placed = [leaf for group in objects for leaf in leaves(group)]
        self.assertTrue(placed)
        for prop in placed:
            x, _, z = prop["position"]
            with self.subTest(prop["name"]):
                self.assertTrue(all(s.measure(x, z)[0] > 2.0 for s in segments))
                self.assertTrue(all(math.hypot(x - s[0], z - s[2]) > dressing.TURNING_CLEAR for s in starts))

    def test_written_files_match_the_brief(self):
        for relative, data in worldgen.outputs(self.world).items():
            with self.subTest(relative):
                self.assertEqual((worldgen.ASSETS / relative).read_bytes(), data, "run tools/worldgen/worldgen.py")


if __name__ == "__main__":
    unittest.main()
