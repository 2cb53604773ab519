#!/usr/bin/env bash
# End-to-end behaviours of the built installer on Xvfb with the sdl back end, driven by xdotool:
# the slides change, a button lights under the pointer and fades after it leaves, a cancelled
# install leaves no partial file, a missing volume is reported, and Exit shows the
# farewell and ends the program about six seconds later with its temporary files gone.
# Exits 77 (skipped) without Xvfb.
# scenarios.sh SOURCE-DIR WORK-DIR KUVINSTALLER-BASE MKINSTALLER ACETOOL MAKE-DEMO-CONTENT XSHOT
set -uo pipefail
source_dir=$1 work=$2 base=$3 mkinstaller=$4 acetool=$5 make_content=$6 xshot=$7
source "$source_dir/scripts/xsession.sh"
xsession_require
rm -rf "$work"
mkdir -p "$work/release"
"$make_content" "$work/content" 30 >/dev/null || fail "no demo content"
(cd "$work/content" && "$acetool" c "$work/release/kv.ace" --volumes 44 ./* >/dev/null) || fail "no archive"
"$mkinstaller" "$source_dir/resources/release" "$base" "$work/release/kuvinstaller" >/dev/null || fail "no installer"
xsession_start

# Every file installed into $1 is complete: identical to the demo content.
only_complete_files() {
    local file
    while IFS= read -r -d '' file; do
        cmp -s "$file" "$work/content/${file#"$1"/}" || fail "partial or wrong file ${file#"$1"/}"
    done < <(find "$1" -type f -print0)
}
# Answers every box until none comes for two seconds.
answer_all_boxes() {
    local box
    while box=$(wait_window Error 20) || box=$(wait_window 'Extraction successful' 1); do
        answer_box "$box"
    done
}

echo "== the slides change, and a button lights under the pointer and fades after it leaves"
start_installer "$work/release/kuvinstaller" "$work/slides"
point 300 20
sleep 1
screen_first=$(mean 250 210 220 160)
shot slide-first
sleep 9.5
screen_next=$(mean 250 210 220 160)
shot slide-next
[ "$(difference "$screen_first" "$screen_next")" -gt 30 ] ||
    fail "the screen area did not change from slide 1 ($screen_first) to slide 2 ($screen_next)"
button_idle=$(mean 52 288 70 19)
point $INSTALL_BUTTON
sleep 0.5
button_lit=$(mean 52 288 70 19)
shot button-lit
point 300 20
sleep 1
button_faded=$(mean 52 288 70 19)
shot button-faded
echo "   Install button: $button_idle idle, $button_lit under the pointer, $button_faded after it left"
[ "$(difference "$button_idle" "$button_lit")" -gt 20 ] || fail "the Install button did not light"
[ "$(difference "$button_idle" "$button_faded")" -lt 6 ] || fail "the Install button did not fade back"

echo "== Exit shows the farewell and the window goes about six seconds later"
started=$(date +%s%N)
click $EXIT_BUTTON 1
shot farewell
wait_installer_end 150 || fail "the installer did not end"
seconds=$(( ($(date +%s%N) - started) / 1000000 ))
echo "   ended $seconds ms after the Exit click"
[ "$seconds" -ge 5500 ] && [ "$seconds" -le 9000 ] || fail "the farewell lasted $seconds ms"
[ -z "$(ls -A "$work/slides/tmp")" ] || fail "temporary files left: $(ls "$work/slides/tmp")"

echo "== a cancelled install leaves no partial file"
start_installer "$work/release/kuvinstaller" "$work/cancel"
to_page3
point $NEXT_BUTTON
sleep 0.3
# The installer is held still while the clicks on Install and then on Cancel queue up, so that the
# cancel reaches it at the install's first pump, however fast the install would be.
kill -STOP "$installer_pid"
xdotool click 1 mousemove $((x0 + 278)) $((y0 + 375)) click 1
sleep 0.3
kill -CONT "$installer_pid"
box=$(wait_window Error 300) || fail "no box after the cancel"
shot cancelled
answer_all_boxes
grep -q $'\tCancelled$' "$work/cancel/boxes" || fail "the boxes said: $(cat "$work/cancel/boxes")"
target=$work/cancel/home/Games/Default
only_complete_files "$target"
installed=$(find "$target" -type f | wc -l)
total=$(find "$work/content" -type f | wc -l)
echo "   $installed of $total files installed before the cancel, each of them complete"
[ "$installed" -lt "$total" ] || fail "the install ended before the cancel"
click $EXIT_BUTTON 1
wait_installer_end 150 || fail "the installer did not end"

echo "== a missing volume is reported"
mkdir -p "$work/missing"
cp "$work/release/kuvinstaller" "$work/missing/"
for volume in "$work/release"/kv.*; do ln -s "$volume" "$work/missing/"; done
rm "$work/missing/kv.c20"
start_installer "$work/missing/kuvinstaller" "$work/missing/run"
to_page3
click $NEXT_BUTTON 0.3
box=$(wait_window Error 600) || fail "no box for the missing volume"
shot missing-volume
answer_all_boxes
grep -qF "$(printf "Error\tCan't find file $work/missing/kv.c20.\\\\rProcess stopped...")" "$work/missing/run/boxes" ||
    fail "the boxes said: $(cat "$work/missing/run/boxes")"
only_complete_files "$work/missing/run/home/Games/Default"
echo "   reported: $(grep "find file" "$work/missing/run/boxes" | cut -f2)"
click $EXIT_BUTTON 1
wait_installer_end 150 || fail "the installer did not end"
echo "== all behaviours as expected"
