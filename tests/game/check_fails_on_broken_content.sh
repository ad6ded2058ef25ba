#!/bin/sh
# `campus check` fails (exit status 2) on broken content, naming the file and the place, without
# playing: a walkthrough step naming an object the gameplay scene lacks, a scene reference to no
# object, a picture, a model or a sound file that is not there (or not inside the content), and a
# picture that is no PNG.
set -u
campus="$1"
content="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
expect_fault() {  # file, from, to, text the message must hold[, a file of the copy to spoil]
    rm -rf "$work/content"
    cp -r "$content" "$work/content"
    sed -i "s|$2|$3|" "$work/content/$1"
    [ $# -lt 5 ] || echo "not a picture" >"$work/content/$5"
    CAMPUS_CONTENT_DIR="$work/content" "$campus" check >"$work/out" 2>&1
    rc=$?
    cat "$work/out"
    [ "$rc" -eq 2 ] || { echo "broken $1: expected exit status 2, got $rc"; status=1; }
    grep -qF "$4" "$work/out" || { echo "broken $1: the message does not say \"$4\""; status=1; }
}
expect_fault walkthroughs/freshman_1.json '"./Step3/Zone"' '"./Step4/Zone"' \
    'walkthroughs/freshman_1.json:/sequences/to the classroom/8 (used at walkthroughs/freshman_1.json:/paths/0/steps/0): no object at "Levels/Freshman/Level1/Step4/Zone"'
expect_fault scenes/gameplay.json '"HUD/Timer"' '"HUD/Clock"' 'scenes/gameplay.json: /objects/'
expect_fault scenes/splash.json '"pictures/splash_logo.png"' '"pictures/no_logo.png"' \
    'scenes/splash.json: /objects/2/children/0/components/1/sprite: picture pictures/no_logo.png does not exist'
expect_fault prefabs/campus.json '"models/bench.glb"' '"models/no_bench.glb"' ': model models/no_bench.glb does not exist'
expect_fault audio/buy.json '"audio/buy.wav"' '"audio/no_buy.wav"' 'audio/buy.json: /file: sound audio/no_buy.wav does not exist'
expect_fault audio/buy.json '"audio/buy.wav"' '"../../etc/buy.wav"' \
    'audio/buy.json: /file: sound ../../etc/buy.wav is not a path inside the content folder'
expect_fault scenes/splash.json 'x' 'x' \
    'scenes/splash.json: /objects/2/children/0/components/1/sprite: picture pictures/splash_logo.png is not a PNG picture' \
    pictures/splash_logo.png
exit $status
