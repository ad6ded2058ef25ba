#!/bin/sh
# The whole-game run compares what each end screen shows with what it pays: a completion screen
# whose coin line shows the trophies stops the run at the first level, exit status 1, naming it.
set -u
campus="$1"
content="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$content" "$work/content"
sed -i 's|"_CoinsRewardText": "./GameCompleteScreen/CoinsReward"|"_CoinsRewardText": "./GameCompleteScreen/TrophiesReward"|' \
  "$work/content/prefabs/hud.json"
CAMPUS_CONTENT_DIR="$work/content" "$campus" verify --full >"$work/out" 2>&1
status=$?
cat "$work/out"
[ "$status" -eq 1 ] || { echo "expected exit status 1, got $status"; exit 1; }
grep -q 'Mode Freshman Level 1: the end screen shows 20 coins and 20 trophies but paid 2000 and 20' "$work/out" \
  || { echo "the message does not name the level and the payout"; exit 1; }
grep -q '^verify --full: 1 mismatch after 1 plays$' "$work/out" || { echo "no verdict"; exit 1; }
