# The mini-games: playful and bouncy, a marimba and a clarinet trading the tune.
PIECE = {
    "name": "mini_games",
    "key": "C",
    "tempo": 120,
    "seed": 53,
    "form": ["intro", "A", "B", "C", "D", "B", "A", "outro"],
    "parts": {"lead": "clarinet", "keys": "marimba", "bass": "picked bass", "counter": "xylophone",
              "pad": "pizzicato strings"},
    "keys": "stab",
    "bass": "root-fifth",
    "drums": "pop",
}
