"""The sounds a bike makes besides its engine: landings, the hand brake's skid and the wind.

Each is a child object with its own audio source; the bike's controller plays the landing once per
landing and raises the two loops from silence to the volume written here.
"""


def children():
    return [
        # Played once each time the bike comes down from the air, louder the harder it lands.
        {"name": "LandingSound", "components": [{"AudioSource": {"clip": "thump", "playOnAwake": False}}]},
        # The rear tyre locked by the hand brake.
        {"name": "SkidSound", "components": [
            {"AudioSource": {"clip": "skid", "loop": True, "playOnAwake": False, "volume": 0.45}}]},
        # Air rushing past, heard from about a fifth of the top speed.
        {"name": "WindSound", "components": [
            {"AudioSource": {"clip": "wind", "loop": True, "playOnAwake": False, "volume": 0.4}}]},
    ]


def controller_fields(bike_path):
    return {"landingSound": f"{bike_path}/LandingSound", "skidSound": f"{bike_path}/SkidSound",
            "windSound": f"{bike_path}/WindSound"}
