#!/bin/sh
# `campus schema --check` fails on a schema file that no longer matches the component types and
# names it; `campus schema FILE` brings it up to date.
set -u
campus="$1"
content="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed 's/"GamePlayManager"/"GamePlayManagerOld"/' "$content/schema.json" >"$work/schema.json"
cmp -s "$content/schema.json" "$work/schema.json" && { echo "the fixture did not change the schema"; exit 1; }

"$campus" schema --check "$work/schema.json" >"$work/out" 2>&1
status=$?
cat "$work/out"
[ "$status" -eq 1 ] || { echo "expected exit status 1, got $status"; exit 1; }
grep -q "$work/schema.json: out of date" "$work/out" || { echo "the file is not named"; exit 1; }

"$campus" schema "$work/schema.json" >/dev/null || { echo "campus schema failed"; exit 1; }
"$campus" schema --check "$work/schema.json" || { echo "still stale after writing"; exit 1; }
