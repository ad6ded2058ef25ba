# A timed level's last seconds: the same friendly band, hurrying, a clock ticking under it.
PIECE = {
    "name": "tension",
    "key": "D",
    "tempo": 150,
    "seed": 37,
    "form": ["intro", "A", "C", "B", "D", "A", "C", "B", "outro"],
    "parts": {"lead": "pizzicato strings", "keys": "marimba", "bass": "synth bass", "counter": "xylophone",
              "pad": "tremolo strings"},
    "keys": "arp",
    "bass": "eighths",
    "drums": "tick",
}
