# The Fight Club: a bright brass fanfare over a driving beat, for cheering a fighter on.
PIECE = {
    "name": "fight_club",
    "key": "Bb",
    "tempo": 132,
    "seed": 41,
    "form": ["intro", "A", "B", "C", "A", "D", "B", "A", "outro"],
    "parts": {"lead": "brass", "keys": "clean guitar", "bass": "slap bass", "counter": "trumpet",
              "pad": "synth bass"},
    "keys": "stab",
    "bass": "eighths",
    "drums": "drive",
}
