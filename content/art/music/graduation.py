# The graduation and the credits: proud and warm, piano and horns over strings, a march at the end.
PIECE = {
    "name": "graduation",
    "key": "Eb",
    "tempo": 92,
    "seed": 67,
    "form": ["intro", "A", "B", "D", "A", "outro"],
    "parts": {"lead": "french horn", "keys": "grand piano", "bass": "cello", "pad": "slow strings",
              "counter": "flute", "melody2": "tubular bells"},
    "keys": "arp",
    "bass": "root-fifth",
    "drums": "march",
}
