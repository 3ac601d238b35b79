#!/usr/bin/env bash
# Starts and closes the program three times under a real window manager
# (openbox on Xvfb) and checks that the window comes back where it was left:
# the position in the settings file does not move from one run to the next.
set -euo pipefail
exe=$1
for tool in Xvfb openbox xdotool; do
  command -v $tool >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The program keeps its settings beside a copy of itself.
cp "$exe" "$work/tagvane"
printf '[Position]\nLeft=240\nTop=170\n' > "$work/tagvane.ini"

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
openbox --sm-disable >/dev/null 2>&1 & pids+=($!)
sleep 1

export QT_QPA_PLATFORM=xcb HOME=$work XDG_RUNTIME_DIR=$work
position() { sed -n 's/^Left=//p; s/^Top=//p' "$work/tagvane.ini" | paste -sd, -; }
for run in 1 2 3; do
  "$work/tagvane" >/dev/null 2>&1 & app=$!
  # A search can trip over a window that goes away meanwhile; it is tried again.
  win=
  for _ in $(seq 100); do
    win=$(xdotool search --onlyvisible --name 'Tagvane v1.2' 2>/dev/null | head -1) && [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "run $run: no window"; exit 1; }
  sleep 2 # the window manager has framed and placed it
  for _ in $(seq 20); do
    xdotool windowactivate --sync "$win" key --clearmodifiers ctrl+q 2>/dev/null && break
    sleep 0.2
  done
  for _ in $(seq 100); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
  if kill -0 $app 2>/dev/null; then kill $app; echo "run $run: the program did not end on Ctrl+Q"; exit 1; fi
  echo "run $run: Left,Top = $(position)"
  [ "$(position)" = "240,170" ] || { echo "the window moved"; exit 1; }
done
echo "the window stayed at 240,170 for three runs"
