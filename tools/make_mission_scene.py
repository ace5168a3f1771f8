#!/usr/bin/env python3
"""Writes assets/scenes/1.json, the mission scene: the walled base, the twenty missions on it, the
HUD with its panels, and the manager that runs them.

The scene is data; this script only saves typing it. Edit the tables below and run

    python3 tools/make_mission_scene.py

from the repository root. The texts the scene shows are keys of the localization tables
(assets/Localization/*.txt), which the script does not write: with --tables it prints the lines
of both tables for the keys it uses, to paste in by hand.
"""

import json
import math
import os
import sys

# ----------------------------------------------------------------------------- palette

SAND = [0.76, 0.68, 0.5]
CONCRETE = [0.58, 0.57, 0.53]
CONCRETE_DARK = [0.45, 0.45, 0.43]
OLIVE = [0.36, 0.4, 0.24]
OLIVE_DARK = [0.28, 0.31, 0.19]
RUST = [0.55, 0.3, 0.18]
ROAD = [0.3, 0.3, 0.29]
WOOD = [0.52, 0.38, 0.22]
SANDBAG = [0.66, 0.58, 0.42]
STEEL = [0.4, 0.42, 0.44]
WHITE = [0.9, 0.9, 0.88]
RED = [0.75, 0.16, 0.12]

# UI colours
CARD = [0.12, 0.13, 0.1, 0.95]
BUTTON = [0.36, 0.42, 0.24, 1]
BUTTON_RUST = [0.62, 0.33, 0.18, 1]
BUTTON_DARK = [0.22, 0.24, 0.2, 0.95]
TEXT = [0.95, 0.93, 0.86, 1]
TEXT_DIM = [0.78, 0.75, 0.66, 1]
# Every caption and number is edged in black, so it reads over sand and sky alike.
OUTLINE = [0, 0, 0, 0.85]

GROUND_LAYER = 0
COVER_LAYER = 10

MANAGER = "LevelManager"
PLAYER = "PlayerRig"
PLAYER_BODY = "PlayerRig/Player"
WEAPONS = "PlayerRig/ViewPivot/MainCamera/Weapons"


# ----------------------------------------------------------------------------- scene helpers

def num(v):
    """Whole floats as ints, others rounded, so the file reads cleanly."""
    if isinstance(v, float):
        v = round(v, 4)
        if v == int(v):
            return int(v)
    return v


def vec(v):
    return [num(x) for x in v]


def comp(type_name, **fields):
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c


def obj(name, pos=None, rot=None, scale=None, components=None, children=None, tag=None,
        layer=None, active=None):
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if layer is not None and layer != 0:
        o["layer"] = layer
    if active is not None and not active:
        o["active"] = False
    node = {}
    if pos is not None:
        node["position"] = vec(pos)
    if rot is not None:
        node["rotation"] = vec(rot)
    if scale is not None:
        node["scale"] = vec(scale)
    if node:
        o["node"] = node
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(shape, colour, shadow=False, **extra):
    """Blob shadows suit small things; under a building or the ground itself they would darken
    half the map, so level geometry throws none unless asked."""
    return comp("MeshRenderer", shape=shape, colour=colour, castShadow=shadow, **extra)


def solid(name, centre, size, colour, layer=GROUND_LAYER, shape="Box", yaw=0, rot=None,
          shadow=False, metal=False):
    """A piece of static level geometry: seen, walked around, baked into the navmesh. `size` is
    the box it fills; a cylinder stands in it upright. Bullets throw sparks off metal, dust off
    everything else."""
    r = rot if rot is not None else ([0, yaw, 0] if yaw else None)
    scale, box = size, [1, 1, 1]
    if shape == "Cylinder":  # the unit cylinder is 2 tall
        scale, box = [size[0], size[1] / 2, size[2]], [1, 2, 1]
    parts = [mesh(shape, colour, shadow), comp("BoxCollider", size=box)]
    if metal:
        parts.append(comp("ImpactSurface", surface="Metal"))
    return obj(name, pos=centre, rot=r, scale=scale, layer=layer, components=parts)


def deco(name, centre, size, colour, shape="Box", yaw=0, rot=None, **extra):
    """Something seen only: no collider, not in the navmesh."""
    r = rot if rot is not None else ([0, yaw, 0] if yaw else None)
    return obj(name, pos=centre, rot=r, scale=size, components=[mesh(shape, colour, **extra)])


def block(name, x, z, w, h, d, colour, layer=GROUND_LAYER, yaw=0, base=0.0, shadow=False,
          metal=False):
    """A box standing on the ground (or on `base`), by its footprint centre."""
    return solid(name, [x, base + h / 2, z], [w, h, d], colour, layer=layer, yaw=yaw,
                 shadow=shadow, metal=metal)


# ----------------------------------------------------------------------------- the map

def ramp(name, x0, x1, z, width, height, colour=CONCRETE_DARK):
    """A ramp along x from the ground at x0 up to `height` at x1 (x1 may be below x0)."""
    run = abs(x1 - x0)
    length = math.hypot(run, height)
    thick = 0.3
    d = 1 if x1 > x0 else -1
    # The sloping top runs through (x0, 0) and (x1, height); the slab hangs below it.
    cx = (x0 + x1) / 2 + d * height / length * thick / 2
    cy = height / 2 - run / length * thick / 2
    angle = math.degrees(math.atan2(height, run))
    # Turning about z by a positive angle lifts the +x end.
    return solid(name, [cx, cy, z], [length, thick, width], colour, rot=[0, 0, d * angle])


def watchtower(name, x, z, ramp_towards):
    """A platform 3 m up on four legs with a ramp from the ground, rails on three sides."""
    top = 3.0
    half = 2.0
    children = [
        solid("Platform", [0, top - 0.15, 0], [2 * half, 0.3, 2 * half], WOOD),
        deco("Roof", [0, top + 2.6, 0], [2 * half + 0.6, 0.2, 2 * half + 0.6], OLIVE_DARK),
    ]
    for i, (lx, lz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        children.append(solid("Leg%d" % (i + 1), [lx * (half - 0.2), (top - 0.3) / 2, lz * (half - 0.2)],
                              [0.3, top - 0.3, 0.3], WOOD))
        children.append(deco("Post%d" % (i + 1), [lx * (half - 0.2), top + 1.3, lz * (half - 0.2)],
                             [0.15, 2.6, 0.15], WOOD))
    side = 1 if ramp_towards > 0 else -1
    # Rails (cover) on the three sides away from the ramp.
    children.append(solid("RailBack", [-side * (half - 0.1), top + 0.5, 0], [0.2, 1.0, 2 * half],
                          WOOD, layer=COVER_LAYER))
    children.append(solid("RailLeft", [0, top + 0.5, -(half - 0.1)], [2 * half, 1.0, 0.2], WOOD,
                          layer=COVER_LAYER))
    children.append(solid("RailRight", [0, top + 0.5, half - 0.1], [2 * half, 1.0, 0.2], WOOD,
                          layer=COVER_LAYER))
    run = top / math.tan(math.radians(25))
    edge = side * half
    r = ramp("Ramp", edge + side * run, edge, 0, 2.4, top, WOOD)
    children.append(r)
    return obj(name, pos=[x, 0, z], children=children)


def crate(name, x, z, size=1.2, yaw=0, base=0.0, colour=WOOD):
    return block(name, x, z, size, size, size, colour, layer=COVER_LAYER, yaw=yaw, base=base,
                 shadow=base == 0)


def sandbags(name, x, z, length=3.0, yaw=0):
    return block(name, x, z, length, 0.9, 0.6, SANDBAG, layer=COVER_LAYER, yaw=yaw)


def barrier(name, x, z, length=3.0, yaw=0):
    return block(name, x, z, length, 0.8, 0.6, CONCRETE, layer=COVER_LAYER, yaw=yaw)


def container(name, x, z, colour, yaw=0):
    return block(name, x, z, 6, 2.6, 2.4, colour, yaw=yaw, metal=True)


def truck(name, x, z, yaw=0):
    return obj(name, pos=[x, 0, z], rot=[0, yaw, 0] if yaw else None, children=[
        solid("Body", [0, 1.3, -0.6], [2.4, 2.2, 4.6], OLIVE, metal=True),
        solid("Cab", [0, 1.1, 2.4], [2.4, 1.8, 1.4], OLIVE_DARK, metal=True),
        deco("Canvas", [0, 2.6, -0.6], [2.5, 0.4, 4.7], OLIVE_DARK),
    ])


def building(name, x, z, w, h, d, colour, door_side="S"):
    """A solid building with a roof rim and a door, so it reads as a building from the ground."""
    doors = {"S": ([0, 1.1, -d / 2 - 0.03], [1.6, 2.2, 0.06]),
             "N": ([0, 1.1, d / 2 + 0.03], [1.6, 2.2, 0.06]),
             "E": ([w / 2 + 0.03, 1.1, 0], [0.06, 2.2, 1.6]),
             "W": ([-w / 2 - 0.03, 1.1, 0], [0.06, 2.2, 1.6])}
    door_pos, door_size = doors[door_side]
    return obj(name, pos=[x, 0, z], children=[
        solid("Walls", [0, h / 2, 0], [w, h, d], colour),
        deco("Roof", [0, h + 0.1, 0], [w + 0.4, 0.2, d + 0.4], CONCRETE_DARK),
        deco("Door", door_pos, door_size, RUST),
    ])


def make_map():
    parts = [
        solid("Ground", [0, -0.5, 0], [124, 1, 104], SAND),
        solid("WallNorth", [0, 2, 50], [121, 4, 1], CONCRETE),
        solid("WallSouth", [0, 2, -50], [121, 4, 1], CONCRETE),
        solid("WallEast", [60, 2, 0], [1, 4, 101], CONCRETE),
        solid("WallWest", [-60, 2, 0], [1, 4, 101], CONCRETE),
        deco("Gate", [0, 1.6, -49.45], [8, 3.2, 0.1], RUST),
        # Roads and markings: painted on the ground, nothing to stand on.
        deco("RoadNorthSouth", [0, 0.01, 0], [6, 0.02, 99], ROAD),
        deco("RoadEastWest", [0, 0.012, 0], [119, 0.024, 6], ROAD),
        deco("RoadDepot", [30, 0.011, 21], [22, 0.022, 5], ROAD),
        deco("Helipad", [20, 0.011, -38], [10, 0.011, 10], CONCRETE_DARK, shape="Cylinder"),
        deco("HelipadMark", [20, 0.024, -38], [1, 0.01, 5], WHITE),
        deco("HelipadMark2", [20, 0.025, -38], [3, 0.01, 1], WHITE),
    ]
    for i, z in enumerate(range(-45, 46, 6)):
        if abs(z) > 4:
            parts.append(deco("Dash%d" % (i + 1), [0, 0.026, z], [0.2, 0.01, 2], WHITE))

    parts += [
        building("HQ", -18, 14, 14, 6, 10, CONCRETE, "S"),
        deco("FlagPole", [-18, 4.5, 6.5], [0.12, 4.5, 0.12], STEEL, shape="Cylinder"),
        deco("Flag", [-17.3, 8.3, 6.5], [1.4, 0.9, 0.05], RED),
        building("BarracksA", -40, 25, 16, 4, 6, OLIVE, "E"),
        building("BarracksB", -40, 35, 16, 4, 6, OLIVE, "E"),
        building("MessHall", -40, 10, 12, 4, 8, CONCRETE, "E"),
        building("WarehouseA", 32, 34, 16, 7, 10, RUST, "S"),
        block("LoadingDock", 32, 27.5, 12, 1.5, 3, CONCRETE_DARK),
        ramp("DockRamp", 20, 26, 27.5, 2.4, 1.5),
        building("WarehouseB", 32, 12, 16, 6, 8, RUST, "N"),
        building("CommsHut", 34, -24, 10, 4, 8, CONCRETE, "W"),
        obj("AntennaMast", pos=[42, 0, -24], children=[
            solid("Mast", [0, 7, 0], [0.6, 14, 0.6], STEEL),
            deco("Dish", [0.5, 10, 0], [1.6, 0.08, 1.6], WHITE, shape="Cylinder", rot=[0, 0, 90]),
        ]),
        block("GateHouseWest", -8, -45, 3, 3, 3, CONCRETE),
        block("GateHouseEast", 8, -45, 3, 3, 3, CONCRETE),
        # The motor pool: a roof on posts over the trucks.
        deco("ShedRoof", [-36, 4.05, -26], [18, 0.3, 10], OLIVE_DARK),
        solid("ShedPost1", [-44.8, 1.95, -30.8], [0.4, 3.9, 0.4], STEEL),
        solid("ShedPost2", [-27.2, 1.95, -30.8], [0.4, 3.9, 0.4], STEEL),
        solid("ShedPost3", [-44.8, 1.95, -21.2], [0.4, 3.9, 0.4], STEEL),
        solid("ShedPost4", [-27.2, 1.95, -21.2], [0.4, 3.9, 0.4], STEEL),
        truck("TruckA", -41, -26),
        truck("TruckB", -36, -26),
        truck("TruckC", -31, -26),
        container("ContainerA", 12, -30, RUST),
        container("ContainerB", 12, -27, OLIVE),
        container("ContainerC", -12, 30, RUST, yaw=90),
        container("ContainerD", 20, 44, STEEL),
    ]
    for i, (x, z) in enumerate([(51, 22), (51, 30), (51, 38)]):
        parts.append(obj("FuelTank%d" % (i + 1), pos=[x, 0, z], children=[
            solid("Tank", [0, 2, 0], [4, 4, 4], WHITE, shape="Cylinder"),
        ]))
    for name, x, z, side in [("TowerSouthWest", -52, -42, 1), ("TowerSouthEast", 52, -42, -1),
                             ("TowerNorthWest", -52, 44, 1), ("TowerNorthEast", 52, 44, -1)]:
        parts.append(watchtower(name, x, z, side))

    cover = [
        sandbags("CheckpointWest", -4, -32), sandbags("CheckpointEast", 4, -31),
        barrier("GateBarrierA", -5, -38, yaw=90), barrier("GateBarrierB", 5, -38, yaw=90),
        crate("CrateMotorPool1", -28, -36), crate("CrateMotorPool2", -26.6, -36),
        crate("CrateMotorPool3", -27.3, -36, base=1.2),
        crate("CrateComms1", 25, -34), crate("CrateComms2", 25, -32.6, yaw=15),
        sandbags("SandbagsComms", 30, -14),
        crate("CrateMess1", -28, 8), crate("CrateMess2", -28, 9.4),
        sandbags("SandbagsHQ", -6, 4, yaw=90),
        barrier("BarrierHQ1", -14, 4), barrier("BarrierHQ2", -22, 4),
        crate("CrateDepot1", 20, 8), crate("CrateDepot2", 21.4, 8), crate("CrateDepot3", 20.7, 8, base=1.2),
        crate("CrateDock", 37.2, 27.5, size=1.0, base=1.5),
        sandbags("SandbagsTanks", 45, 28, yaw=90),
        barrier("BarrierRoad1", 8, 18, yaw=90), barrier("BarrierRoad2", -8, 24, yaw=90),
        crate("CrateBarracks", -30, 31), sandbags("SandbagsBarracks", -24, 38),
        crate("CrateWest1", -50, 0), crate("CrateWest2", -50, 1.4),
        sandbags("SandbagsEast", 48, -6, yaw=90), crate("CrateEast", 54, 4),
        crate("CrateNorth", 8, 40), crate("CrateNorth2", 9.4, 40.5, yaw=20),
        barrier("BarrierSouth", -16, -16), barrier("BarrierSouth2", 16, -16),
    ]
    return obj("Map", children=parts + [obj("Cover", children=cover)])


# ----------------------------------------------------------------------------- missions

# Kinds: ("guard", x, z, yaw[, y]); ("patrol", route name); ("hunter", x, z).
# Routes: name -> list of (x, z) waypoints. Objectives: None (pure kill),
# ("pickup", x, z) or ("destroy", name, x, z, w, h, d, hit points).

ROUTES = {
    "CommsLoop": [(26, -31), (42, -31), (44, -17), (26, -17)],
    "HelipadLoop": [(14, -34), (26, -34), (26, -43), (14, -43)],
    "MessPatrol": [(-30, 16), (-30, 2), (-48, 2), (-48, 17)],
    "DepotLoop": [(22, 5), (22, 18), (43, 18), (43, 5)],
    "DockRoute": [(22, 24), (42, 24), (42, 41), (26, 41)],
    "TankRoute": [(46, 17), (46, 41)],
    "BarracksLoop": [(-29, 20), (-29, 41), (-49, 41), (-49, 19)],
    "BarracksLane": [(-31, 30), (-49, 30)],
    "HQLoop": [(-8, 7), (-8, 22), (-28, 22), (-28, 7)],
    "RoadNorth": [(0, 10), (0, 44)],
    "ShedLoop": [(-47, -19), (-25, -19), (-25, -33), (-47, -33)],
    "WestRoad": [(-20, -13), (-52, -13)],
    "SouthRoad": [(-30, -6), (30, -6)],
}

TOWER_SW = (-52, -42, 90, 3.0)
TOWER_SE = (52, -42, 270, 3.0)
TOWER_NW = (-52, 44, 90, 3.0)
TOWER_NE = (52, 44, 270, 3.0)


def g(x, z, yaw=0, y=0.0):
    return ("guard", x, z, yaw, y)


def tower(t):
    x, z, yaw, y = t
    return ("guard", x, z, yaw, y)


def p(route):
    return ("patrol", route)


def h(x, z):
    return ("hunter", x, z)


# (briefing key, start (x, z, yaw), enemies, objective)
MISSIONS = [
    ("清除大门检查站的两名哨兵。",
     (0, -42), [g(-4, -29), g(4, -28)], None),
    ("肃清车场：三名守卫正在看守卡车。",
     (-18, -42), [g(-32, -34, 270), g(-24, -26, 90), g(-38, -17)], None),
    ("夺取通讯站，消灭所有守卫和巡逻兵。",
     (18, -44), [g(27, -33, 180), g(44, -13), p("CommsLoop")], None),
    ("食堂附近有敌人。消灭他们并取回急救包。",
     (-22, -8), [g(-31, 3, 270), g(-44, 17), p("MessPatrol")], ("pickup", -40, 3.5)),
    ("摧毁二号仓库旁的发电机，并消灭守卫。",
     (10, -8), [g(27, 4, 180), g(37, 3, 180), g(45, 19, 90), p("DepotLoop")],
     ("destroy", "Generator", 32, 1.2, 3, 2, 1.6, 150)),
    ("东北塔楼有狙击手。清除仓库区的所有敌人。",
     (18, 20), [tower(TOWER_NE), g(45, 26, 270), p("DockRoute"), p("TankRoute")], None),
    ("突袭营房，找到藏在北墙边的急救包。",
     (-22, 22), [g(-30, 23, 270), tower(TOWER_NW), g(-36, 45, 180), p("BarracksLoop"),
                 p("BarracksLane")], ("pickup", -26, 46)),
    ("敌人在指挥部旁架设了干扰器。摧毁它。",
     (-4, -4), [g(-8, 4, 180), g(-29, 4, 180), p("HQLoop"), p("RoadNorth"), h(-14, 44)],
     ("destroy", "Jammer", -6, 14, 1.6, 2.2, 1.6, 150)),
    ("燃料库戒备森严，注意追击你的敌人。",
     (36, -8), [g(55.5, 26, 270), g(55.5, 34, 270), tower(TOWER_NE), p("TankRoute"), h(30, 46)],
     None),
    ("通讯站再次被占领。夺回它并带回急救包。",
     (14, -12), [tower(TOWER_SE), g(28, -17), g(40, -33, 180), p("CommsLoop"), p("HelipadLoop"),
                 h(50, -8)], ("pickup", 36, -33.5)),
    ("摧毁一号仓库外的弹药堆。",
     (10, 22), [g(32, 27.5, 180, 1.5), g(43, 30, 90), g(22, 40, 180), p("DockRoute"),
                p("RoadNorth"), h(-10, 46)], ("destroy", "AmmoDump", 20, 34, 2.4, 1.6, 2.4, 180)),
    ("再次突袭营房，两名猎手正在搜寻你。",
     (-24, -4), [g(-30, 35, 90), g(-44, 30, 90), tower(TOWER_NW), p("BarracksLoop"), h(-52, 8),
                 h(-20, 46)], None),
    ("车场遭到反攻。守住阵地并找到急救包。",
     (-10, -36), [g(-32, -34, 270), g(-24, -26, 90), g(-38, -17), tower(TOWER_SW), p("ShedLoop"),
                  p("WestRoad"), h(-52, -4)], ("pickup", -38.5, -26)),
    ("摧毁燃料库旁的输油囊。",
     (14, -6), [tower(TOWER_NE), g(55.5, 26, 270), g(46, 11, 90), p("TankRoute"), p("DepotLoop"),
                h(20, -24), h(2, 32)], ("destroy", "FuelBladder", 56, 14, 3, 1.2, 5, 200)),
    ("强攻指挥部，消灭所有守军。",
     (0, -22), [g(-8, 4, 180), g(-29, 4, 180), g(-18, 22), p("HQLoop"), p("RoadNorth"),
                h(-46, 0), h(30, 0)], None),
    ("摧毁通讯站的雷达。",
     (8, -20), [tower(TOWER_SE), g(28, -17), g(40, -33, 180), g(49, -10, 180), p("CommsLoop"),
                p("HelipadLoop"), h(0, -8), h(20, 6)],
     ("destroy", "Radar", 46.5, -19, 3, 2.5, 3, 220)),
    ("仓库区遍布敌人，三名猎手在追踪你。找到急救包。",
     (8, 2), [g(32, 27.5, 180, 1.5), g(43, 30, 90), g(27, 4, 180), p("DepotLoop"), p("DockRoute"),
              h(-20, 40), h(50, -20), h(0, 46)], ("pickup", 32, 19)),
    ("肃清基地西区。",
     (-8, -20), [g(-31, 3, 270), g(-30, 23, 270), tower(TOWER_NW), tower(TOWER_SW),
                 p("MessPatrol"), p("BarracksLane"), h(-52, -30), h(-20, 46), h(10, 30)], None),
    ("摧毁燃料库的油罐车，敌人会全力阻止你。",
     (20, -20), [tower(TOWER_NE), g(55.5, 26, 270), g(55.5, 34, 270), g(46, 9, 90), p("TankRoute"),
                 p("DepotLoop"), h(-30, -10), h(-10, 40), h(30, 46)],
     ("destroy", "Tanker", 56, 8, 2.5, 2.8, 6, 250)),
    ("最后的进攻：夺取整个前哨基地。",
     (0, -44), [g(-8, 4, 180), g(-29, 4, 180), g(-18, 22), g(4, -28), p("HQLoop"), p("SouthRoad"),
                h(-40, -20), h(40, -20), h(-40, 30), h(43, 33)], None),
]

# English lines of the default table, in mission order, and the other texts the HUD shows.
BRIEFINGS_EN = [
    "Take out the two sentries at the gate checkpoint.",
    "Clear the motor pool: three guards watch the trucks.",
    "Take the comms post. Kill every guard and the patrol.",
    "Enemies near the mess hall. Kill them and recover the first aid kit.",
    "Destroy the generator beside warehouse 2 and kill its guards.",
    "A marksman holds the north-east tower. Clear the warehouse yard.",
    "Raid the barracks and find the first aid kit by the north wall.",
    "The enemy has set up a jammer beside the HQ. Destroy it.",
    "The fuel depot is heavily guarded. Watch for the hunter on your trail.",
    "The comms post has fallen again. Retake it and bring back the first aid kit.",
    "Destroy the ammunition dump outside warehouse 1.",
    "Raid the barracks again. Two hunters are looking for you.",
    "The motor pool is under counter-attack. Hold it and find the first aid kit.",
    "Destroy the fuel bladder beside the depot.",
    "Storm the HQ and kill every defender.",
    "Destroy the radar at the comms post.",
    "The warehouse yard is crawling with enemies and three hunters track you. Find the first aid kit.",
    "Sweep the west side of the base.",
    "Destroy the tanker at the fuel depot. The enemy will throw everything at you.",
    "The final assault: take the whole outpost.",
]

HUD_TEXTS = [
    ("暂停", "Paused"), ("继续", "Resume"), ("重新开始", "Restart"), ("主菜单", "Menu"),
    ("任务失败", "Mission failed"), ("任务完成", "Mission complete"), ("下一关", "Next mission"),
    ("复活？", "Revive?"), ("观看视频复活", "Watch a video to revive"), ("放弃", "Give up"),
    ("击杀", "Kills"), ("时间", "Time"), ("获得金币", "Coins earned"), ("补充弹药", "Refill ammo"),
    ("任务简报", "Briefing"), ("手雷", "Grenades"), ("目标", "Objective"),
    ("喜欢这个游戏吗？", "Enjoying the game?"),
]


# ----------------------------------------------------------------------------- UI helpers

def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=None):
    f = {"anchorMin": vec(anchor_min), "anchorMax": vec(anchor_max),
         "anchoredPosition": vec(pos), "sizeDelta": vec(size)}
    if pivot is not None:
        f["pivot"] = vec(pivot)
    return comp("RectLayout", **f)


def at(anchor, pos, size, pivot=None):
    return rect(anchor, anchor, pos, size, pivot)


def fill_parent():
    return rect([0, 0], [1, 1])


def image(colour, catches=False, **extra):
    return comp("UiImage", color=colour, catchesPointer=catches, **extra)


def text(value, size, align="Center", colour=TEXT, key=None):
    c = [comp("Text", text=value, fontSize=size, alignment=align, color=colour,
              catchesPointer=False, outlineColor=OUTLINE, outlineWidth=2)]
    if key:
        c.append(comp("Localize", Key=key))
    return c


def label(name, layout, value, size, align="Center", colour=TEXT, key=None, active=None):
    return obj(name, components=[layout] + text(value, size, align, colour, key), active=active)


def listener(target, component, method, arg=None):
    l = {"target": target, "component": component, "method": method}
    if arg is not None:
        l["arg"] = arg
    return l


def button(name, layout, caption, listeners, colour=BUTTON, size=28, key=None, active=None):
    return obj(name, active=active, components=[
        layout, image(colour, catches=True), comp("Button", onClick=listeners)],
        children=[label("Label", fill_parent(), caption, size, key=key)])


def card(name, size, children, active=False, colour=CARD, pos=(0, 0), wants_pointer=True):
    """A centred panel; one the player answers with the pointer frees the captured mouse."""
    parts = [at([0.5, 0.5], pos, size), image(colour, True)]
    if wants_pointer:
        parts.append(comp("PointerPanel"))
    return obj(name, active=active, components=parts, children=children)


def manager_call(method, arg=None):
    return listener(MANAGER, "LevelManager", method, arg)


def make_hud():
    big = (300, 100)
    pause_menu = card("PauseMenu", (640, 480), [
        label("Title", at([0.5, 1], (0, -60), (500, 70)), "暂停", 40, key="暂停"),
        button("Resume", at([0.5, 0.5], (0, 40), (320, 100)), "继续", [manager_call("PausedBtnFun")],
               key="继续"),
        button("Restart", at([0.5, 0.5], (-165, -110), big), "重新开始",
               [manager_call("ReloadBtnFun")], colour=BUTTON_DARK, key="重新开始"),
        button("Home", at([0.5, 0.5], (165, -110), big), "主菜单", [manager_call("HomeBtnFun")],
               colour=BUTTON_DARK, key="主菜单"),
    ])
    failed = card("MissionFailed", (640, 480), [
        label("Title", at([0.5, 1], (0, -60), (560, 70)), "任务失败", 40, colour=[0.92, 0.45, 0.35, 1],
              key="任务失败"),
        button("Retry", at([0.5, 0.5], (-165, -110), big), "重新开始", [manager_call("ReloadBtnFun")],
               colour=BUTTON_RUST, key="重新开始"),
        button("Home", at([0.5, 0.5], (165, -110), big), "主菜单", [manager_call("HomeBtnFun")],
               colour=BUTTON_DARK, key="主菜单"),
    ])
    rate_prompt = obj("RatePrompt", components=[at([0.5, 0], (0, 66), (640, 112)),
                                                image([0.2, 0.22, 0.17, 1], True),
                                                comp("CloseIT")], children=[
        label("Question", at([0, 0.5], (160, 0), (290, 60)), "喜欢这个游戏吗？", 24,
              key="喜欢这个游戏吗？"),
        button("Rate", at([1, 0.5], (-232, 0), (220, 96)), "评价游戏", [manager_call("RateUs")],
               colour=BUTTON_RUST, size=24, key="评价游戏"),
        button("Close", at([1, 0.5], (-60, 0), (96, 96)), "×",
               [manager_call("ratePanelClose"), listener("HUD/MissionComplete/RatePrompt", "CloseIT",
                                                         "Close")], colour=BUTTON_DARK, size=34),
    ])
    # Escape closes the rating question as its × does.
    rate_prompt["children"][2]["components"][2]["fields"]["backAction"] = True
    complete = card("MissionComplete", (720, 560), [
        label("Title", at([0.5, 1], (0, -60), (600, 70)), "任务完成", 40, colour=[0.95, 0.8, 0.4, 1],
              key="任务完成"),
        label("CashCaption", at([0.5, 1], (-10, -140), (300, 50), pivot=[1, 0.5]), "获得金币", 28,
              "Right", TEXT_DIM, key="获得金币"),
        label("TotalCash", at([0.5, 1], (10, -140), (200, 50), pivot=[0, 0.5]), "0", 36, "Left",
              [0.98, 0.82, 0.3, 1]),
        button("Next", at([0.5, 0.5], (0, 20), (340, 100)), "下一关", [manager_call("NextBtnFun")],
               key="下一关"),
        button("Retry", at([0.5, 0.5], (-175, -100), (300, 96)), "重新开始",
               [manager_call("ReloadBtnFun")], colour=BUTTON_DARK, key="重新开始"),
        button("Home", at([0.5, 0.5], (175, -100), (300, 96)), "主菜单", [manager_call("HomeBtnFun")],
               colour=BUTTON_DARK, key="主菜单"),
        rate_prompt,
    ])
    warning2 = comp("SoundEmitter", clip="synth:beep:520:0.45:0.8", playOnWake=False)
    play_panel = obj("PlayPanel", components=[fill_parent(), warning2], children=[
        button("Pause", at([1, 1], (-70, -70), (100, 100)), "II", [manager_call("PausedBtnFun")],
               colour=BUTTON_DARK, size=34),
        label("KillsCaption", at([0.5, 1], (-135, -30), (130, 36), pivot=[1, 0.5]), "击杀", 22,
              "Right", TEXT_DIM, key="击杀"),
        label("Killed", at([0.5, 1], (-125, -30), (90, 44), pivot=[0, 0.5]), "0", 32, "Left"),
        label("TimeCaption", at([0.5, 1], (65, -30), (130, 36), pivot=[1, 0.5]), "时间", 22, "Right",
              TEXT_DIM, key="时间"),
        label("TimerText", at([0.5, 1], (75, -30), (90, 44), pivot=[0, 0.5]), "0", 32, "Left"),
    ])
    backdrop = obj("Backdrop", active=False, components=[fill_parent(), image([0, 0, 0, 0.6], True)],
                   children=[
        label("TimeCaption", at([0.5, 1], (-110, -50), (150, 40), pivot=[1, 0.5]), "时间", 26,
              "Right", TEXT_DIM, key="时间"),
        label("TotalTime", at([0.5, 1], (-98, -50), (100, 48), pivot=[0, 0.5]), "0", 34, "Left"),
        label("KillsCaption", at([0.5, 1], (110, -50), (150, 40), pivot=[1, 0.5]), "击杀", 26,
              "Right", TEXT_DIM, key="击杀"),
        label("Killed2", at([0.5, 1], (122, -50), (100, 48), pivot=[0, 0.5]), "0", 34, "Left"),
    ])
    warning1 = comp("SoundEmitter", clip="synth:beep:880:0.2:0.7", playOnWake=False)
    vitals = obj("Vitals", components=[fill_parent(), warning1], children=[
        label("HealthCaption", at([0, 0], (110, 92), (180, 36)), "血量", 24, "Left", TEXT_DIM,
              key="血量"),
        obj("Health", components=[
            at([0, 0], (200, 56), (340, 30)), image([0.1, 0.1, 0.09, 0.85], False),
            comp("Slider", minValue=0, maxValue=100, value=100, fill="HUD/Vitals/Health/Fill"),
        ], children=[
            # What a hit took away, sliding down behind the bar.
            obj("Trail", components=[fill_parent(), image([0.95, 0.78, 0.6, 0.9],
                                                          fillMethod="Horizontal"),
                                     comp("SliderTrail", slider="HUD/Vitals/Health")]),
            obj("Fill", components=[fill_parent(), image([0.72, 0.2, 0.14, 1])]),
        ]),
    ])
    refill = button("Refill", at([1, 0], (-360, 80), (220, 100)), "补充弹药",
                    [listener("Shop", "BulletShop", "reloadThroughCashFun")], colour=BUTTON_RUST,
                    size=24, key="补充弹药")
    # The refill offer wants the pointer while the gun in hand is empty: the shop switches it.
    refill["components"].append({"type": "PointerPanel", "enabled": False})
    refill["children"][0]["components"][0] = rect([0, 0.35], [1, 1])
    refill["children"].append(label("Price", rect([0, 0], [1, 0.45]), "200", 22,
                                    colour=[0.98, 0.82, 0.3, 1]))
    grenade = button("Grenade", at([1, 0], (-90, 80), (120, 120)), "3",
                     [listener(WEAPONS, "WeaponInventory", "OffhandThrow")],
                     colour=[0.16, 0.19, 0.11, 0.92], size=40)
    grenade["children"][0]["components"][0] = rect([0, 0.3], [1, 1])
    grenade["children"].append(label("Caption", rect([0, 0.04], [1, 0.36]), "手雷", 20,
                                     colour=TEXT_DIM, key="手雷"))
    hit_marker = obj("HitMarker", components=[at([0.5, 0.5], (0, 0), (44, 44)),
                                              comp("CanvasGroup", blocksPointer=False),
                                              comp("HitMarker")], children=[
        obj("Tick%d" % (i + 1), components=[
            at([0.5 + 0.5 * sx, 0.5 + 0.5 * sy], (0, 0), (4, 16)),
            image(TEXT, shape="Rectangle", rotation=45 * sx * sy)])
        for i, (sx, sy) in enumerate([(-1, 1), (1, 1), (1, -1), (-1, -1)])])
    red = [0.78, 0.06, 0.04, 0.5]
    edges = obj("Edges", components=[fill_parent(), comp("CanvasGroup", blocksPointer=False)],
                children=[
        obj(name, components=[rect(a0, a1, (0, 0), size, pivot), image(red)])
        for name, a0, a1, size, pivot in [
            ("Top", [0, 1], [1, 1], (0, 44), [0.5, 1]), ("Bottom", [0, 0], [1, 0], (0, 44), [0.5, 0]),
            ("Left", [0, 0], [0, 1], (44, 0), [0, 0.5]), ("Right", [1, 0], [1, 1], (44, 0), [1, 0.5])]])
    damage = obj("Damage", components=[fill_parent(),
                                       comp("DamageIndicator", edges="HUD/Combat/Damage/Edges",
                                            arrow="HUD/Combat/Damage/Arrow")], children=[
        edges,
        obj("Arrow", components=[at([0.5, 0.5], (0, 150), (40, 30)),
                                 image([0.9, 0.12, 0.08, 0.95], shape="Triangle"),
                                 comp("CanvasGroup", blocksPointer=False)]),
    ])
    # "-200" floats off the coin count after a refill and is gone in about 1.5 s.
    spent = label("CoinsSpent", at([0, 1], (200, -84), (140, 40)), "-200", 26, "Left",
                  [0.92, 0.45, 0.35, 1], active=False)
    spent["components"].append(comp("UiTween", delay=0.3, duration=1.2, rise=24))
    # Under everything else on the HUD, so the numbers stay readable through the scope.
    scope = obj("ScopeView", components=[fill_parent(),
                                         comp("ScopeOverlay", scope="HUD/ScopeView/Scope",
                                              crosshair="HUD/Combat/Crosshair")], children=[
        obj("Scope", active=False, components=[fill_parent()], children=[
            obj("Surround", components=[fill_parent(), image([0, 0, 0, 1], shape="OutsideCircle")]),
            obj("Horizontal", components=[rect([0, 0.5], [1, 0.5], (0, 0), (0, 2)),
                                          image([0, 0, 0, 0.9])]),
            obj("Vertical", components=[rect([0.5, 0], [0.5, 1], (0, 0), (2, 0)),
                                        image([0, 0, 0, 0.9])]),
            obj("Dot", components=[at([0.5, 0.5], (0, 0), (6, 6)), image([0.9, 0.1, 0.08, 1])]),
        ]),
    ])
    combat = obj("Combat", components=[fill_parent()], children=[
        label("Crosshair", at([0.5, 0.5], (0, 0), (40, 40)), "+", 36),
        hit_marker,
        damage,
        label("Ammo", at([1, 0], (-130, 190), (240, 60)), "0/0", 44, "Right"),
        grenade,
        button("BuyGrenades", at([1, 0], (-90, 80), (120, 120)), "购买",
               [listener("Shop", "BulletShop", "reloadThroughCashFun")], colour=BUTTON_RUST, size=26,
               active=False),
        refill,
        label("CoinsCaption", at([0, 1], (70, -40), (120, 40)), "金币", 24, "Left", TEXT_DIM,
              key="金币"),
        label("Coins", at([0, 1], (200, -40), (140, 44)), "0", 30, "Left", [0.98, 0.82, 0.3, 1]),
        spent,
        obj("Indicators", active=False, components=[fill_parent(), comp("IndicatorLayer")]),
    ])
    # Below the kill count and a destroy objective's bar, and faded out by the time the manager
    # hides it at 4 s.
    briefing = obj("Briefing", components=[at([0.5, 1], (0, -250), (860, 150)),
                                           image([0.08, 0.09, 0.07, 0.8]),
                                           comp("UiTween", delay=3.4, duration=0.6, rise=0,
                                                hideAtEnd=False)],
                   children=[
        label("Caption", at([0.5, 1], (0, -28), (400, 40)), "任务简报", 26, colour=[0.95, 0.8, 0.4, 1],
              key="任务简报"),
        label("MissionText", rect([0, 0], [1, 1], (0, -18), (-60, -60)), "", 28),
    ])
    # The offer covers the screen, so the play panel's pause button cannot be pressed under it.
    revive = obj("RevivePanel", active=False, components=[fill_parent(), image([0, 0, 0, 0.35], True),
                                                          comp("PointerPanel")],
                 children=[card("Card", (640, 440), wants_pointer=False, children=[
        label("Title", at([0.5, 1], (0, -60), (500, 70)), "复活？", 40, key="复活？"),
        button("Revive", at([0.5, 0.5], (0, 30), (400, 110)), "观看视频复活",
               [listener(MANAGER, "AplovinAd", "Adbutton")], colour=BUTTON_RUST, key="观看视频复活"),
        button("GiveUp", at([0.5, 0.5], (0, -110), (300, 96)), "放弃", [manager_call("LevelFailedFun")],
               colour=BUTTON_DARK, key="放弃"),
    ], active=True)])
    return obj("HUD", components=[comp("Canvas", referenceResolution=[1280, 720])], children=[
        scope, play_panel, vitals, combat, briefing, backdrop, pause_menu, failed, complete,
        revive])


PANELS = ["HUD/PauseMenu", "HUD/MissionFailed", "HUD/MissionComplete", "HUD/PlayPanel",
          "HUD/Backdrop", "HUD/Vitals", "HUD/Combat"]


# ----------------------------------------------------------------------------- one mission

def soldier(name, x, z, yaw, y, overrides):
    o = {"template": "Soldier", "name": name,
         "node": {"position": vec([x, y, z]), "rotation": [0, num(yaw), 0]},
         "overrides": dict(overrides)}
    o["overrides"]["CharacterHealth.onDeath"] = [manager_call("EnemyKilled")]
    o["components"] = [comp("IndicatorTarget", heightOffset=2.1)]
    return o


def route_object(name, points):
    return obj(name, components=[comp("WaypointRoute")],
               children=[obj("W%d" % (i + 1), pos=[x, 0, z]) for i, (x, z) in enumerate(points)])


def objective_hud():
    """The destroy objective's bar, on its own canvas under the mission, behind the HUD."""
    return obj("ObjectiveHud", components=[comp("Canvas", referenceResolution=[1280, 720],
                                                sortingOrder=-1, receivesPointer=False)], children=[
        obj("Panel", components=[at([0.5, 1], (0, -92), (420, 54)), image([0.08, 0.09, 0.07, 0.8])],
            children=[
            label("Caption", at([0, 0.5], (60, 0), (110, 40)), "目标", 22, "Left", TEXT_DIM, key="目标"),
            obj("Back", components=[at([0, 0.5], (260, 0), (290, 22)), image([0.2, 0.2, 0.18, 1])]),
            obj("Bar", components=[at([0, 0.5], (260, 0), (290, 22)),
                                   image([0.85, 0.55, 0.15, 1], fillMethod="Horizontal")]),
        ]),
    ])


def destroy_target(root_path, name, x, z, w, hgt, d, hit_points):
    """A "Destroy" objective: its wreck is its first child, a beacon above it faces the player."""
    path = root_path + "/" + name
    return obj(name, tag="Destroy", pos=[x, 0, z], components=[
        comp("BoxCollider", isStatic=False, center=[0, hgt / 2, 0], size=[w, hgt, d]),
        comp("ExplosiveObject", hitPoints=hit_points),
        comp("ImpactSurface", surface="Metal"),
    ], children=[
        obj("Wreck", active=False, children=[
            deco("Scorch", [0, 0.03, 0], [w + 1.5, 0.02, d + 1.5], [0.12, 0.11, 0.1]),
            deco("Smoke", [0, hgt + 0.8, 0], [w * 0.6, 1.2, d * 0.6], [0.25, 0.24, 0.23],
                 shape="Sphere"),
        ]),
        deco("Body", [0, hgt / 2, 0], [w, hgt, d], STEEL),
        deco("Band", [0, hgt * 0.75, 0], [w + 0.04, 0.2, d + 0.04], [0.85, 0.55, 0.15]),
        obj("Beacon", pos=[0, hgt + 1.2, 0], components=[
            comp("objectveHealth", Script1=path, Player=PLAYER_BODY,
                 HealthBar=root_path + "/ObjectiveHud/Panel/Bar"),
        ], children=[
            # A quad shows its face to -z; turned round it faces the player the beacon looks at.
            deco("Marker", [0, 0, 0], [0.6, 0.6, 1], [0.95, 0.6, 0.15], shape="Quad", yaw=180,
                 unlit=True),
        ]),
    ])


def first_aid(x, z):
    """A first aid kit on a supply box, used from the front; removed when used."""
    return obj("FirstAidKit", pos=[x, 0, z], components=[
        comp("BoxCollider", isStatic=False, center=[0, 0.6, 0], size=[0.9, 1.2, 0.9]),
        comp("HealthPickup", healAmount=40, removeOnUse=True, pickupSound="synth:beep:660:0.15:0.6",
             fullSound="synth:click"),
        comp("IndicatorTarget", color=[0.3, 0.85, 0.35, 1], heightOffset=1.6),
    ], children=[
        deco("Box", [0, 0.4, 0], [0.8, 0.8, 0.8], OLIVE_DARK),
        deco("Kit", [0, 0.95, 0], [0.5, 0.3, 0.35], WHITE),
        deco("CrossA", [0, 0.95, -0.18], [0.28, 0.08, 0.02], RED),
        deco("CrossB", [0, 0.95, -0.18], [0.08, 0.28, 0.02], RED),
    ])


def make_mission(index, mission):
    key, start, enemies, objective = mission
    name = "Mission%02d" % index
    root = "Missions/" + name
    children = [obj("Start", pos=[start[0], 0, start[1]])]
    soldiers, routes = [], []
    counts = {"guard": 0, "patrol": 0, "hunter": 0}
    for e in enemies:
        kind = e[0]
        counts[kind] += 1
        n = counts[kind]
        if kind == "guard":
            _, x, z, yaw, y = e
            soldiers.append(soldier("Guard%d" % n, x, z, yaw, y, {"AI.standWatch": True}))
        elif kind == "patrol":
            route = e[1]
            route_path = root + "/Routes/" + route
            x, z = ROUTES[route][0]
            soldiers.append(soldier("Patrol%d" % n, x, z, 0, 0.0, {
                "AI.standWatch": False, "AI.waypointRoute": route_path}))
            if route not in [r["name"] for r in routes]:
                routes.append(route_object(route, ROUTES[route]))
        else:
            _, x, z = e
            soldiers.append(soldier("Hunter%d" % n, x, z, 180, 0.0, {
                "AI.huntPlayer": True, "AI.standWatch": False}))
    children.append(obj("Enemies", children=soldiers))
    if routes:
        children.append(obj("Routes", children=routes))
    if objective and objective[0] == "pickup":
        children.append(first_aid(objective[1], objective[2]))
    elif objective and objective[0] == "destroy":
        _, oname, x, z, w, hgt, d, hp = objective
        children.append(destroy_target(root, oname, x, z, w, hgt, d, hp))
        children.append(objective_hud())
    record = {"No_of_Enemies": len(enemies), "Objective_Completed": objective is None,
              "Level_Object": root, "Player_Postion": root + "/Start"}
    return obj(name, active=False, children=children), record, key


# ----------------------------------------------------------------------------- the scene

def make_scene():
    missions, records, keys = [], [], []
    for i, m in enumerate(MISSIONS):
        o, r, k = make_mission(i, m)
        missions.append(o)
        records.append(r)
        keys.append(k)
    manager = obj(MANAGER, components=[
        comp("LevelManager",
             bulletTxt="HUD/Combat/Ammo",
             m_levels=records,
             LevelPanels=PANELS,
             Player=PLAYER,
             Timer=0,
             TimerText="HUD/PlayPanel/TimerText",
             TotalCash="HUD/MissionComplete/TotalCash",
             TotalTime="HUD/Backdrop/TotalTime",
             Killed="HUD/PlayPanel/Killed",
             Killed2="HUD/Backdrop/Killed2",
             Logic="HUD/Combat/Indicators",
             Health="HUD/Vitals/Health",
             play=PLAYER_BODY,
             MissionStatement="HUD/Briefing",
             MissionText="HUD/Briefing/MissionText",
             Missions=keys,
             RevivePanel="HUD/RevivePanel"),
        comp("AplovinAd", fpsMainPlayer=PLAYER),
    ])
    shop = obj("Shop", components=[comp(
        "BulletShop",
        reloadButton="HUD/Combat/Refill",
        totalCashText="HUD/Combat/Coins",
        totalCashTextAni="HUD/Combat/CoinsSpent",
        gernadeText="HUD/Combat/Grenade/Label",
        frageGernade=WEAPONS + "/Grenades",
        gernadeAnim="HUD/Combat/BuyGrenades")])
    objects = [
        obj("Sun", rot=[50, -30, 0], components=[
            comp("DirectionalLight", intensity=1.1, fog=True, fogStart=50, fogEnd=160)]),
        make_map(),
        obj("NPC Manager", components=[comp("AgentRoster")]),
        {"template": "Player", "name": PLAYER},
        obj("Missions", children=missions),
        make_hud(),
        manager,
        shop,
    ]
    return {"objects": objects}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    scene = make_scene()
    assert len(BRIEFINGS_EN) == len(MISSIONS)
    out = os.path.join(root, "assets", "scenes", "1.json")
    with open(out, "w", encoding="utf-8") as f:
        json.dump(scene, f, ensure_ascii=False, indent=1)
        f.write("\n")
    if "--tables" in sys.argv:
        pairs = list(zip([m[0] for m in MISSIONS], BRIEFINGS_EN)) + HUD_TEXTS
        print("# DefaultLanguage.txt")
        for key, english in pairs:
            print(key + " = " + english)
        print("# ChineseSimplified.txt")
        for key, _ in pairs:
            print(key + " = " + key)
    print("wrote " + os.path.relpath(out, root), file=sys.stderr)


if __name__ == "__main__":
    main()
