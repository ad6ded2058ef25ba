# The campus by day: walking between classes in the sun, a flute over strummed guitar.
PIECE = {
    "name": "campus_day",
    "key": "G",
    "tempo": 104,
    "seed": 23,
    "form": ["intro", "A", "B", "D", "C", "A", "outro"],
    "parts": {"lead": "flute", "keys": "steel guitar", "bass": "acoustic bass", "counter": "marimba",
              "pad": "strings"},
    "keys": "strum",
    "bass": "walking",
    "drums": "pop",
}
