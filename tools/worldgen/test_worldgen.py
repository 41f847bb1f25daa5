#!/usr/bin/env python3
"""Checks of the world generator: the road graph joins every start to its bay, the terrain
never covers a road, walls close the world's edge, faults in a brief are found, and the files in assets/ are up to date.

    python3 tools/worldgen/test_worldgen.py
"""

import copy
import math
import pathlib
import sys
import unittest

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import worldgen  # noqa: E402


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

    def test_written_files_match_the_brief(self):
        for relative, data in worldgen.outputs(self.world).items():
            with self.subTest(relative):
                self.assertEqual((worldgen.ASSETS / relative).read_bytes(), data, "run tools/worldgen/worldgen.py")


if __name__ == "__main__":
    unittest.main()
