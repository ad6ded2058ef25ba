#!/bin/sh
# The whole-game run plays the story's close after the game's last level: a gameplay scene whose
# level controller has no graduation to play goes straight to the menu, and the run names it.
set -u
campus="$1"
content="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$content" "$work/content"
sed -i 's|"_LevelFailCutScene": "LevelFailCutScene",|"_LevelFailCutScene": "LevelFailCutScene"|; /"_Graduation": "Graduation"/d' \
  "$work/content/scenes/gameplay.json"
CAMPUS_CONTENT_DIR="$work/content" "$campus" verify --full >"$work/out" 2>&1
status=$?
cat "$work/out"
[ "$status" -eq 1 ] || { echo "expected exit status 1, got $status"; exit 1; }
grep -q 'Mode SeniorYear Level 5: the menu came without the graduation and credits played through' "$work/out" \
  || { echo "the message does not name the last level and the missing graduation"; exit 1; }
