"""How the interface's buttons and dialogs look: the rounded frame they are drawn with and the icons
of the riding buttons, cells of one sheet drawn by tools/textures/interface.py."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "textures"))
from interface import CELLS, FRAME_BORDER, SHEET  # noqa: E402

# The icon of each riding button, by the button's name (the pause button's too).
BUTTON_ICONS = {"GasInput": "gas", "BackInput": "brake", "TiltBack": "brake", "LeftSteerInput": "left",
                "RightSteerInput": "right", "HandBrake": "handbrake", "Shift": "nitro", "CamerSwitch": "camera",
                "ControlSwitch": "control", "BikeReset": "reset", "PauseButton": "pause"}
# A colour on the icons that matter most while riding, so they are told apart at a glance.
ICON_COLOURS = {"gas": [0.55, 1.0, 0.55, 1], "brake": [1.0, 0.62, 0.55, 1], "nitro": [0.55, 0.85, 1.0, 1]}
WHITE = [1, 1, 1, 1]


def frame(color, touchable=True):
    """The Image of a rounded button or dialog of that colour; its middle is the plain colour."""
    image = {"sprite": SHEET, "spriteRect": CELLS["frame"], "border": FRAME_BORDER, "color": color}
    if not touchable:
        image["raycastTarget"] = False
    return {"Image": image}


def icon(name):
    """The riding button's icon over its middle, square on any size of button; it takes no touches,
    so the button under it keeps its whole hit area."""
    shape = BUTTON_ICONS[name]
    return {"name": "Icon", "layer": "UI", "components": [
        {"RectTransform": {"anchorMin": [0.15, 0.15], "anchorMax": [0.85, 0.85], "pivot": [0.5, 0.5],
                           "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}},
        {"Image": {"sprite": SHEET, "spriteRect": CELLS[shape], "color": ICON_COLOURS.get(shape, WHITE),
                   "preserveAspect": True, "raycastTarget": False}}]}
