"""The trees (part of content/models/yard/yard.glb), in world coordinates: the seven trees
of the scene's "Trees" group drawn over their colliders (a trunk 0.6 m thick and 3 m tall, a crown of
3.5 m centred 4.5 m up), and the trees beyond the fences and the wall from yardlayout."""
import yardkit as yk
import yardlayout as L

# The scene's trees (x, z): Yard/Trees/Tree 1 … 7.
SCENE_TREES = [(-52, -30), (-54, -14), (-51, 2), (-53, 18), (-50, 34), (54, 30), (56, 46)]


def build(b):
    for i, (x, z) in enumerate(SCENE_TREES):
        yk.tree(b, x, z, height=6.67, crown=2.73, seed=100 + i)
    for x, z, height, crown, seed in L.TREES_OUTSIDE:
        yk.tree(b, x, z, height=height, crown=crown, seed=seed)

