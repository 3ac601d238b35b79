#!/usr/bin/env bash
# Conformance run over a folder of real-world MP3 files: every file is opened
# in the editor window and written back with "Write Tag", unchanged and with
# the album changed, on temporary copies; TagLib, mutagen and ffprobe then
# check that frames, audio bytes and duration survived. The files themselves
# are never changed and nothing of them is kept.
#
#   scripts/conformance.sh [CORPUS_FOLDER]
#
# CORPUS_FOLDER defaults to ../shared/corpus beside the project root. When it
# is missing, the run says so and ends with status 0. TAGVANE_BUILD_DIR names
# the build folder (default: build); its two conformance tools are built
# when missing. The output ends with one summary line; the status is 1 when
# a file failed a check.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
corpus="${1:-$root/../shared/corpus}"
build="${TAGVANE_BUILD_DIR:-$root/build}"

if [ ! -d "$corpus" ]; then
  echo "conformance: SKIPPED, no corpus folder at $corpus"
  exit 0
fi
corpus="$(cd "$corpus" && pwd)"

if [ ! -x "$build/tests/tagvane_window_driver" ] || [ ! -x "$build/tests/tagvane_taglib_dump" ]; then
  [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
  cmake --build "$build" -j2 --target tagvane_window_driver tagvane_taglib_dump >/dev/null
fi

# Debian's interpreter, which has python3-mutagen.
exec /usr/bin/python3 "$root/tests/conformance/conformance.py" "$corpus" "$build"
