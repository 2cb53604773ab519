#!/usr/bin/env bash
# End-to-end behaviours of the built installer on Xvfb with the sdl back end, driven by xdotool:
# the slides change, a button lights under the pointer and fades after it leaves, a cancelled
# install leaves no partial file, and Exit shows the farewell and ends the program about six seconds
# later with its temporary files gone. A missing volume, a volume cut short and (as root, in a mount
# namespace of the installer's own) too little free space are refused before anything is written;
# a disk that fills up during the install and a read-only destination end in their message with
# only complete files installed. Exits 77 (skipped) without Xvfb.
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

# Every file that exists under $1 is complete: identical to the demo content (a file left under a
# temporary name fails too, as it has no counterpart there).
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
# Ends the installer at once, where the way out after the box is not what is tested.
kill_installer() {
    kill -KILL "$installer_pid"
    wait "$installer_pid" 2>/dev/null
    installer_pid=
}
# Apart from the question that creates the directory, the run in folder $1 showed one box: an
# error box saying $2. A box that followed the answered one would already be in the log.
only_error_box() {
    [ "$(grep -v '^Create Directory?' "$1/boxes")" = "$(printf 'Error\t%s' "$2")" ] ||
        fail "expected the one error box \"$2\"; the boxes said: $(cat "$1/boxes")"
}
# A test may mount file systems only as root, in a mount namespace of its own; why it cannot.
cannot_mount=
mkdir -p "$work/probe"
if [ "$(id -u)" -ne 0 ]; then
    cannot_mount="not running as root"
elif ! unshare -m sh -c 'mount -t tmpfs -o size=64k kuv-probe "$1" && mount --bind "$1" "$1" &&
                         mount -o remount,bind,ro "$1"' sh "$work/probe" 2>"$work/probe.err"; then
    cannot_mount="mounting in a new mount namespace failed: $(head -1 "$work/probe.err")"
fi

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
exit_through_farewell "$work/slides/tmp"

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
exit_installer || fail "the installer did not end"

echo "== a missing volume is refused before anything is written"
mkdir -p "$work/missing"
cp "$work/release/kuvinstaller" "$work/missing/"
for volume in "$work/release"/kv.*; do ln -s "$volume" "$work/missing/"; done
rm "$work/missing/kv.c20"
# With a log (--log), which the window keeps too.
start_installer "$work/missing/kuvinstaller" "$work/missing/run" sh -c 'exec "$1" --log "$0"' "$work/missing/run.log"
to_page3
click $NEXT_BUTTON 0.3
box=$(wait_window Error 600) || fail "no box for the missing volume"
shot missing-volume
answer_all_boxes
only_error_box "$work/missing/run" "Can't find file $work/missing/kv.c20.\\rProcess stopped..."
[ -z "$(ls -A "$work/missing/run/home/Games/Default")" ] || fail "written: $(ls -A "$work/missing/run/home/Games/Default")"
grep -qF "message Error: Can't find file $work/missing/kv.c20." "$work/missing/run.log" ||
    fail "the log lacks the box: $(cat "$work/missing/run.log")"
echo "   reported: $(grep "find file" "$work/missing/run/boxes" | cut -f2)"
exit_installer || fail "the installer did not end"

echo "== a volume cut short is refused before anything is written"
# kv.c05 lies inside the large stored movie; its second half is gone.
run=$work/truncated/run
mkdir -p "$work/truncated"
cp "$work/release/kuvinstaller" "$work/truncated/"
for volume in "$work/release"/kv.*; do ln -s "$volume" "$work/truncated/"; done
rm "$work/truncated/kv.c05"
head -c $(($(stat -c %s "$work/release/kv.c05") / 2)) "$work/release/kv.c05" >"$work/truncated/kv.c05"
start_installer "$work/truncated/kuvinstaller" "$run"
to_page3
click $NEXT_BUTTON 0.3
box=$(wait_window Error 600) || fail "no box for the truncated volume"
shot truncated-volume
answer_box "$box"
only_error_box "$run" "CRC error"
[ -z "$(ls -A "$run/home/Games/Default")" ] || fail "written: $(ls -A "$run/home/Games/Default")"
kill_installer

if [ -z "$cannot_mount" ]; then
    echo "== too little free space is refused on page 3 before anything is written"
    # The games folder is a 6 MB tmpfs in the installer's own mount namespace: 30 MB do not fit.
    run=$work/small
    start_installer "$work/release/kuvinstaller" "$run" \
        unshare -m sh -c 'mount -t tmpfs -o size=6m kuv-small "$1" && shift && exec "$@"' sh "$run/home/Games"
    to_page3
    click $NEXT_BUTTON 0.3
    box=$(wait_window Error 100) || fail "no box for too little space"
    shot too-little-space
    answer_box "$box"
    grep -qE "^Error	Not enough free disk space in $run/home/Games/Default: [0-9]+ MB needed, [0-6] MB free\.$" \
        "$run/boxes" || fail "the boxes said: $(cat "$run/boxes")"
    # Still on page 3: Install again says the same.
    click $NEXT_BUTTON 0.3
    box=$(wait_window Error 100) || fail "Install was not on page 3 any more"
    answer_box "$box"
    [ "$(grep -c "Not enough free disk space" "$run/boxes")" = 2 ] || fail "the boxes said: $(cat "$run/boxes")"
    [ -z "$(nsenter -t "$installer_pid" -m ls -A "$run/home/Games/Default")" ] || fail "written on the small tmpfs"
    echo "   reported: $(grep -m1 "Not enough" "$run/boxes" | cut -f2)"
    kill_installer

    echo "== the disk filling up during the install is reported"
    # Room for the release's bytes but for a few files only (their inodes): the disk is full part-way.
    run=$work/full
    start_installer "$work/release/kuvinstaller" "$run" \
        unshare -m sh -c 'mount -t tmpfs -o size=64m,nr_inodes=12 kuv-full "$1" && shift && exec "$@"' sh "$run/home/Games"
    to_page3
    click $NEXT_BUTTON 0.3
    box=$(wait_window Error 600) || fail "no box for the full disk"
    shot disk-full
    answer_box "$box"
    only_error_box "$run" "Write error: disk is full"
    # Only the installer's namespace sees the tmpfs: what it holds is copied out before it ends.
    nsenter -t "$installer_pid" -m cp -a "$run/home/Games/Default" "$run/installed" || fail "cannot copy the tmpfs"
    only_complete_files "$run/installed"
    installed=$(find "$run/installed" -type f | wc -l)
    echo "   $installed files complete when the disk was full"
    [ "$installed" -gt 0 ] || fail "nothing installed before the disk was full"
    kill_installer

    echo "== a destination on a read-only file system is reported"
    # The games folder, with the destination already in it, is mounted read-only onto itself.
    run=$work/readonly
    start_installer "$work/release/kuvinstaller" "$run" \
        unshare -m sh -c 'mkdir "$1/Default" && mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" &&
                          shift && exec "$@"' sh "$run/home/Games"
    click $INSTALL_BUTTON
    click $NEXT_BUTTON
    click $NEXT_BUTTON  # the directory exists: no question
    click $NEXT_BUTTON 0.3
    box=$(wait_window Error 600) || fail "no box for the read-only destination"
    shot read-only
    answer_box "$box"
    only_error_box "$run" "Write error"
    [ -z "$(ls -A "$run/home/Games/Default")" ] || fail "written on a read-only file system: $(ls -A "$run/home/Games/Default")"
    kill_installer
else
    echo "SKIPPED: the too-little-space, full-disk and read-only scenarios: $cannot_mount" | tee /dev/stderr
fi
echo "== all behaviours as expected"
