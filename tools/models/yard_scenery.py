"""The yard's static scenery in one model (content/models/yard/yard.glb), in world coordinates: ground
markings and grass, the slipway and its rails, the plate store, the fabrication shed, the office and the
rail hall's gate, containers, pipes, lamps, fences and the north wall, the basin's quays and the trees.
Each piece is drawn by its own module in yard/ (where its layout and its fit to the game's colliders are
described). The model is some sixty area nodes ("Yard Ground" for the long flat strips, "Yard Area N"
for the rest, each holding some 450 triangles of one part of the yard with one primitive per material in
it): the engine culls and orders each area on its own against every view and the shadow map, where one
mesh spanning the whole yard was drawn whole three times a frame. The faces under the floor (the
undersides of what stands on it) are left out.

The gameplay scene shows it on the "Yard Scenery" root and switches off the plain boxes it replaces (their
colliders stay); yard/colliders.py prints the colliders of the new solid pieces from yardlayout.py."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "lib"))
sys.path.insert(0, os.path.join(HERE, "yard"))
import core  # noqa: E402
import yardkit as yk  # noqa: E402

import basin  # noqa: E402
import buildings  # noqa: E402
import dressing  # noqa: E402
import ground  # noqa: E402
import plate_store  # noqa: E402
import shed  # noqa: E402
import slipway  # noqa: E402
import trees  # noqa: E402

# (module, origin in the world, ground occlusion): pieces drawn in their game object's frame get its
# position as origin.
PIECES = [
    (ground, (0, 0, 0), False),
    (slipway, (0, 0, 0), True),
    (plate_store, (18, 0, -20), True),
    (shed, (46, 0, -10), True),
    (buildings, (0, 0, 0), True),
    (dressing, (0, 0, 0), True),
    (basin, (0, 0, 0), False),
    (trees, (0, 0, 0), True),
]


def main():
    core.reset()
    b = yk.Builder("Yard")
    for module, origin, ao in PIECES:
        b.origin, b.ground_ao, b.bottoms = origin, ao, True
        module.build(b)
    objects = b.finish_areas(ground_ao=1.2, ao_min=0.55, area_triangles=450)
    for obj in objects:
        yk.report(obj)
    core.export("yard/yard.glb", objects)


main()
