#!/usr/bin/python3
"""Mutagen as a second, independent reader and writer of ID3v2 tags.

  mutagen_tool.py dump FILE   prints the file's ID3v2 frames as JSON
  mutagen_tool.py make FILE   reads frames as JSON from standard input and
                              writes them as the file's ID3v2 tag

A frame in either direction is an object with "id" and, where the frame has
them, "encoding" (the text encoding byte), "text" (a list of strings),
"desc", "lang", "url", "owner", "mime", "type" and "data" (hex); "make" passes
any other key to the frame as mutagen names it. "make" takes
{"version": 3 or 4, "frames": [...]}; "dump" gives {"version": [2, N, 0],
"frames": [...]} in the order mutagen read them, or {"version": null,
"frames": []} for a file without a tag.
"""

import json
import sys

from mutagen.id3 import ID3, ID3NoHeaderError, Frames


def frame_to_json(frame):
    out = {"id": frame.FrameID}
    if hasattr(frame, "encoding"):
        out["encoding"] = int(frame.encoding)
    for attr in ("desc", "lang", "url", "owner", "mime"):
        if hasattr(frame, attr):
            value = getattr(frame, attr)
            out[attr] = value if isinstance(value, str) else value.decode("latin-1")
    if hasattr(frame, "type"):
        out["type"] = int(frame.type)
    if hasattr(frame, "text"):
        # Lyrics hold one string, text frames and comments a list.
        text = frame.text
        out["text"] = [str(t) for t in text] if isinstance(text, list) else [str(text)]
    if hasattr(frame, "data"):
        out["data"] = bytes(frame.data).hex()
    return out


def dump(path):
    try:
        tags = ID3(path, translate=False)
    except ID3NoHeaderError:
        return {"version": None, "frames": []}
    return {"version": list(tags.version), "frames": [frame_to_json(f) for f in tags.values()]}


def json_to_frame(described):
    kind = Frames[described["id"]]
    # Other keys go to the frame as they are (GEOB's "filename", TIPL's "people").
    args = {key: value for key, value in described.items() if key not in ("id", "text", "data")}
    if "text" in described:
        text = described["text"]
        # Lyrics and terms of use hold one string; text frames and comments a list.
        args["text"] = "\0".join(text) if described["id"] in ("USLT", "USER") else text
    if "data" in described:
        args["data"] = bytes.fromhex(described["data"])
    return kind(**args)


def make(path, request):
    tags = ID3()
    for described in request["frames"]:
        tags.add(json_to_frame(described))
    tags.save(path, v2_version=request.get("version", 4), v1=0)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("dump", "make"):
        sys.stderr.write(__doc__)
        return 2
    if sys.argv[1] == "dump":
        # UTF-8 whatever the locale of the caller.
        text = json.dumps(dump(sys.argv[2]), ensure_ascii=False) + "\n"
        sys.stdout.buffer.write(text.encode("utf-8"))
    else:
        make(sys.argv[2], json.loads(sys.stdin.buffer.read().decode("utf-8")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
