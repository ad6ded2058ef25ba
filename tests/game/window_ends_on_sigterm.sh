#!/bin/sh
# SIGTERM ends the window within a second with its store closed (no write-ahead log left beside
# it): while a level plays, while a content error shows, and after reloads of changed content.
# Runs under a virtual X server; skipped (77) where there is none.
#   window_ends_on_sigterm.sh CAMPUS CONTENT
set -u
campus=$1
content=$2
command -v xvfb-run >/dev/null 2>&1 || { echo "no xvfb-run: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$content" "$work/content"
level="$work/content/levels/freshman_1.json"
cp "$level" "$work/good.json"
sed 's/"DeductMoney"/"DeductMoneyTwice"/' "$work/good.json" >"$work/broken.json"

# A failed case ends its window too, so no game is left running after the test.
stop_window() {
  [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "${xvfb:-}" ] && wait "$xvfb" 2>/dev/null
  return 0
}

# Waits (up to 30 s) until the run's output holds `count` lines matching `pattern`.
wait_for() {
  tries=0
  while [ "$(grep -c "$2" "$work/out")" -lt "$3" ]; do
    tries=$((tries + 1))
    [ $tries -lt 300 ] || { echo "$1: never saw $3 of \"$2\":"; cat "$work/out"; stop_window; exit 1; }
    sleep 0.1
  done
}

# One window under its own X server, ended by SIGTERM; `expected` is its exit status.
ended() {
  what=$1 expected=$2 script=$3
  rm -rf "$work/data" && mkdir "$work/data"
  # Under the address sanitizer the system's display and bus libraries, which SDL loads, keep
  # allocations to the end: their leak report is not the game's, so leaks go unchecked here.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" xvfb-run -a -s "-screen 0 640x480x24" sh -c '
    CAMPUS_CONTENT_DIR="$1/content" "$2" window --watch --mode 0 --level 0 --data-dir "$1/data" >"$1/out" 2>&1 &
    echo $! >"$1/pid"
    wait $!
    echo $? >"$1/rc"' sh "$work" "$campus" &
  xvfb=$!
  while [ ! -s "$work/pid" ]; do sleep 0.05; done
  pid=$(cat "$work/pid")
  eval "$script"
  sleep 1
  start=$(date +%s%N)
  kill -TERM "$pid"
  while kill -0 "$pid" 2>/dev/null; do
    [ $(( $(date +%s%N) - start )) -lt 1000000000 ] || { echo "$what: still running 1 s after SIGTERM"; kill -KILL "$pid"; exit 1; }
    sleep 0.02
  done
  wait $xvfb
  ms=$(( ($(date +%s%N) - start) / 1000000 ))
  status=$(cat "$work/rc")
  rm -f "$work/pid" "$work/rc"
  [ "$status" = "$expected" ] || { echo "$what: exit status $status, expected $expected:"; tail -20 "$work/out"; exit 1; }
  [ -e "$work/data/settings.db-wal" ] && { echo "$what: the store was left open (its -wal is there)"; exit 1; }
  "$campus" prefs --data-dir "$work/data" >/dev/null || { echo "$what: the store does not read back"; exit 1; }
  echo "$what: ended ${ms} ms after SIGTERM"
}

ended "a level playing" 0 'wait_for "a level playing" "GameStart\|OneDialogue" 1'
cp "$work/broken.json" "$level"
ended "a content error showing" 2 'wait_for "a content error" "content error" 1'
cp "$work/good.json" "$level"
ended "after two reloads" 0 'wait_for "start" "quality level" 1
  cp "$work/broken.json" "$level"; wait_for "reload to broken content" "content error" 1
  cp "$work/good.json" "$level"; wait_for "reload to good content" "quality level" 2'
