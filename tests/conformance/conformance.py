#!/usr/bin/python3
"""Conformance run over a folder of real-world MP3 files (see scripts/conformance.sh).

For every file, on temporary copies: open it in the editor window and press
"Write Tag" without changing anything, and once more after typing a new album.
Then check that
  taglib   - TagLib reads every ID3v2 frame it read before, with the same value;
  mutagen  - mutagen does the same;
  audio    - the bytes after the ID3v2 tag (without a final ID3v1 block) are
             the same, and no zero bytes were added in front of them;
  duration - ffprobe reports the same duration as for the original file
             with the same ID3v1 block (ffprobe counts the bytes of a block
             that follows a cut-off last frame as audio);
  stable   - writing the written file once more without a change gives the
             same bytes.
Frames that the editor drops by its rules for kept frames are listed, not
counted as failures. The output ends with one summary line; the exit status
is 1 when a file failed a check.
"""

import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

from mutagen.id3 import ID3, ID3NoHeaderError

NEW_ALBUM = "Conformance Album"
# ffprobe prints microseconds; a tag that grew or an ID3v1 block that was
# added does not move its figure, audio read from the wrong place does.
DURATION_TOLERANCE = 0.001
CHECKS = ("read", "write", "taglib", "mutagen", "audio", "duration", "stable")


def syncsafe(b):
    return (b[0] & 0x7F) << 21 | (b[1] & 0x7F) << 14 | (b[2] & 0x7F) << 7 | (b[3] & 0x7F)


def tag_header(data):
    """(major version, flags, end of the tag area) of a leading ID3v2 tag, or None."""
    if len(data) < 10 or data[:3] != b"ID3":
        return None
    major, flags = data[3], data[5]
    end = 10 + syncsafe(data[6:10])
    if major == 4 and flags & 0x10:
        end += 10
    return major, flags, min(end, len(data))


def raw_frame_flags(data):
    """Frame ID -> set of flag names, from a walk over the file's first tag.

    Only what the rules for kept frames look at: the discard-on-tag-alter
    flag, compression, encryption and grouping of version 2.3 frames, and
    "count N" for the N-th frame of one ID.
    """
    head = tag_header(data)
    out = {}
    if head is None or head[0] not in (3, 4):
        return out
    major, flags, end = head
    tag = data[10:end]
    if major == 3 and flags & 0x80:
        tag = tag.replace(b"\xff\x00", b"\xff")
    pos = 0
    if flags & 0x40 and len(tag) >= 4:
        pos = int.from_bytes(tag[:4], "big") + 4 if major == 3 else syncsafe(tag[:4])
    while pos + 10 <= len(tag):
        fid = tag[pos:pos + 4]
        if fid[0] == 0:
            break
        size = int.from_bytes(tag[pos + 4:pos + 8], "big") if major == 3 else syncsafe(tag[pos + 4:pos + 8])
        f1, f2 = tag[pos + 8], tag[pos + 9]
        names = out.setdefault(fid.decode("latin-1"), set())
        names.add("count %d" % (sum(1 for n in names if n.startswith("count")) + 1))
        if major == 3:
            if f1 & 0x80:
                names.add("discard-on-tag-alter")
            if f2 & 0x80:
                names.add("compressed")
            if f2 & 0x40:
                names.add("encrypted")
            if f2 & 0x20:
                names.add("grouped")
        else:
            if f1 & 0x40:
                names.add("discard-on-tag-alter")
        pos += 10 + size
    return out


def taglib_frames(tool, path):
    """(version text, [(key, value)]) as TagLib reads the file."""
    run = subprocess.run([tool, path], capture_output=True)
    lines = run.stdout.decode("utf-8", "replace").splitlines()
    if run.returncode != 0 or not lines:
        return "taglib error %d %s" % (run.returncode, " ".join(lines)[:200]), []
    frames = []
    for line in lines[1:]:
        parts = line.split("\t")
        if len(parts) == 3 and parts[0] == "frame":
            frames.append((parts[1], parts[2]))
    return lines[0], frames


def digest(data):
    return "%d bytes sha1 %s" % (len(data), hashlib.sha1(data).hexdigest()[:16])


def mutagen_value(frame):
    parts = []
    for field in list(frame._framespec) + list(getattr(frame, "_optionalspec", [])):
        name = field.name
        if name in ("encoding", "sub_frames") or not hasattr(frame, name):
            continue
        value = getattr(frame, name)
        if isinstance(value, bytes):
            value = digest(value) if len(value) > 32 else value.hex()
        parts.append("%s=%s" % (name, value))
    return " ".join(parts)


def mutagen_frames(path):
    try:
        tag = ID3(path, load_v1=False)
    except ID3NoHeaderError:
        return "no tag", []
    except Exception as e:  # a file mutagen refuses is reported, not fatal
        return "mutagen error: %s" % e, []
    frames = []

    def walk(frames_of, prefix):
        for frame in frames_of.values():
            key = prefix + frame.HashKey
            frames.append((key, mutagen_value(frame)))
            sub = getattr(frame, "sub_frames", None)
            if sub is not None:
                walk(sub, key + "/")

    walk(tag, "")
    return "version 2.%d" % tag.version[1], frames


def ffprobe_duration(path):
    run = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of",
                          "default=noprint_wrappers=1:nokey=1", path], capture_output=True)
    text = run.stdout.decode().strip()
    try:
        return float(text)
    except ValueError:
        return None


def audio_part(data):
    """(bytes after the ID3v2 tag without leading zeros and final ID3v1 block, leading zero count)."""
    head = tag_header(data)
    start = head[2] if head else 0
    end = len(data)
    if end - start >= 128 and data[end - 128:end - 125] == b"TAG":
        end -= 128
    audio = data[start:end]
    stripped = audio.lstrip(b"\0")
    return stripped, len(audio) - len(stripped)


def with_id3v1_of(original, written):
    """The original bytes ending in the written file's ID3v1 block instead of their own."""
    if len(written) < 128 or written[-128:-125] != b"TAG":
        return original
    if len(original) >= 128 and original[-128:-125] == b"TAG":
        original = original[:-128]
    return original + written[-128:]


def compare_frames(before, after, album_changed, version, flags):
    """Failures and rule-dropped frames between two frame lists of one oracle."""
    after_values = {}
    for key, value in after:
        after_values.setdefault(key, []).append(value)
    failures, dropped = [], []
    for key, value in before:
        survivors = after_values.get(key, [])
        if key == "TALB" and album_changed:
            if not any(v.endswith(NEW_ALBUM) or NEW_ALBUM in v for v in survivors):
                failures.append("TALB: new album not read, got %r" % survivors)
            continue
        if value in survivors:
            continue
        fid = key.split("/")[0][:4]
        why = None
        fflags = flags.get(fid, set())
        if "discard-on-tag-alter" in fflags:
            why = "flagged to be discarded when the tag is altered"
        elif version == "version 2.3" and fflags & {"compressed", "encrypted", "grouped"}:
            why = "a 2.3 frame marked %s" % ",".join(sorted(fflags & {"compressed", "encrypted", "grouped"}))
        elif version == "version 2.3" and fid in ("TSIZ", "RVAD", "EQUA"):
            why = "a 2.3 frame that has no 2.4 form"
        elif version == "version 2.2" and fid in ("TSI", "RVA", "EQU"):
            why = "a 2.2 frame that has no 2.4 form"
        elif fid in ("TDA", "TIM", "TDAT", "TIME") and "TDRC" in after_values:
            why = "date or time folded into TDRC"
        elif key == "TDRC" and any(v.startswith(value) for v in survivors):
            why = "completed by the date and time frames to %s" % " | ".join(short(v) for v in survivors)
        elif survivors and ("count 2" in fflags or [k for k, _ in before].count(key) > 1):
            why = "one of several frames of one ID; the later is kept"
        if why:
            dropped.append("%s %s (%s)" % (printable(key), short(value), why))
        elif survivors:
            failures.append("%s changed: %s -> %s" % (printable(key), short(value),
                                                        " | ".join(short(v) for v in survivors)))
        else:
            failures.append("%s lost: %s" % (printable(key), short(value)))
    return failures, dropped


def short(text, limit=70):
    return printable(repr(text if len(text) <= limit else text[:limit] + "..."))


def printable(text):
    """Control characters escaped, so that the output stays plain text."""
    return "".join(c if c.isprintable() else "\\x%02x" % ord(c) if ord(c) < 256 else "\\u%04x" % ord(c)
                   for c in text)


def run_driver(driver, path, album):
    args = [driver, path] + (["--album", album] if album else [])
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    try:
        run = subprocess.run(args, capture_output=True, env=env, timeout=120)
    except subprocess.TimeoutExpired:
        return -1, ["timed out"]
    lines = run.stdout.decode("utf-8", "replace").splitlines()
    if run.returncode < 0:
        lines.append("crashed with signal %d" % -run.returncode)
    return run.returncode, lines


def check_file(corpus_file, work, tools):
    name = os.path.basename(corpus_file)
    # The file list shows only "*.mp3" files.
    copy_name = name if name.lower().endswith(".mp3") else name + ".mp3"
    with open(corpus_file, "rb") as f:
        original = f.read()
    head = tag_header(original)
    kind = "no ID3v2 tag" if head is None else "ID3v2.%d, header flags 0x%02X" % (head[0], head[1])
    print("== %s (%d bytes, %s)" % (name, len(original), kind))

    result = {c: None for c in CHECKS}  # None: not run; True/False
    notes = []
    flags = raw_frame_flags(original)
    tl_version, tl_before = taglib_frames(tools["taglib"], corpus_file)
    mu_version, mu_before = mutagen_frames(corpus_file)
    dur_before = ffprobe_duration(corpus_file)
    audio_before, zeros_before = audio_part(original)
    print("   before: TagLib %s, %d frames; mutagen %s, %d frames; duration %s" %
          (tl_version, len(tl_before), mu_version, len(mu_before), fmt_duration(dur_before)))

    all_dropped = set()
    for label, album in (("unchanged", None), ("album changed", NEW_ALBUM)):
        folder = os.path.join(work, label.replace(" ", "-"))
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, copy_name)
        shutil.copyfile(corpus_file, path)
        code, lines = run_driver(tools["driver"], path, album)
        opened = "opened" in lines
        written = code == 0 and "written" in lines
        messages = [l for l in lines if l.startswith(("message:", "kept:", "timed out", "crashed", "error:"))]
        if result["read"] is not False:
            result["read"] = opened
        if not opened:
            print("   %s: FAIL read: the editor did not open the file; %s" % (label, "; ".join(messages) or lines))
            break
        if not written:
            result["write"] = False
            print("   %s: FAIL write: %s" % (label, "; ".join(messages) or lines))
            continue
        if result["write"] is None:
            result["write"] = True
        with open(path, "rb") as f:
            written_bytes = f.read()

        outcome = []
        for oracle, before, version, dump in (("taglib", tl_before, tl_version,
                                               lambda p: taglib_frames(tools["taglib"], p)),
                                              ("mutagen", mu_before, mu_version, mutagen_frames)):
            after_version, after = dump(path)
            failures, dropped = compare_frames(before, after, album is not None, version, flags)
            if "error" in after_version:
                failures.insert(0, "cannot read the written file: %s" % after_version)
            all_dropped.update("%s: %s" % (oracle, d) for d in dropped)
            ok = not failures
            result[oracle] = ok if result[oracle] is not False else False
            outcome.append("%s %s" % (oracle, "ok" if ok else "FAIL"))
            for failure in failures:
                notes.append("%s, %s: %s" % (label, oracle, failure))

        audio_after, zeros_after = audio_part(written_bytes)
        audio_ok = audio_after == audio_before and zeros_after <= zeros_before
        if not audio_ok:
            if audio_after != audio_before:
                notes.append("%s, audio: the bytes after the tag differ (%d before, %d after; %s)" %
                             (label, len(audio_before), len(audio_after), first_difference(audio_before, audio_after)))
            else:
                notes.append("%s, audio: %d zero bytes stand between the tag and the audio (%d before)" %
                             (label, zeros_after, zeros_before))
        result["audio"] = audio_ok if result["audio"] is not False else False
        outcome.append("audio %s" % ("ok" if audio_ok else "FAIL"))

        dur_after = ffprobe_duration(path)
        reference_path = os.path.join(folder, "reference-" + copy_name)
        with open(reference_path, "wb") as f:
            f.write(with_id3v1_of(original, written_bytes))
        dur_reference = ffprobe_duration(reference_path)
        if dur_reference is None or dur_after is None:
            dur_ok = dur_reference is None and dur_after is None
        else:
            dur_ok = abs(dur_after - dur_reference) <= DURATION_TOLERANCE
        if not dur_ok:
            notes.append("%s, duration: %s before (%s with the new ID3v1 block), %s after" %
                         (label, fmt_duration(dur_before), fmt_duration(dur_reference), fmt_duration(dur_after)))
        result["duration"] = dur_ok if result["duration"] is not False else False
        outcome.append("duration %s (%s)" % ("ok" if dur_ok else "FAIL", fmt_duration(dur_after)))
        if album is None:
            code, again = run_driver(tools["driver"], path, None)
            with open(path, "rb") as f:
                rewritten = f.read()
            stable = code == 0 and rewritten == written_bytes
            if not stable:
                head = tag_header(written_bytes)
                where = "changed the file (%d -> %d bytes, %s; the first write's tag area ends at byte %d)" % (
                    len(written_bytes), len(rewritten), first_difference(written_bytes, rewritten).replace(
                        "audio byte", "byte"), head[2] if head else 0)
                notes.append("%s, stable: a second write without a change %s" %
                             (label, where if code == 0 else "failed: %s" % "; ".join(again)))
            result["stable"] = stable
            outcome.append("stable %s" % ("ok" if stable else "FAIL"))
        kept = [l for l in messages if l.startswith("kept:")]
        print("   %s: %s; %d -> %d bytes%s" % (label, ", ".join(outcome), len(original), len(written_bytes),
                                              "; " + kept[0] if kept else ""))
        for m in messages:
            if not m.startswith("kept:"):
                print("   %s: %s" % (label, m))
    for d in sorted(all_dropped):
        print("   dropped or converted by the rules for kept frames: %s" % d)
    for n in notes:
        print("   FAIL %s" % n)
    return result


def fmt_duration(d):
    return "none" if d is None else "%.3f s" % d


def first_difference(a, b):
    n = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    return "first difference at audio byte %d" % n


def main():
    corpus, build = sys.argv[1], sys.argv[2]
    tools = {"driver": os.path.join(build, "tests", "tagvane_window_driver"),
             "taglib": os.path.join(build, "tests", "tagvane_taglib_dump")}
    for tool in tools.values():
        if not os.access(tool, os.X_OK):
            print("conformance: %s is missing; build the project first" % tool)
            return 2
    files = sorted(os.path.join(corpus, f) for f in os.listdir(corpus)
                   if f.lower().endswith((".mp3", ".id3")) and os.path.isfile(os.path.join(corpus, f)))
    print("Conformance run over %d files of %s" % (len(files), corpus))
    print("Each file: opened in the editor, written back unchanged with \"Write Tag\", "
          "and written once with the album changed to %r." % NEW_ALBUM)
    totals = {c: [0, 0, 0] for c in CHECKS}  # passed, failed, not run
    failed_files = []
    failed_by_check = {c: [] for c in CHECKS}
    with tempfile.TemporaryDirectory(prefix="tagvane-conformance-") as work:
        for i, f in enumerate(files):
            result = check_file(f, os.path.join(work, str(i)), tools)
            for c in CHECKS:
                totals[c][0 if result[c] else 1 if result[c] is False else 2] += 1
                if result[c] is False:
                    failed_by_check[c].append(os.path.basename(f))
            if not all(result[c] for c in CHECKS):
                failed_files.append(os.path.basename(f))
    for c in CHECKS:
        print("Failed %s: %s" % (c, ", ".join(failed_by_check[c]) or "none"))
    print("Files with a failure: %s" % (", ".join(failed_files) or "none"))
    print("Summary: %d files, %d passed every check, %d failed; " % (len(files), len(files) - len(failed_files),
                                                                    len(failed_files)) +
          "; ".join("%s %d passed %d failed%s" % (c, p, fl, " %d not run" % nr if nr else "")
                    for c, (p, fl, nr) in totals.items()))
    return 1 if failed_files else 0


if __name__ == "__main__":
    sys.exit(main())
