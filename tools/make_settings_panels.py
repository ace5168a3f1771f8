#!/usr/bin/env python3
"""Writes the menu's settings screens into the menu scene (assets/scenes/0.json): the settings
panel's card (look, sound and display settings, and the buttons to the two screens below), the
controls screen (Canvas/Controls) and the touch layout editor (Canvas/TouchLayout). Everything
else in the scene is left as it is, so the script can run again after other changes to the
menu. The title and the back button of the settings panel are kept as they are.

    python3 tools/make_settings_panels.py
"""

import json
import pathlib

SCENE = pathlib.Path(__file__).resolve().parent.parent / "assets" / "scenes" / "0.json"

INK = [1, 1, 1, 1]
GOLD = [0.78, 0.64, 0.38, 1]
VALUE = [0.98, 0.8, 0.25, 1]
CARD = [0.08, 0.1, 0.09, 0.78]
BUTTON = [0.32, 0.34, 0.35, 1]
PRIMARY = [0.55, 0.3, 0.18, 1]
TRACK = [0.15, 0.16, 0.15, 1]
FILL = [0.42, 0.48, 0.26, 1]

# Panel indices in the menu manager's list, appended after the shipped seven.
CONTROLS_INDEX = 7
TOUCH_INDEX = 8
SETTINGS_INDEX = 4


def rect(pos, size, anchor=(0.5, 0.5), pivot=(0.5, 0.5), anchor_max=None):
    return {
        "type": "RectLayout",
        "fields": {
            "anchorMin": list(anchor),
            "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot),
            "anchoredPosition": list(pos),
            "sizeDelta": list(size),
        },
    }


def stretch():
    return rect((0, 0), (0, 0), (0, 0), (0.5, 0.5), (1, 1))


def image(colour, catches=False):
    return {"type": "UiImage", "fields": {"color": colour, "catchesPointer": catches}}


def text(words, size, align="Center", colour=INK, key=None):
    comps = [
        {
            "type": "Text",
            "fields": {
                "text": words,
                "fontSize": size,
                "alignment": align,
                "color": colour,
                "catchesPointer": False,
            },
        }
    ]
    if key is not None:
        comps.append({"type": "Localize", "fields": {"Key": key}})
    return comps


def obj(name, components, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["components"] = components
    if children:
        o["children"] = children
    return o


def listener(target, component, method, arg=None):
    entry = {"target": target, "component": component, "method": method}
    if arg is not None:
        entry["arg"] = arg
    return entry


def label(name, words, pos, size, font=26, align="Center", colour=INK, localized=True):
    return obj(name, [rect(pos, size)] + text(words, font, align, colour, words if localized else None))


def button(name, words, pos, size, clicks, colour=BUTTON, font=24, back=False, localized=True,
           anchor=(0.5, 0.5)):
    return obj(
        name,
        [
            rect(pos, size, anchor),
            image(colour, True),
            {
                "type": "Button",
                "fields": {
                    "interactable": True,
                    "tintTarget": None,
                    "onClick": clicks,
                    "backAction": back,
                },
            },
        ],
        [
            obj("Edge", [rect((0, 0), (0, 6), (0, 0), (0.5, 0), (1, 0)), image([0, 0, 0, 0.25])]),
            obj("Label", [stretch()] + text(words, font, "Center", INK, words if localized else None)),
        ],
    )


def slider(name, path, pos, width, lo, hi, value, whole, changed):
    return obj(
        name,
        [
            rect(pos, (width, 24)),
            image(TRACK, True),
            {
                "type": "Slider",
                "fields": {
                    "minValue": lo,
                    "maxValue": hi,
                    "wholeNumbers": whole,
                    "value": value,
                    "fill": path + "/Fill",
                    "handle": path + "/Handle",
                    "onValueChanged": changed,
                },
            },
        ],
        [
            obj("Fill", [stretch(), image(FILL)]),
            obj("Handle", [rect((0, 0), (34, 46), (1, 0.5)), image(GOLD)]),
        ],
    )


def find(node, name):
    for child in node.get("children", []):
        if child["name"] == name:
            return child
    raise KeyError(name)


# ---------------------------------------------------------------- the settings card

CARD_PATH = "Canvas/Settings/SettingsCard"
PANEL = "Canvas/Settings"
COLUMN = 295  # each column's centre from the card's centre
ROWS = [185, 115, 45, -25, -95]


def settings_row(column, row, caption, control, value=None):
    """Caption, control and value text of one row; `control` is built at the row's centre."""
    x = COLUMN * (1 if column else -1)
    y = ROWS[row]
    out = [label(caption[0], caption[1], (x - 165, y), (230, 50), 26, "Left")]
    out.append(control(x + 55, y))
    if value:
        out.append(label(value[0], value[1], (x + 230, y), (110, 50), 26, "Center", VALUE,
                         localized=False))
    return out


def settings_click(method):
    return [listener(PANEL, "SettingsPanel", method)]


def toggle(name, method, words="开"):
    def make(x, y):
        return button(name, words, (x + 70, y), (170, 52), settings_click(method), font=24)
    return make


def settings_card(old_card):
    def keep(name):
        return find(old_card, name)

    audio = keep("AudioSlider")
    sens = keep("SensSlider")
    for s, value in ((audio, 100), (sens, 5)):
        s["components"][0] = rect((0, 0), (240, 24))
        find(s, "Handle")["components"][0] = rect((0, 0), (34, 46), (1, 0.5))
    # The menu manager keeps the slider's key; the settings panel passes the value on at once.
    sens_listeners = [c for c in sens["components"] if c["type"] == "Slider"][0]["fields"][
        "onValueChanged"]
    sens_listeners[:] = [l for l in sens_listeners if l["component"] != "SettingsPanel"]
    sens_listeners.append(listener(PANEL, "SettingsPanel", "SensitivityListenerValue"))

    def placed(node, x, y, size=None):
        layout = node["components"][0]["fields"]
        layout["anchoredPosition"] = [x, y]
        if size:
            layout["sizeDelta"] = list(size)
        return node

    def kept(node):
        return lambda x, y: placed(node, x + 55, y)

    audio_caption = placed(keep("AudioCaption"), -COLUMN - 165, ROWS[0], (230, 50))
    audio_text = placed(keep("SettingAudioText"), -COLUMN + 230, ROWS[0], (110, 50))
    sens_caption = placed(keep("SensCaption"), -COLUMN - 165, ROWS[1], (230, 50))
    sens_text = placed(keep("SettingSensText"), -COLUMN + 230, ROWS[1], (110, 50))

    children = [audio_caption, kept(audio)(-COLUMN, ROWS[0]), audio_text,
                sens_caption, kept(sens)(-COLUMN, ROWS[1]), sens_text]
    children += settings_row(0, 2, ("VerticalCaption", "垂直灵敏度"),
                             lambda x, y: slider("VerticalSlider", CARD_PATH + "/VerticalSlider",
                                                 (x, y), 240, 0.5, 2, 1, False,
                                                 settings_click("VerticalListenerValue")),
                             ("VerticalText", "1.00x"))
    children += settings_row(0, 3, ("FovCaption", "视野"),
                             lambda x, y: slider("FovSlider", CARD_PATH + "/FovSlider", (x, y),
                                                 240, 55, 90, 65, True,
                                                 settings_click("FovListenerValue")),
                             ("FovText", "65°"))
    children += settings_row(0, 4, ("InvertCaption", "反转垂直视角"), toggle("InvertBtn", "InvertBtnFun", "关"))
    children += settings_row(1, 0, ("FullscreenCaption", "全屏"), toggle("FullscreenBtn", "FullscreenBtnFun", "关"))
    children += settings_row(1, 1, ("VsyncCaption", "垂直同步"), toggle("VsyncBtn", "VsyncBtnFun"))
    children += settings_row(1, 2, ("FrameCapCaption", "帧率上限"), toggle("FrameCapBtn", "FrameCapBtnFun", "自动"))
    children += settings_row(1, 3, ("FrameCounterCaption", "显示帧率"), toggle("FrameCounterBtn", "FrameCounterBtnFun", "关"))
    children += settings_row(1, 4, ("FocusPauseCaption", "切到后台时暂停"), toggle("FocusPauseBtn", "FocusPauseBtnFun"))
    # The two screens beyond, across the bottom of the card.
    menu = "Menu"
    children.append(button("ControlsBtn", "按键设置", (-160, -185), (300, 76),
                           [listener(menu, "MainMenuManager", "ChangeToSpecific", CONTROLS_INDEX)],
                           PRIMARY, 28))
    children.append(button("TouchLayoutBtn", "触屏布局", (160, -185), (300, 76),
                           [listener(menu, "MainMenuManager", "ChangeToSpecific", TOUCH_INDEX)],
                           PRIMARY, 28))
    # Toggle labels start in the words that will show, then the panel fills them in.
    for child in children:
        if child["name"].endswith("Btn") and child["name"] not in ("ControlsBtn", "TouchLayoutBtn"):
            lab = find(child, "Label")
            lab["components"] = [c for c in lab["components"] if c["type"] != "Localize"]
    card = dict(old_card)
    card["components"] = [rect((0, -75), (1200, 500)), image([0.08, 0.1, 0.09, 0.9])]
    card["children"] = children
    return card


def settings_panel_component():
    def path(name):
        return CARD_PATH + "/" + name

    return {
        "type": "SettingsPanel",
        "fields": {
            "SensSlider": path("SensSlider"),
            "VerticalSlider": path("VerticalSlider"),
            "VerticalText": path("VerticalText"),
            "FovSlider": path("FovSlider"),
            "FovText": path("FovText"),
            "InvertText": path("InvertBtn/Label"),
            "FullscreenText": path("FullscreenBtn/Label"),
            "VsyncText": path("VsyncBtn/Label"),
            "FrameCapText": path("FrameCapBtn/Label"),
            "FrameCounterText": path("FrameCounterBtn/Label"),
            "FocusPauseText": path("FocusPauseBtn/Label"),
        },
    }


# ---------------------------------------------------------------- the controls screen

def back_to_settings():
    return [listener("Menu", "MainMenuManager", "SettingBtnFun")]


def controls_panel():
    me = "Canvas/Controls"
    backdrop = obj("Backdrop", [stretch(), image([0.05, 0.06, 0.06, 0.6])])
    title = label("ControlsTitle", "按键设置", (0, -130), (600, 70), 44, "Center", GOLD)
    title["components"][0] = rect((0, -130), (600, 70), (0.5, 1))
    rows = obj("Rows", [rect((0, -70), (1220, 520))])
    reset = button("ResetBtn", "恢复默认", (470, 230), (200, 64),
                   [listener(me, "ControlsPanel", "ResetBtnFun")], BUTTON, 24)
    back = button("ControlsBackBtn", "返回", (-560, 300), (150, 70), back_to_settings(),
                  BUTTON, 26, back=True)
    dead_zone = [
        label("DeadZoneCaption", "摇杆死区", (-525, 230), (170, 40), 20, "Left"),
        slider("DeadZoneSlider", me + "/DeadZoneSlider", (-370, 230), 120, 0.05, 0.5, 0.15,
               False, [listener(me, "ControlsPanel", "DeadZoneListenerValue")]),
        label("DeadZoneText", "15%", (-270, 230), (70, 40), 20, "Center", VALUE,
              localized=False),
    ]
    hint = label("ControlsHint", "点击一个按键来更改它", (0, -330), (900, 36), 22, "Center",
                 [0.85, 0.85, 0.8, 1])
    prompt = obj("Prompt", [stretch(), image([0, 0, 0, 0.6], True)], [
        obj("Card", [rect((0, 0), (760, 220)), image([0.12, 0.14, 0.13, 0.97], True)], [
            obj("PromptText", [rect((0, 40), (700, 90))] + text("", 28, "Center", INK)),
            button("PromptCancel", "取消", (0, -60), (200, 70),
                   [listener(me, "ControlsPanel", "CancelBtnFun")], BUTTON, 26, back=True),
        ]),
    ], active=False)
    conflict = obj("Conflict", [stretch(), image([0, 0, 0, 0.6], True)], [
        obj("Card", [rect((0, 0), (760, 240)), image([0.12, 0.14, 0.13, 0.97], True)], [
            obj("ConflictText", [rect((0, 45), (700, 100))] + text("", 28, "Center", INK)),
            button("SwapBtn", "交换", (-130, -65), (220, 76),
                   [listener(me, "ControlsPanel", "SwapBtnFun")], PRIMARY, 28),
            button("ConflictCancel", "取消", (130, -65), (220, 76),
                   [listener(me, "ControlsPanel", "CancelBtnFun")], BUTTON, 28, back=True),
        ]),
    ], active=False)
    panel = obj("Controls", [stretch(), {
        "type": "ControlsPanel",
        "fields": {
            "Rows": me + "/Rows",
            "Prompt": me + "/Prompt",
            "PromptText": me + "/Prompt/Card/PromptText",
            "Conflict": me + "/Conflict",
            "ConflictText": me + "/Conflict/Card/ConflictText",
            "DeadZoneSlider": me + "/DeadZoneSlider",
            "DeadZoneText": me + "/DeadZoneText",
        },
    }], [backdrop, title, rows, hint, reset, back] + dead_zone + [prompt, conflict], active=False)
    return panel


# ---------------------------------------------------------------- the touch layout editor

def touch_panel():
    me = "Canvas/TouchLayout"
    # Over the whole screen, the title bar too, as play would show the controls.
    backdrop = obj("Backdrop", [stretch(), image([0.3, 0.36, 0.4, 1], True)])
    ground = obj("Ground", [rect((0, 0), (0, 300), (0, 0), (0.5, 0), (1, 0)),
                            image([0.5, 0.45, 0.34, 1])])
    area = obj("Area", [stretch()])
    bar = obj("Toolbar", [rect((0, -60), (900, 110), (0.5, 1)), image([0.08, 0.1, 0.09, 0.85], True)], [
        label("SizeCaption", "大小", (-385, 22), (110, 40), 24, "Left"),
        slider("SizeSlider", me + "/Toolbar/SizeSlider", (-230, 22), 170, 60, 400, 100, True,
               [listener(me, "TouchLayoutPanel", "SizeListenerValue")]),
        label("SizeText", "100", (-105, 22), (70, 40), 24, "Center", VALUE, localized=False),
        label("OpacityCaption", "不透明度", (0, 22), (120, 40), 24, "Left"),
        slider("OpacitySlider", me + "/Toolbar/OpacitySlider", (135, 22), 140, 0.2, 1, 0.6,
               False, [listener(me, "TouchLayoutPanel", "OpacityListenerValue")]),
        label("OpacityText", "60%", (250, 22), (80, 40), 24, "Center", VALUE, localized=False),
        button("TouchResetBtn", "恢复默认", (365, 22), (150, 52),
               [listener(me, "TouchLayoutPanel", "ResetBtnFun")], BUTTON, 20),
        obj("HintText", [rect((0, -30), (860, 34))] + text("", 20, "Center", [0.9, 0.9, 0.85, 1])),
    ])
    back = button("TouchBackBtn", "返回", (-560, 300), (150, 70), back_to_settings(), PRIMARY,
                  26, back=True)
    panel = obj("TouchLayout", [stretch(), {
        "type": "TouchLayoutPanel",
        "fields": {
            "Area": me + "/Area",
            "SizeSlider": me + "/Toolbar/SizeSlider",
            "SizeText": me + "/Toolbar/SizeText",
            "OpacitySlider": me + "/Toolbar/OpacitySlider",
            "OpacityText": me + "/Toolbar/OpacityText",
            "HintText": me + "/Toolbar/HintText",
        },
    }], [backdrop, ground, area, bar, back], active=False)
    return panel


def main():
    scene = json.loads(SCENE.read_text(encoding="utf-8"))
    objects = scene["objects"]
    canvas = next(o for o in objects if o["name"] == "Canvas")
    settings = find(canvas, "Settings")
    old_card = find(settings, "SettingsCard")
    settings["children"] = [settings_card(old_card) if c["name"] == "SettingsCard" else c
                            for c in settings["children"]]
    settings["components"] = [c for c in settings["components"] if c["type"] != "SettingsPanel"]
    settings["components"].append(settings_panel_component())

    children = [c for c in canvas["children"] if c["name"] not in ("Controls", "TouchLayout")]
    at = next(i for i, c in enumerate(children) if c["name"] == "Settings") + 1
    children[at:at] = [controls_panel(), touch_panel()]
    canvas["children"] = children

    menu = next(o for o in objects if o["name"] == "Menu")
    manager = next(c for c in menu["components"] if c["type"] == "MainMenuManager")
    panels = manager["fields"]["Panels"]
    panels[:] = [p for p in panels if p not in ("Canvas/Controls", "Canvas/TouchLayout")]
    assert len(panels) == CONTROLS_INDEX, panels
    panels += ["Canvas/Controls", "Canvas/TouchLayout"]
    SCENE.write_text(json.dumps(scene, ensure_ascii=False, indent=1), encoding="utf-8")


if __name__ == "__main__":
    main()
