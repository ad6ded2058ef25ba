#!/bin/sh
# `campus fmt --check` fails on a content file that is not in the layout and names it; `campus fmt`
# rewrites it, after which the check passes and the data is the same.
set -u
campus="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/prefabs"
printf '{"objects": [\n  {"name": "Gate", "transform": {"position": [\n0,\n0,\n12]}}]}\n' >"$work/prefabs/gate.json"
printf '{ "scenes": ["scenes/a.json"] }\n' >"$work/build.json"

"$campus" fmt --check "$work" >"$work/out" 2>&1
status=$?
cat "$work/out"
[ "$status" -eq 1 ] || { echo "expected exit status 1, got $status"; exit 1; }
grep -q "prefabs/gate.json: not in the content layout" "$work/out" || { echo "the file is not named"; exit 1; }
if grep -q "build.json" "$work/out"; then echo "a file in the layout was named"; exit 1; fi

"$campus" fmt "$work" >/dev/null || { echo "campus fmt failed"; exit 1; }
"$campus" fmt --check "$work" || { echo "the check fails after formatting"; exit 1; }
grep -q '"transform": { "position": \[0, 0, 12\] }' "$work/prefabs/gate.json" || { echo "not rewritten"; exit 1; }
