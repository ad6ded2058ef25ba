#!/bin/sh
# The game's opening cut scene plays once per installation, also when the game is killed while it
# plays: the run is killed with SIGKILL after the opening's first line, and the next run of the same
# installation goes straight to the level.
#   opening_cut_scene_once_after_kill.sh CAMPUS
campus=$1
data=$(mktemp -d)
out=$data/run.out
trap 'rm -rf "$data"' EXIT

killed=0
attempt=0
while [ $attempt -lt 20 ] && [ $killed -eq 0 ]; do
  attempt=$((attempt + 1))
  rm -f "$data"/settings.db* "$out"
  # Millisecond frames stretch the opening over enough wall time to kill the run inside it. stdbuf
  # preloads its line-buffering library, which the address sanitizer's runtime must be told to allow.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" stdbuf -oL "$campus" play --mode 0 --level 0 --frame-ms 1 --max-seconds 60 --data-dir "$data" >"$out" 2>&1 &
  pid=$!
  while kill -0 $pid 2>/dev/null && ! grep -q OneDialogueComplete "$out"; do :; done
  kill -KILL $pid 2>/dev/null
  wait $pid 2>/dev/null
  # Killed inside the opening: its first line was done, the conversation had not closed.
  if grep -q OneDialogueComplete "$out" && ! grep -q AllDialoguesComplete "$out"; then killed=1; fi
done
[ $killed -eq 1 ] || { echo "never caught the run inside the opening in $attempt tries"; exit 1; }

"$campus" prefs --data-dir "$data" | grep -qx 'StartingCutScene=1' ||
  { echo "the opening was not remembered: $("$campus" prefs --data-dir "$data")"; exit 1; }
"$campus" play --mode 0 --level 0 --max-seconds 12 --data-dir "$data" >"$out" 2>&1
grep -q OneDialogueComplete "$out" && { echo "the opening played again:"; cat "$out"; exit 1; }
grep -q GameStart "$out" || { echo "the level did not start:"; cat "$out"; exit 1; }
echo "opening killed after try $attempt; the next run went straight to the level"
