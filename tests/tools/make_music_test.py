#!/usr/bin/env python3
"""content/art/make_music.py refuses a piece script it cannot play, naming the script: an instrument
the sound font lacks, one it does not know at all, a section that does not exist. Runs with any
Python 3 and no sound font installed: the sound font here is a tiny one written by the test, with
presets for a piano and the drums only."""
import pathlib
import struct
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
MAKE_MUSIC = HERE.parent.parent / "content" / "art" / "make_music.py"


def chunk(tag, body):
    return tag + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")


def tiny_sound_font(path, presets):
    headers = b"".join(struct.pack("<20sHHHIII", name.encode(), program, bank, 0, 0, 0, 0)
                       for name, bank, program in presets + [("EOP", 0, 0)])
    pdta = b"pdta" + chunk(b"phdr", headers)
    path.write_bytes(chunk(b"RIFF", b"sfbk" + chunk(b"LIST", pdta)))


PIECE = '''PIECE = {{"name": "bad", "key": "C", "tempo": 120, "seed": 1, "form": {form},
          "parts": {{"lead": "{lead}", "keys": "grand piano"}}, "drums": "pop"}}
'''


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        font = tmp / "tiny.sf2"
        tiny_sound_font(font, [("Piano", 0, 0), ("Drums", 128, 0)])
        cases = [
            ("an instrument the sound font lacks", "flute", '["intro", "A", "B", "C", "A", "B", "outro"]',
             "names instrument 'flute' (program 73), which the sound font tiny.sf2 lacks"),
            ("an instrument no one knows", "kazoo", '["intro", "A", "B", "C", "A", "B", "outro"]',
             "names instrument 'kazoo', which is not a General MIDI instrument"),
            ("a section that does not exist", "grand piano", '["intro", "Z"]', "section 'Z' is not one of"),
        ]
        for what, lead, form, says in cases:
            script = tmp / f"{lead.replace(' ', '_')}_piece.py"
            script.write_text(PIECE.format(lead=lead, form=form), encoding="utf-8")
            run = subprocess.run([sys.executable, str(MAKE_MUSIC), "--check", "--sound-font", str(font), str(script)],
                                 capture_output=True, text=True)
            if run.returncode == 0 or str(script) not in run.stderr or says not in run.stderr:
                print(f"FAIL {what}: exit {run.returncode}, said: {run.stderr.strip()}")
                failures += 1
        # A good piece passes with the same sound font, and says how much of it repeats.
        good = tmp / "good_piece.py"
        good.write_text(PIECE.format(lead="grand piano", form='["intro", "A", "B", "C", "A", "B", "outro"]'),
                        encoding="utf-8")
        run = subprocess.run([sys.executable, str(MAKE_MUSIC), "--check", "--sound-font", str(font), str(good)],
                             capture_output=True, text=True)
        if run.returncode != 0 or "longest exact repeat" not in run.stdout:
            print(f"FAIL a good piece: exit {run.returncode}, said: {run.stdout.strip()} {run.stderr.strip()}")
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
