"""The ClawArmMachine (content/prefabs/machines/ClawArmMachine.json): crawler base, slewing cab, 8 m telescopic
boom and its claw. Writes content/models/claw_arm/*.glb; see lib/arm_machine.py for the parts."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import arm_machine, core  # noqa: E402

core.reset()
arm_machine.build("claw_arm", body="paint_red", counter="steel_dark", boom_length=8, tool="claw")
