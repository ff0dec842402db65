"""The bridge's railing (content/models/yard/bridge_railing.glb): a 16 m painted railing drawn in metres
along x with its foot at y 0, put on the bridge's two parapet slabs (each scaled 16 x 0.8 x 0.6) by a
child object that undoes the slab's scale, so it shows and hides with its slab as the levels build the
bridge."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import core  # noqa: E402
import yardkit as yk  # noqa: E402


def main():
    core.reset()
    b = yk.Builder("Bridge Railing")
    yk.railing(b, [(-7.9, 0.0), (7.9, 0.0)], paint="paint_white", height=1.0, post_every=2.0, y=0.0)
    yk.paint_box(b, "paint_white", (0, 0.02, 0), (16.0, 0.04, 0.5), "paint")
    obj = b.finish(ground_ao=0)
    yk.report(obj)
    core.export("yard/bridge_railing.glb", [obj])


main()
