#!/usr/bin/env python3
"""Speaks the lines of every cut-scene conversation into small voice clips.

Each line of a DialoguesSystem that names a clip under audio/voices/ gets that clip: espeak-ng's
Chinese voice says the line (pitched up or down by the speaker's gender), and sox turns it
into a mono Ogg Vorbis file at 16 kHz, trimmed of silence. The clip's data asset is written beside it. The texts stay
in the level and scene files, so a changed line only needs this script run again:
    python3 content/art/make_voices.py          (needs espeak-ng and sox: apt install espeak-ng sox)
The clips are committed; the game and its checks never run this.
"""
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

CONTENT = pathlib.Path(__file__).resolve().parent.parent
PITCH = {"Female": "78", "Male": "32"}  # espeak-ng's zh voice, raised or lowered
PREFIX = "audio/voices/"


def strip_comments(text):
    return re.sub(r"^\s*//.*$", "", text, flags=re.M)


def conversations(node):
    """Every DialoguesSystem component under a JSON value."""
    if isinstance(node, dict):
        if node.get("type") == "DialoguesSystem":
            yield node
        for value in node.values():
            yield from conversations(value)
    elif isinstance(node, list):
        for value in node:
            yield from conversations(value)


def lines(files):
    """(clip name, text, gender, where) for every voiced line, in file order."""
    for path in files:
        doc = json.loads(strip_comments(path.read_text(encoding="utf-8")))
        for talk in conversations(doc):
            participants = talk.get("participants", [])
            for i, line in enumerate(talk.get("dialogues", [])):
                clip = line.get("dialogueClip", "")
                if not clip.startswith(PREFIX) or not clip.endswith(".json"):
                    continue
                speaker = talk.get("sequence", [])[i] if i < len(talk.get("sequence", [])) else 0
                gender = participants[speaker].get("gender", "Female") if speaker < len(participants) else "Female"
                yield clip[len(PREFIX):-len(".json")], line.get("dialogueString", ""), gender, f"{path}: line {i}"


def main():
    for tool in ("espeak-ng", "sox"):
        if not shutil.which(tool):
            sys.exit(f"make_voices: {tool} is missing (apt install espeak-ng sox)")
    out = CONTENT / "audio" / "voices"
    out.mkdir(parents=True, exist_ok=True)
    files = sorted((CONTENT / "levels").glob("*.json")) + sorted((CONTENT / "scenes").glob("*.json"))
    seen = {}
    with tempfile.TemporaryDirectory() as tmp:
        for name, text, gender, where in lines(files):
            if not re.fullmatch(r"[a-z0-9_]+", name):
                sys.exit(f"make_voices: {where}: clip name {name!r} is not lower-case letters, digits and _")
            if name in seen and seen[name] != text:
                sys.exit(f"make_voices: {where}: clip {name} already speaks another line")
            seen[name] = text
            wav = pathlib.Path(tmp) / (name + ".wav")
            # The text goes in on standard input, never through a shell.
            subprocess.run(["espeak-ng", "-v", "zh", "-p", PITCH.get(gender, "50"), "-s", "200", "-w", str(wav), "--stdin"],
                           input=text.encode("utf-8"), check=True)
            ogg = out / (name + ".ogg")
            # Mono, 16 kHz, the smallest Vorbis quality, the silence at both ends trimmed.
            subprocess.run(["sox", str(wav), "-r", "16000", "-c", "1", "-C", "0", str(ogg),
                            "silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%", "reverse"],
                           check=True)
            # In the content layout (`campus fmt`), so a fresh run leaves nothing to format.
            (out / (name + ".json")).write_text(
                '{ "name": "%s", "file": "%s%s.ogg" }\n' % (name, PREFIX, name), encoding="utf-8")
            seconds = float(subprocess.run(["soxi", "-D", str(ogg)], capture_output=True, text=True,
                                           check=True).stdout)
            print(f"{name}: {seconds:.2f} s  {text}")


if __name__ == "__main__":
    main()
