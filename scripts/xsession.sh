# Drives the installer on a private Xvfb display with xdotool. Sourced by scripts/walkthrough and
# the end-to-end tests; they set $work (a folder for logs and screenshots) and $xshot first, then
# call xsession_start. The SDL back end runs on X11; music goes to SDL's disk audio driver.

# Exits 77 (skipped) when a tool is missing.
xsession_require() {
    local tool
    for tool in Xvfb xdotool xwininfo; do
        command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
    done
}

installer_pid=
xvfb_pid=
xsession_cleanup() {
    [ -n "$installer_pid" ] && kill "$installer_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
}

xsession_start() {
    xsession_require
    export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk
    local display=":$(( 500 + RANDOM % 400 ))"
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    trap xsession_cleanup EXIT
    export DISPLAY=$display
    for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && return 0; sleep 0.1; done
    fail "Xvfb did not start on $display"
}

fail() {
    echo "FAILED: $*"
    [ -f "$work/installer.out" ] && cat "$work/installer.out"
    exit 1
}

# start_installer PROGRAM RUN-FOLDER [LAUNCHER...]: a fresh home and temporary folder in RUN-FOLDER,
# boxes logged to RUN-FOLDER/boxes, music to RUN-FOLDER/music.raw; waits for the main window and
# sets $main, $x0 and $y0 (its origin). A LAUNCHER command, when given, is run with PROGRAM as its
# last argument and must end by executing it (so that $installer_pid is the installer's).
start_installer() {
    local program=$1 run=$2
    shift 2
    rm -rf "$run"
    mkdir -p "$run/home/Games" "$run/tmp"
    HOME=$run/home TMPDIR=$run/tmp KUV_DIALOG_LOG=$run/boxes SDL_DISKAUDIOFILE=$run/music.raw \
        "$@" "$program" >"$work/installer.out" 2>&1 &
    installer_pid=$!
    main=$(wait_window KELVARON 150) || fail "the installer window did not appear"
    read -r x0 y0 < <(origin "$main")
}

# Waits until the installer has ended, at most $1 tenths of a second.
wait_installer_end() {
    for _ in $(seq "${1:-100}"); do kill -0 "$installer_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$installer_pid" 2>/dev/null && return 1
    wait "$installer_pid"
    installer_pid=
}

# Clicks Exit and waits for the installer to end. A farewell asked for while a slide's transition
# runs is dropped, and the slideshow stops; the user then asks again, and so does this.
exit_installer() {
    click $EXIT_BUTTON 1
    wait_installer_end 120 && return 0
    echo "   Exit was dropped (a slide's transition was running); asking again"
    click $EXIT_BUTTON 1
    wait_installer_end 150
}

# Clicks Exit and checks that the farewell shows and the program ends about six seconds later, with
# its temporary folder $1 left empty.
exit_through_farewell() {
    local started milliseconds
    started=$(date +%s%N)
    click $EXIT_BUTTON 1
    shot farewell
    wait_installer_end 150 || fail "the installer did not end"
    milliseconds=$(( ($(date +%s%N) - started) / 1000000 ))
    echo "   ended $milliseconds ms after the Exit click"
    [ "$milliseconds" -ge 5500 ] && [ "$milliseconds" -le 9000 ] || fail "the farewell lasted $milliseconds ms"
    [ -z "$(ls -A "$1")" ] || fail "temporary files left: $(ls -A "$1")"
}

step=0
shot() {
    step=$((step + 1))
    local file
    file=$(printf '%s/%02d-%s.png' "$work" "$step" "$1")
    "$xshot" "$file" && echo "  screenshot $file"
}

# Waits for a window whose title is exactly $1; prints its id.
wait_window() {
    local id pattern
    pattern=$(printf '%s' "$1" | sed 's/[][\\.*^$?+(){}|]/\\&/g')
    for _ in $(seq "${2:-100}"); do
        id=$(xdotool search --name "^$pattern\$" 2>/dev/null | head -1)
        [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'; }

# Points at, then clicks, a point of the main window's client area.
point() { xdotool mousemove $((x0 + $1)) $((y0 + $2)); }
click() {
    point "$1" "$2"
    sleep 0.3
    xdotool click 1
    sleep "${3:-0.8}"
}

# Presses Return over a box window (the pointer gives it the keyboard).
answer_box() {
    local bx by
    read -r bx by < <(origin "$1")
    xdotool mousemove $((bx + 20)) $((by + 20))
    sleep 0.3
    xdotool key Return
    sleep 0.8
}

# Goes from the idle window to page 3 with the default directory made.
to_page3() {
    click $INSTALL_BUTTON
    click $NEXT_BUTTON
    click $NEXT_BUTTON
    local box
    box=$(wait_window 'Create Directory?' 50) || fail "no create-directory question"
    answer_box "$box"
}

# Mean "R G B" of a rectangle X Y W H of the main window.
mean() { "$xshot" --mean "$main" "$@"; }
# Sum of the channel differences between two "R G B" means.
difference() {
    local a=($1) b=($2) i sum=0
    for i in 0 1 2; do sum=$((sum + (a[i] > b[i] ? a[i] - b[i] : b[i] - a[i]))); done
    echo "$sum"
}

# Main window points the scripts use.
INSTALL_BUTTON="88 297"
EXIT_BUTTON="115 334"
NEXT_BUTTON="443 375"
BACK_BUTTON="278 375"
