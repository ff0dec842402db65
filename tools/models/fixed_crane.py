"""The FixedCrane (content/prefabs/machines/FixedCrane.json): crawler base, slewing cab, 12 m telescopic
boom and its hook. Writes content/models/fixed_crane/*.glb; see lib/arm_machine.py for the parts."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import arm_machine, core  # noqa: E402

core.reset()
arm_machine.build("fixed_crane", body="paint_orange", counter="steel_dark", boom_length=12, tool="hook")
