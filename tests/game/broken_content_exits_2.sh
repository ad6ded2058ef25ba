#!/bin/sh
# Broken content (a binding to a method that does not exist) stops `campus play` with exit status 2
# and a message naming the file and the place in it.
set -u
campus="$1"
content="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$content" "$work/content"
sed -i 's/"DeductMoney"/"DeductMoneyTwice"/' "$work/content/levels/freshman_1.json"
CAMPUS_CONTENT_DIR="$work/content" "$campus" play --mode 0 --level 0 --data-dir "$work/data" >"$work/out" 2>&1
status=$?
cat "$work/out"
[ "$status" -eq 2 ] || { echo "expected exit status 2, got $status"; exit 1; }
grep -q 'levels/freshman_1.json: /objects/0/children/[0-9]*/params/actions/[0-9]*/method: GamePlayManager has no bindable method "DeductMoneyTwice"' "$work/out" \
  || { echo "the message does not name the file and the place"; exit 1; }
