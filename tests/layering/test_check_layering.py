#!/usr/bin/env python3
"""The layering check finds each kind of forbidden include in a small source tree."""

import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_layering  # noqa: E402

# (case, file, include line, words the fault names; None: the include is allowed)
CASES = [
    ("engine reaches an add-on", "engine/core/Log.cpp", '#include "addons/tween/Tween.h"', "engine/ includes"),
    ("engine reaches the game", "engine/ui/Text.h", '#include "game/core/Keys.h"', "engine/ includes"),
    ("engine reaches the SDK stand-ins", "engine/core/Log.cpp", '#include "sdk/ads/Ads.h"', "engine/ includes"),
    ("an add-on reaches the game", "addons/tween/Tween.cpp", '#include "game/core/Keys.h"', "addons/ or sdk/"),
    ("the SDK reaches the game", "sdk/ads/Ads.cpp", '#include "game/level/Timer.h"', "addons/ or sdk/"),
    ("the game names SDL", "game/level/Timer.cpp", "#include <SDL.h>", "game/ includes SDL"),
    ("the game names SDL_mixer", "game/level/Timer.cpp", "#include <SDL_mixer.h>", "game/ includes SDL"),
    ("the game names GL", "game/core/Keys.h", "#include <epoxy/gl.h>", "game/ includes SDL"),
    ("the game names Bullet", "game/level/Timer.cpp", "#include <btBulletDynamicsCommon.h>", "game/ includes SDL"),
    ("the game names SQLite", "game/core/Keys.cpp", "#include <sqlite3.h>", "game/ includes SDL"),
    ("an add-on header names Bullet", "addons/vehicle/Car.h", "#include <btBulletDynamicsCommon.h>", "header outside"),
    ("a physics source names Bullet", "engine/physics/World.cpp", "#include <btBulletDynamicsCommon.h>", None),
    ("a physics header names Bullet", "engine/physics/Internal.h", "#include <btBulletDynamicsCommon.h>", None),
    ("the game names tinygltf", "game/garage/Garage.cpp", "#include <tiny_gltf.h>", "tinygltf"),
    ("a render header names tinygltf", "engine/render/Model.h", "#include <tiny_gltf.h>", "tinygltf"),
    ("an add-on names tinygltf", "addons/vehicle/Car.cpp", "#include <tiny_gltf.h>", "tinygltf"),
    ("the model reader names tinygltf", "engine/render/Model.cpp", "#include <tiny_gltf.h>", None),
    ("the game uses the engine", "game/level/Timer.cpp", '#include "engine/core/Log.h"', None),
    ("an add-on uses the engine", "addons/tween/Tween.cpp", '#include "engine/core/Log.h"', None),
]


def tree(files):
    root = Path(tempfile.mkdtemp(prefix="zelvora-layering-"))
    (root / "engine").mkdir()
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text + "\n")
    return root


class CheckLayeringTest(unittest.TestCase):
    def test_each_forbidden_include_is_one_fault_naming_the_file_and_line(self):
        for case, name, line, words in CASES:
            with self.subTest(case):
                faults = check_layering.check(tree({name: "// first line\n" + line}))
                if words is None:
                    self.assertEqual(faults, [])
                else:
                    self.assertEqual(len(faults), 1, faults)
                    self.assertTrue(faults[0].startswith(name + ":2: "), faults[0])
                    self.assertIn(words, faults[0])

    def test_game_folders_that_include_each_other_are_a_circle(self):
        root = tree({
            "game/services/Ads.cpp": '#include "game/rewards/Turn.h"',
            "game/rewards/Turn.cpp": '#include "game/menus/Menu.h"',
            "game/menus/Menu.cpp": '#include "game/services/Ads.h"',
            "game/level/Play.cpp": '#include "game/rewards/Turn.h"',
        })
        faults = check_layering.check(root)
        self.assertEqual(len(faults), 1, faults)
        self.assertIn("rewards -> menus -> services -> rewards", faults[0])
        self.assertNotIn("level", faults[0])

    def test_one_way_game_folders_are_no_circle(self):
        root = tree({
            "game/rewards/Turn.cpp": '#include "game/services/Ads.h"',
            "game/level/Play.cpp": '#include "game/rewards/Turn.h"',
            "game/GameTypes.cpp": '#include "game/level/Play.h"',
        })
        self.assertEqual(check_layering.check(root), [])


if __name__ == "__main__":
    unittest.main()
