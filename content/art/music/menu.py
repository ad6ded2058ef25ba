# The menu: easy and warm, a vibraphone tune over electric piano, for choosing where to go next.
PIECE = {
    "name": "menu",
    "key": "F",
    "tempo": 108,
    "seed": 11,
    "form": ["intro", "A", "B", "C", "A", "B", "outro"],
    "parts": {"lead": "vibraphone", "keys": "electric piano", "bass": "fingered bass", "pad": "warm pad",
              "counter": "glockenspiel"},
    "keys": "arp",
    "bass": "root-fifth",
    "drums": "soft",
}
