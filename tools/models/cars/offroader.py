"""The Offroader of the garage (see tools/models/carkit.py for its parts)."""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
import carkit  # noqa: E402

carkit.build("Offroader")
