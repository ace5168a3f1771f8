#!/usr/bin/env python3
"""Writes the Arena of assets/scenes/2.json, the survival scene: a desert settlement the truck
drives round on its loop road, houses along the yard's walls, a village square in the middle
of the loop, and palms, power poles, fences and barrels beside the road, so the ride reads as a
ride. It also dresses the Car as the lorry model with its rolling wheels, keeping its route,
deck and colliders. The rest of the scene (route, spawn points, player, HUD, manager) is left
as it is.

    python3 tools/make_survival_arena.py

from the repository root. The loop's waypoints are read from the scene, so the road follows the
route the truck drives. The props are the mission scene's (tools/make_mission_scene.py).
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_mission_scene as m  # noqa: E402

SCENE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "scenes", "2.json")

PLASTER = [0.78, 0.68, 0.52]
PLASTER_PINK = [0.76, 0.6, 0.5]
PLASTER_WHITE = [0.85, 0.82, 0.74]
MUD = [0.62, 0.5, 0.36]
AWNING = [0.7, 0.3, 0.2]
# The yard's walls: sandy rendered blocks, their pattern running on from one wall to the next.
WALL = m.material([0.7, 0.62, 0.5], "Concrete", [0.64, 0.57, 0.46], [0.52, 0.46, 0.37], 4, True)
AWNING_BLUE = [0.25, 0.4, 0.55]
ROAD_WIDTH = 7.0


def road(points):
    """Tarmac along the closed loop through `points`, with a dashed centre line, joined at each
    corner by a round patch."""
    parts = []
    for i, a in enumerate(points):
        b = points[(i + 1) % len(points)]
        dx, dz = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dz)
        yaw = math.degrees(math.atan2(dx, dz))
        centre = [(a[0] + b[0]) / 2, 0.01, (a[1] + b[1]) / 2]
        parts.append(m.deco("Road%d" % (i + 1), centre, [ROAD_WIDTH, 0.02, length], m.ROAD, yaw=yaw))
        parts.append(m.deco("Corner%d" % (i + 1), [a[0], 0.011, a[1]],
                            [ROAD_WIDTH, 0.01, ROAD_WIDTH], m.ROAD, shape="Cylinder"))
        dashes = int(length // 6)
        for k in range(dashes):
            t = (k + 0.5) / dashes
            parts.append(m.deco("Dash%d_%d" % (i + 1, k + 1),
                                [a[0] + dx * t, 0.025, a[1] + dz * t], [0.2, 0.01, 2.0],
                                m.WHITE, yaw=yaw))
    return parts


def model(name, at, model_name, colour, yaw=0, shadow=True):
    """A prop seen only, in metres: palms, poles, fences and barrels beside the road."""
    return m.obj(name, pos=at, rot=[0, yaw, 0] if yaw else None,
                 components=[m.mesh("Box", colour, shadow, mesh=model_name)])


def beside_road(points):
    """Palms and power poles along both sides of each straight, a fence along the outside."""
    parts = []
    cx = sum(p[0] for p in points) / len(points)
    cz = sum(p[1] for p in points) / len(points)
    for i, a in enumerate(points):
        b = points[(i + 1) % len(points)]
        dx, dz = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dz)
        ux, uz = dx / length, dz / length
        # The side away from the loop's middle is outside.
        nx, nz = uz, -ux
        mx, mz = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        if (mx + nx - cx) ** 2 + (mz + nz - cz) ** 2 < (mx - cx) ** 2 + (mz - cz) ** 2:
            nx, nz = -nx, -nz
        yaw = math.degrees(math.atan2(dx, dz))
        steps = int(length // 12)
        for k in range(steps):
            t = (k + 0.5) / steps
            x, z = a[0] + dx * t, a[1] + dz * t
            if k % 2 == 0:
                parts.append(model("Palm%d_%d" % (i + 1, k + 1), [x - nx * 6, 0, z - nz * 6],
                                   "prop.palm", [1, 1, 1], yaw=40 * k + 15 * i))
            else:
                parts.append(model("Pole%d_%d" % (i + 1, k + 1), [x + nx * 5, 0, z + nz * 5],
                                   "prop.pole", [1, 1, 1], yaw=yaw + 90))
        # The fence outside the road, in panels with a gap at each end for the soldiers.
        panels = int((length - 8) // 3)
        for k in range(panels):
            t = (4 + 1.5 + 3 * k) / length
            parts.append(model("Fence%d_%d" % (i + 1, k + 1),
                               [a[0] + dx * t + nx * 7.5, 0, a[1] + dz * t + nz * 7.5],
                               "prop.fence", [1, 1, 1], yaw=yaw + 90, shadow=False))
    return parts


def market():
    """The village square in the loop's middle: stalls under awnings, barrels and crates round
    the big stack of crates that was always there."""
    parts = []
    for i, (x, z, colour) in enumerate([(-7, -6, AWNING), (7, 6, AWNING_BLUE), (-8, 8, AWNING_BLUE),
                                        (9, -8, AWNING)]):
        parts.append(m.obj("Stall%d" % (i + 1), pos=[x, 0, z], children=[
            m.deco("Table", [0, 0.45, 0], [2.4, 0.9, 1.0], m.WOOD, mesh="prop.crate"),
            m.deco("Awning", [0, 2.3, 0.2], [3.0, 0.08, 2.2], colour, rot=[-8, 0, 0]),
            m.deco("PostL", [-1.4, 1.15, 1.2], [0.08, 2.3, 0.08], m.WOOD),
            m.deco("PostR", [1.4, 1.15, 1.2], [0.08, 2.3, 0.08], m.WOOD),
        ]))
    for i, (x, z) in enumerate([(-4, 5), (-3.3, 5.6), (4.5, -5), (16, 4), (16.6, 4.6), (-16, -4)]):
        parts.append(model("Barrel%d" % (i + 1), [x, 0, z], "prop.barrel",
                           [0.3, 0.42, 0.5] if i % 2 else [0.55, 0.25, 0.15]))
    for i, (x, z) in enumerate([(-22, 6), (-22, -6), (22, 6), (22, -6)]):
        parts.append(model("Palm%d" % (i + 1), [x, 0, z], "prop.palm", [1, 1, 1], yaw=70 * i))
    return parts


def houses():
    """A row of flat-roofed houses along each of the yard's walls, behind the spawn points, and
    a few low mud walls between them."""
    parts = []
    colours = [PLASTER, PLASTER_PINK, PLASTER_WHITE, MUD]
    north = [(-48, 8), (-36, 9), (-22, 7), (-8, 8), (8, 9), (22, 8), (36, 7), (48, 9)]
    for i, (x, w) in enumerate(north):
        h = 4 + (i % 3)
        parts.append(m.building("HouseN%d" % (i + 1), x, 45, w, h, 6, colours[i % 4], "S"))
        parts.append(m.building("HouseS%d" % (i + 1), -x, -45, w, h - 1 + (i % 2), 6,
                                colours[(i + 2) % 4], "N"))
    for i, z in enumerate([-28, -14, 14, 28]):
        parts.append(m.building("HouseE%d" % (i + 1), 54, z, 6, 4 + i % 2, 9, colours[(i + 1) % 4], "W"))
        parts.append(m.building("HouseW%d" % (i + 1), -54, z, 6, 5 - i % 2, 9, colours[(i + 3) % 4], "E"))
    return parts


def arena(points):
    ground = m.obj("Ground", pos=[0, -0.5, 0], scale=[120, 1, 100],
                   components=[m.mesh("Box", m.SAND), m.comp("BoxCollider", size=[1, 1, 1])])
    walls = [
        m.obj(name, pos=pos, scale=scale,
              components=[m.mesh("Box", WALL), m.comp("BoxCollider", size=[1, 1, 1])])
        for name, pos, scale in [("WallNorth", [0, 5, 50], [120, 10, 1]),
                                 ("WallSouth", [0, 5, -50], [120, 10, 1]),
                                 ("WallEast", [60, 5, 0], [1, 10, 100]),
                                 ("WallWest", [-60, 5, 0], [1, 10, 100])]]
    # The crates and barriers that were always here, where they were, now with their shape.
    crates = [m.shown_as(m.solid(name, centre, size, m.WOOD, layer=m.COVER_LAYER), "prop.crate")
              for name, centre, size in [("CrateA", [0, 1, 0], [6, 2, 6]),
                                         ("CrateB", [-12, 0.75, 2], [3, 1.5, 3]),
                                         ("CrateC", [14, 0.75, -3], [3, 1.5, 3]),
                                         ("CrateD", [-25, 0.75, -33], [3, 1.5, 3]),
                                         ("CrateE", [28, 0.75, 33], [3, 1.5, 3])]]
    barriers = [m.segments(m.solid(name, centre, [8, 1.2, 1], m.CONCRETE, layer=m.COVER_LAYER,
                                   yaw=90), "prop.barrier", 8)
                for name, centre in [("BarrierW", [-50, 0.6, 12]), ("BarrierE", [50, 0.6, -12])]]
    children = [ground] + walls + crates + barriers + road(points) + beside_road(points) + market() + houses()
    return {"name": "Arena", "children": children}


def truck(car):
    """The Car's look: the lorry and its four wheels. Its Body and Deck keep their colliders (the
    player stands on the deck) and lose their boxes' looks; the old boxes of cab, glass and rails
    go."""
    keep = []
    for child in car["children"]:
        if child["name"] in ("Body", "Deck"):
            keep.append(m.unseen(child))
    # The truck is built with the ground at its foot; the Car's origin is 1.2 m below the road.
    keep.append(m.obj("Truck", pos=[0, 1.2, 0],
                      components=[m.mesh("Box", m.OLIVE, True, mesh="truck.body")]))
    for name, x, z in [("WheelFL", -1.08, 1.5), ("WheelFR", 1.08, 1.5), ("WheelBL", -1.08, -1.5),
                       ("WheelBR", 1.08, -1.5)]:
        keep.append(m.obj(name, pos=[x, 1.65, z], components=[
            m.mesh("Box", m.OLIVE, True, mesh="truck.wheel"), m.comp("WheelSpin", radius=0.45)]))
    car["children"] = keep


def main():
    with open(SCENE) as f:
        scene = json.load(f)
    route = next(o for o in scene["objects"] if o["name"] == "Route")
    points = [(w["node"]["position"][0], w["node"]["position"][2]) for w in route["children"]]
    objects = scene["objects"]
    index = next(i for i, o in enumerate(objects) if o["name"] == "Arena")
    objects[index] = arena(points)
    truck(next(o for o in objects if o["name"] == "Car"))
    with open(SCENE, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(SCENE))


if __name__ == "__main__":
    main()
