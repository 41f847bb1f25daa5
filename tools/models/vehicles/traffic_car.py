"""The town's traffic car: a saloon on the traffic body's measures (its collider is 1.8 x 1.3 x
4.2 m), painted per car by the scene through its Body and Top."""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
import carkit  # noqa: E402

MEASURES = dict(name="TrafficCar", w=1.8, l=4.2, h=0.6, clear=0.36, ch=0.5, cl=2.2, cz=-0.3, d=0.66, t=0.28,
            style="saloon")
NAMES = {"Shell": "Body", "Cabin": "Top", "WheelFL": "Wheel0", "WheelFR": "Wheel1", "WheelRL": "Wheel2",
         "WheelRR": "Wheel3"}

carkit.build("TrafficCar", measures=MEASURES, names=NAMES, stickers=False)
