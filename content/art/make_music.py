#!/usr/bin/python3
"""Writes the game's music: each piece script in content/art/music/ describes a piece (key, tempo,
form, which instrument plays which part); this composes it as MIDI, renders it with FluidSynth and
the General MIDI sound font, and encodes it to Ogg Vorbis under content/audio/music/ with its clip
asset beside it. Needs Debian's python3-mido, fluidsynth, fluid-soundfont-gm, sox and vorbis-tools
(for authoring only: the game and its tests use the committed .ogg files).

    content/art/make_music.py [--check] [--sound-font FILE.sf2] [PIECE.py ...]

--check only reads the scripts and the sound font (no rendering). For every piece it prints the
length and the longest stretch that repeats another part of the piece exactly (every note of
every part the same, velocities aside), and fails when that is more than a quarter of the piece.
"""
import argparse
import importlib.util
import pathlib
import random
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
CONTENT = HERE.parent
OUT = CONTENT / "audio" / "music"
SOUND_FONT = pathlib.Path("/usr/share/sounds/sf2/FluidR3_GM.sf2")
RATE = 44100

# Our names for the General MIDI programs the pieces use (bank 0).
INSTRUMENTS = {
    "grand piano": 0, "bright piano": 1, "electric piano": 4, "celesta": 8, "glockenspiel": 9,
    "music box": 10, "vibraphone": 11, "marimba": 12, "xylophone": 13, "tubular bells": 14,
    "accordion": 21, "harmonica": 22, "nylon guitar": 24, "steel guitar": 25, "clean guitar": 27,
    "muted guitar": 28, "acoustic bass": 32, "fingered bass": 33, "picked bass": 34, "slap bass": 36,
    "synth bass": 38, "violin": 40, "cello": 42, "tremolo strings": 44, "pizzicato strings": 45,
    "harp": 46, "timpani": 47, "strings": 48, "slow strings": 49, "choir": 52, "trumpet": 56,
    "trombone": 57, "tuba": 58, "muted trumpet": 59, "french horn": 60, "brass": 61, "alto sax": 65,
    "oboe": 68, "clarinet": 71, "piccolo": 72, "flute": 73, "recorder": 74, "pan flute": 75,
    "whistle": 78, "ocarina": 79, "square lead": 80, "warm pad": 89, "banjo": 105, "kalimba": 108,
    "steel drums": 114, "woodblock": 115,
}
DRUM_BANK = 128  # the drum kits' bank in the sound font

KEYS = {"C": 60, "Db": 61, "D": 62, "Eb": 63, "E": 64, "F": 65, "Gb": 66, "G": 67, "Ab": 68, "A": 69,
        "Bb": 70, "B": 71}
MAJOR = [0, 2, 4, 5, 7, 9, 11]
# Chords as scale degrees (0 = I), one a bar; a pair in a bar splits it.
PROGRESSIONS = {
    "intro": [[0], [3], [0], [4]],
    "A": [[0], [4], [5], [3], [0], [4], [3, 4], [0]],
    "B": [[3], [4], [2], [5], [1], [4], [0], [4]],
    "C": [[5], [3], [0], [4], [5], [1], [3], [4]],
    "D": [[3], [0], [3], [4], [5], [2], [1, 4], [0]],
    "outro": [[3], [4], [0], [0]],
}


class PieceError(Exception):
    pass


def sound_font_programs(path):
    """The (bank, program) pairs the sound font has presets for, read from its preset headers."""
    try:
        data = path.read_bytes()
    except OSError as e:
        raise PieceError(f"sound font {path}: {e.strerror}")
    if data[:4] != b"RIFF" or data[8:12] != b"sfbk":
        raise PieceError(f"sound font {path}: not a SoundFont 2 file")

    def chunks(start, end):
        i = start
        while i + 8 <= end:
            cid, size = data[i:i + 4], struct.unpack("<I", data[i + 4:i + 8])[0]
            yield cid, i + 8, size
            i += 8 + size + (size & 1)

    for cid, off, size in chunks(12, len(data)):
        if cid == b"LIST" and data[off:off + 4] == b"pdta":
            for c2, o2, s2 in chunks(off + 4, off + size):
                if c2 == b"phdr":
                    found = set()
                    for k in range(0, s2 - 38, 38):  # the last header only ends the list
                        program, bank = struct.unpack("<HH", data[o2 + k + 20:o2 + k + 24])
                        found.add((bank, program))
                    return found
    raise PieceError(f"sound font {path}: no preset headers")


def load_piece(path, programs, font=SOUND_FONT):
    spec = importlib.util.spec_from_file_location(path.stem, path)
    module = importlib.util.module_from_spec(spec)
    try:
        spec.loader.exec_module(module)
    except Exception as e:  # a script that does not run is a fault in that file
        raise PieceError(f"{path}: {e}")
    piece = getattr(module, "PIECE", None)
    if not isinstance(piece, dict):
        raise PieceError(f"{path}: no PIECE")
    for field in ("name", "key", "tempo", "seed", "form", "parts"):
        if field not in piece:
            raise PieceError(f"{path}: PIECE has no '{field}'")
    if piece["key"] not in KEYS:
        raise PieceError(f"{path}: key '{piece['key']}' is not one of {', '.join(KEYS)}")
    for section in piece["form"]:
        if section not in PROGRESSIONS:
            raise PieceError(f"{path}: section '{section}' is not one of {', '.join(PROGRESSIONS)}")
    for part, instrument in piece["parts"].items():
        if instrument not in INSTRUMENTS:
            raise PieceError(f"{path}: part '{part}' names instrument '{instrument}', which is not a General MIDI "
                             "instrument this generator knows")
        if (0, INSTRUMENTS[instrument]) not in programs:
            raise PieceError(f"{path}: part '{part}' names instrument '{instrument}' (program "
                             f"{INSTRUMENTS[instrument]}), which the sound font {font.name} lacks")
    if piece.get("drums") and (DRUM_BANK, 0) not in programs:
        raise PieceError(f"{path}: the sound font {font.name} has no drum kit")
    piece["script"] = path
    return piece


# ---- composing ----------------------------------------------------------------------------------

class Score:
    """Notes as (channel, start beat, length in beats, pitch, velocity)."""

    def __init__(self):
        self.notes = []

    def add(self, channel, start, length, pitch, velocity):
        self.notes.append((channel, start, length, int(pitch), max(1, min(127, int(velocity)))))


def degree_pitch(root, degree, octave=0):
    return root + MAJOR[degree % 7] + 12 * (degree // 7 + octave)


def chord_tones(root, degree):
    return [degree_pitch(root, degree + k) for k in (0, 2, 4)]


LEAD_RHYTHMS = [
    [(0, 1), (1, 1), (2, 1.5), (3.5, 0.5)],
    [(0, 0.5), (0.5, 0.5), (1, 1), (2, 0.5), (2.5, 0.5), (3, 1)],
    [(0, 1.5), (1.5, 0.5), (2, 2)],
    [(0, 0.5), (0.5, 0.5), (1, 0.5), (1.5, 0.5), (2, 1), (3, 1)],
    [(0.5, 0.5), (1, 1), (2, 0.5), (2.5, 1.5)],
    [(0, 0.75), (0.75, 0.25), (1, 1), (2, 0.75), (2.75, 0.25), (3, 1)],
]
CADENCE_RHYTHMS = [[(0, 1), (1, 1), (2, 2)], [(0, 0.5), (0.5, 0.5), (1, 3)], [(0, 3)]]


def melody(rng, root, chords, low, high, motif=None):
    """A line over the chords: scale steps, chord tones on strong beats, a cadence every four
    bars. `motif` (the first two bars of an earlier pass) opens it when given."""
    notes = []
    degree = 7 + rng.choice([0, 2, 4])  # scale degrees above the key's root, an octave up
    for bar, chord in enumerate(chords):
        cadence = bar % 4 == 3
        rhythm = rng.choice(CADENCE_RHYTHMS if cadence else LEAD_RHYTHMS)
        for onset, length in rhythm:
            harmony = chord[0] if onset < 2 or len(chord) == 1 else chord[1]
            strong = onset in (0, 2)
            if strong or cadence:
                # The nearest chord tone.
                options = [harmony + k + 7 * o for k in (0, 2, 4) for o in (0, 1, 2)]
                degree = min(options, key=lambda d: (abs(d - degree), rng.random()))
            else:
                degree += rng.choice([-2, -1, -1, 1, 1, 2])
            while degree_pitch(root, degree) > high:
                degree -= 7
            while degree_pitch(root, degree) < low:
                degree += 7
            notes.append((bar * 4 + onset, length, degree_pitch(root, degree)))
    if motif:
        notes = motif + [n for n in notes if n[0] >= 8]
    return notes


def accompaniment(score, rng, channel, style, root, chords, at, velocity):
    inversion = rng.choice([0, 1, 2])
    for bar, chord in enumerate(chords):
        for half, degree in enumerate(chord):
            span = 4 / len(chord)
            start = at + bar * 4 + half * span
            tones = sorted(chord_tones(root - 12, degree))
            for _ in range(inversion):
                tones = tones[1:] + [tones[0] + 12]
            if style == "arp":
                order = [0, 1, 2, 1] if rng.random() < 0.5 else [0, 2, 1, 2]
                for k in range(int(span * 2)):
                    score.add(channel, start + k * 0.5, 0.5, tones[order[k % 4]] + 12, velocity - 6 * (k % 2))
            elif style == "strum":
                for onset, length in ((0, 1.5), (1.5, 0.5)) if span == 2 else ((0, 1.5), (1.5, 1), (2.5, 0.5), (3, 1)):
                    for k, t in enumerate(tones):
                        score.add(channel, start + onset + 0.02 * k, length, t + 12, velocity)
            elif style == "stab":
                for onset in [o + 0.5 for o in range(int(span))]:
                    for t in tones:
                        score.add(channel, start + onset, 0.25, t + 12, velocity)
            else:  # "block": held chords
                for t in tones:
                    score.add(channel, start, span, t, velocity)


def bass_line(score, rng, channel, style, root, chords, at, velocity):
    for bar, chord in enumerate(chords):
        for half, degree in enumerate(chord):
            span = 4 / len(chord)
            start = at + bar * 4 + half * span
            low = degree_pitch(root - 24, degree)
            fifth = degree_pitch(root - 24, degree + 4)
            if style == "eighths":
                for k in range(int(span * 2)):
                    score.add(channel, start + k * 0.5, 0.4, low + (12 if k % 4 == 3 else 0), velocity)
            elif style == "walking":
                steps = [low, degree_pitch(root - 24, degree + 2), fifth, degree_pitch(root - 24, degree + rng.choice([5, 6]))]
                for k in range(int(span)):
                    score.add(channel, start + k, 0.9, steps[k % 4], velocity)
            else:  # "root-fifth"
                score.add(channel, start, 1.5 if span > 2 else 1, low, velocity)
                if span > 2:
                    score.add(channel, start + 2, 1, fifth, velocity - 8)
                    if rng.random() < 0.5:
                        score.add(channel, start + 3.5, 0.5, low + 12, velocity - 16)


KICK, SIDE, SNARE, CLAP, HAT, OPEN_HAT, CRASH, RIDE, TAMBOURINE, SHAKER, TOMS = 36, 37, 38, 39, 42, 46, 49, 51, 54, 70, [50, 47, 45, 43]
GROOVES = {
    "soft": {KICK: [0, 2.5], SIDE: [1, 3], SHAKER: [k * 0.5 for k in range(8)]},
    "pop": {KICK: [0, 2, 2.5], SNARE: [1, 3], HAT: [k * 0.5 for k in range(8)]},
    "drive": {KICK: [0, 1, 2, 3], SNARE: [1, 3], CLAP: [3], OPEN_HAT: [0.5, 1.5, 2.5, 3.5], HAT: [0, 1, 2, 3]},
    "tick": {KICK: [0, 2], SNARE: [3], HAT: [k * 0.25 for k in range(16)]},
    "march": {KICK: [0, 2], SNARE: [1, 3, 3.5], TAMBOURINE: [1, 3]},
}


def drums(score, rng, style, bars, at, sparse=False):
    groove = GROOVES[style]
    for bar in range(bars):
        start = at + bar * 4
        if bar == 0:
            score.add(9, start, 1, CRASH, 90)
        fill = bar % 4 == 3 and not sparse
        for drum, onsets in groove.items():
            for onset in onsets:
                if fill and onset >= 2:
                    continue
                if sparse and drum not in (KICK, SHAKER, HAT, SIDE):
                    continue
                score.add(9, start + onset, 0.25, drum, 88 if onset in (0, 2) else 70)
        if fill:
            # A fill of its own each time: toms and snare over the last two beats.
            count = rng.choice([4, 6, 8])
            for k in range(count):
                score.add(9, start + 2 + k * 2 / count, 0.25, rng.choice(TOMS + [SNARE]), 76 + 3 * k)
            score.add(9, start + 2, 0.25, KICK, 90)


def compose(piece):
    rng = random.Random(piece["seed"])
    root = KEYS[piece["key"]]
    parts = piece["parts"]
    channels = {name: i for i, name in enumerate(parts) if i < 9}
    score = Score()
    at = 0
    motifs = {}
    seen = {}
    lead_low, lead_high = root + 5, root + 24
    for index, section in enumerate(piece["form"]):
        chords = PROGRESSIONS[section]
        bars = len(chords)
        n = seen.get(section, 0)
        seen[section] = n + 1
        edge = section in ("intro", "outro")
        if "lead" in channels and not edge:
            line = melody(rng, root, chords, lead_low, lead_high, motifs.get(section))
            motifs.setdefault(section, [note for note in line if note[0] < 8])
            for onset, length, pitch in line:
                score.add(channels["lead"], at + onset, length * 0.95, pitch, 96 + rng.randint(-8, 6))
        if "counter" in channels and (n > 0 or section in ("C", "D")):
            line = melody(rng, root, chords, root + 12, root + 31)
            for onset, length, pitch in line[::2]:
                score.add(channels["counter"], at + onset, max(length, 1), pitch, 70 + rng.randint(-6, 6))
        if "keys" in channels:
            accompaniment(score, rng, channels["keys"], piece.get("keys", "arp"), root, chords, at, 72)
        if "pad" in channels:
            accompaniment(score, rng, channels["pad"], "block", root, chords, at, 56)
        if "bass" in channels:
            bass_line(score, rng, channels["bass"], piece.get("bass", "root-fifth"), root, chords, at, 92)
        if "melody2" in channels and section == "outro":
            for bar, chord in enumerate(chords):
                score.add(channels["melody2"], at + bar * 4, 3.5, degree_pitch(root, chord[0] + 7), 80)
        if piece.get("drums"):
            drums(score, rng, piece["drums"], bars, at, sparse=edge)
        at += bars * 4
    return score, at


def longest_repeat(score, beats):
    """In beats: the longest stretch of whole beats equal, note for note, to another stretch."""
    per_beat = [[] for _ in range(int(beats))]
    for channel, start, length, pitch, _ in score.notes:
        b = int(start)
        if 0 <= b < len(per_beat):
            per_beat[b].append((channel, round(start - b, 3), round(length, 3), pitch))
    signature = [tuple(sorted(x)) for x in per_beat]
    best = 0
    previous = [0] * (len(signature) + 1)
    for i in range(1, len(signature) + 1):
        current = [0] * (len(signature) + 1)
        for j in range(i + 1, len(signature) + 1):
            if signature[i - 1] == signature[j - 1]:
                current[j] = previous[j - 1] + 1
                best = max(best, min(current[j], j - i))  # the two stretches may not overlap
        previous = current
    return best


def write_midi(piece, score, path):
    import mido  # only rendering needs it
    ticks = 480
    midi = mido.MidiFile(ticks_per_beat=ticks)
    track = mido.MidiTrack()
    midi.tracks.append(track)
    events = [(0, 0, mido.MetaMessage("set_tempo", tempo=mido.bpm2tempo(piece["tempo"])))]
    for i, (part, instrument) in enumerate(piece["parts"].items()):
        if i < 9:
            events.append((0, 1, mido.Message("program_change", channel=i, program=INSTRUMENTS[instrument])))
            events.append((0, 1, mido.Message("control_change", channel=i, control=91, value=50)))
    for channel, start, length, pitch, velocity in score.notes:
        on = int(round(start * ticks))
        off = int(round((start + length) * ticks))
        events.append((on, 3, mido.Message("note_on", channel=channel, note=pitch, velocity=velocity)))
        events.append((max(off - 1, on + 1), 2, mido.Message("note_off", channel=channel, note=pitch, velocity=0)))
    events.sort(key=lambda e: (e[0], e[1]))
    now = 0
    for when, _, message in events:
        track.append(message.copy(time=when - now))
        now = when
    midi.save(path)


def render(piece, score, beats, seconds, font):
    for tool in ("fluidsynth", "sox", "oggenc"):
        if not shutil.which(tool):
            raise PieceError(f"{piece['script']}: rendering needs {tool}")
    name = piece["name"]
    OUT.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        mid, wav, mono = pathlib.Path(tmp, "p.mid"), pathlib.Path(tmp, "p.wav"), pathlib.Path(tmp, "m.wav")
        write_midi(piece, score, mid)
        subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.6", "-r", str(RATE), "-F", str(wav), str(font), str(mid)],
                       check=True, stdout=subprocess.DEVNULL)
        # Cut at the piece's length exactly, so a loop keeps time; a few milliseconds' fade at each end.
        frames = round(seconds * RATE)
        subprocess.run(["sox", str(wav), "-c", "1", str(mono), "trim", "0", f"{frames}s", "norm", "-1",
                        "fade", "t", "0.005", f"{frames}s", "0.03"], check=True)
        subprocess.run(["oggenc", "-Q", "-q", "0", "-o", str(OUT / f"{name}.ogg"), str(mono)], check=True)
    (OUT / f"{name}.json").write_text(f'{{ "name": "{name}", "file": "audio/music/{name}.ogg" }}\n', encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="read the scripts only; render nothing")
    parser.add_argument("--sound-font", type=pathlib.Path, default=SOUND_FONT, help="the General MIDI sound font")
    parser.add_argument("pieces", nargs="*", type=pathlib.Path)
    args = parser.parse_args()
    scripts = args.pieces or sorted((HERE / "music").glob("*.py"))
    try:
        programs = sound_font_programs(args.sound_font)
        failed = False
        for script in scripts:
            piece = load_piece(script, programs, args.sound_font)
            score, beats = compose(piece)
            seconds = beats * 60.0 / piece["tempo"]
            repeat = longest_repeat(score, beats)
            share = repeat / beats
            print(f"{piece['name']}: {seconds:.1f} s, {len(piece['form'])} sections; longest exact repeat "
                  f"{repeat} beats ({repeat * 60.0 / piece['tempo']:.1f} s, {share:.0%} of the piece)")
            if not 60 <= seconds <= 120:
                raise PieceError(f"{script}: {seconds:.1f} s long; a piece lasts 60 to 120 s")
            if share > 0.25:
                print(f"{script}: more than a quarter of the piece repeats another part of it", file=sys.stderr)
                failed = True
                continue
            if not args.check:
                render(piece, score, beats, seconds, args.sound_font)
        return 1 if failed else 0
    except PieceError as e:
        print(f"make_music: {e}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
