#!/usr/bin/env bash
# End-to-end: the built installer on Xvfb with the sdl back end, used with the keyboard alone and
# the pointer kept off its windows, so that the keys reach them only through the focus they take
# when mapped. A whole install by keys (Return through the pages, Return on the question and on
# the success box, Escape to Exit, the farewell), then a Tab walk on page 2 that checks the focus
# marker of each button in turn from the pixels of the button areas, and the folder field taking
# its keys in its turn; then the install again under a window manager. Exits 77 (skipped) without
# Xvfb.
# keys.sh SOURCE-DIR WORK-DIR KUVINSTALLER-BASE MKINSTALLER ACETOOL MAKE-DEMO-CONTENT XSHOT
set -uo pipefail
source_dir=$1 work=$2 base=$3 mkinstaller=$4 acetool=$5 make_content=$6 xshot=$7
source "$source_dir/scripts/xsession.sh"
xsession_require
make_small_release
xsession_start

# A whole install in run folder $1 by keys: Return through the pages, on the question and on the
# success box, then Escape at rest, which is Exit, and the farewell.
install_by_keys() {
    local run=$1 box target boxes started milliseconds
    start_by_keys "$run" "$work/release/kuvinstaller"
    shot start
    press Return
    shot page1
    press Return
    shot page2
    press Return # Next: the directory does not exist yet
    box=$(wait_window 'Create Directory?' 50) || fail "Return did not lead through pages 1 and 2 to the question"
    sleep 0.5
    shot question
    press Return # Yes, the default button
    target=$run/home/Games/Default
    for _ in $(seq 30); do [ -d "$target" ] && break; sleep 0.1; done
    [ -d "$target" ] || fail "Return on the question did not make $target"
    shot page3
    press Return # Install
    box=$(wait_window 'Extraction successful' 3000) || fail "Return on page 3 did not install"
    sleep 0.5
    shot success
    press Return # OK
    wait_window 'Extraction successful' 1 >/dev/null && fail "Return did not answer the success box"
    shot idle-again
    diff -r "$work/content" "$target" >/dev/null || fail "the installed files differ from the demo content"
    echo "   installed $(find "$target" -type f | wc -l) files, identical to the content"
    boxes=$(cat "$run/boxes")
    [ "$boxes" = "$(printf '%s\t%s\n' 'Create Directory?' 'Directory does not exist.\rDo you want to create it?' \
                      'Extraction successful' 'Extraction successful\r\rRemember, if you like this release please buy it!')" ] ||
        fail "expected the question and the success box; the boxes said: $boxes"

    # A farewell asked for during a slide's transition is dropped, so it is asked again after a
    # while, as a user would.
    started=$(date +%s%N)
    press Escape
    shot farewell
    if ! wait_installer_end 120; then
        echo "   Escape was dropped (a slide's transition was running); pressing it again"
        started=$(date +%s%N)
        press Escape
        wait_installer_end 150 || fail "Escape did not end the installer through the farewell"
    fi
    milliseconds=$(( ($(date +%s%N) - started) / 1000000 ))
    echo "   ended $milliseconds ms after Escape"
    [ "$milliseconds" -ge 5500 ] && [ "$milliseconds" -le 9000 ] || fail "the farewell lasted $milliseconds ms"
    [ -z "$(ls -A "$run/tmp")" ] || fail "temporary files left: $(ls -A "$run/tmp")"
}

echo "== a whole install with the keyboard alone"
install_by_keys "$work/install"

echo "== Tab walks the buttons of page 2 and the folder field, with a marker on the focused button"
run=$work/tab
start_by_keys "$run" "$work/release/kuvinstaller"
press Return Return
shot tab-page2
# name X Y: where each button's dotted marker has its first two pixels (window coordinates): the
# image buttons' along their edge, the flat buttons' two pixels inside it.
buttons=("ReadNFO 24 247" "Install 48 284" "Exit 94 321" "Back 246 367" "Next 411 367")
# Whether button X Y shows the marker: two neighbouring pixels, one white and one black.
marked() {
    local pair
    pair="$(mean "$1" "$2" 1 1) $(mean $(($1 + 1)) "$2" 1 1)"
    [ "$pair" = "255 255 255 0 0 0" ] || [ "$pair" = "0 0 0 255 255 255" ]
}
# Fails unless exactly the button named $1 (none for "") carries the marker.
only_marked() {
    local entry name x y
    for entry in "${buttons[@]}"; do
        read -r name x y <<<"$entry"
        if [ "$name" = "$1" ]; then
            marked "$x" "$y" || fail "$name has no focus marker ($2)"
        else
            marked "$x" "$y" && fail "$name shows a focus marker while ${1:-nothing} has the focus ($2)"
        fi
    done
    return 0
}
only_marked "" "before the first Tab"
for name in ReadNFO Install Exit Field Back Next ReadNFO; do
    press Tab
    shot "tab-$name"
    if [ "$name" = Field ]; then only_marked "" "the folder field's turn"; else only_marked "$name" "Tab"; fi
    echo "   Tab: $name"
done
press shift+Tab
only_marked Next "Shift+Tab"
press shift+Tab shift+Tab
only_marked "" "Shift+Tab to the folder field"
# The field has the keys: End, then a character typed at the end of the proposed directory.
press End
xdotool type --delay 100 2
sleep 0.5
shot field-typed
press Return
box=$(wait_window 'Create Directory?' 50) || fail "Return in the folder field did not press Next"
press Return
for _ in $(seq 30); do [ -d "$run/home/Games/Default2" ] && break; sleep 0.1; done
[ -d "$run/home/Games/Default2" ] || fail "the typed directory Default2 was not made: $(ls "$run/home/Games")"
echo "   the folder field took the typed 2, and Return there pressed Next"
# Page 3 covers the field: keys typed there change nothing.
xdotool type --delay 100 x
press Escape
shot back-to-page2
press Return
box=$(wait_window 'Create Directory?' 20) && fail "a key typed on page 3 reached the covered folder field"
[ -z "$(ls -d "$run/home/Games"/*x* 2>/dev/null)" ] || fail "made $(ls "$run/home/Games")"
kill -KILL "$installer_pid"
wait "$installer_pid" 2>/dev/null
installer_pid=

# Under a reparenting window manager the window's frame is mapped after the window itself: taking
# the focus too early would end the program with an X error.
if command -v openbox >/dev/null; then
    echo "== the same install under a window manager (openbox)"
    openbox >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    sleep 1
    install_by_keys "$work/install-wm"
    kill "$wm_pid"
    wait "$wm_pid" 2>/dev/null
else
    echo "SKIPPED: the install under a window manager: openbox is not installed" | tee /dev/stderr
fi
echo "== the keyboard alone does it all"
