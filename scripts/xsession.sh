# Drives the installer on a private Xvfb display with xdotool. Sourced by scripts/walkthrough and
# the end-to-end tests; they set $work (a folder for logs and screenshots) and $xshot first, then
# call xsession_start. The SDL back end runs on X11; music goes to SDL's disk audio driver.
# After wine_session, the Windows installer runs under Wine on the same display instead.

# Exits 77 (skipped) when a tool is missing.
xsession_require() {
    local tool
    for tool in Xvfb xdotool xwininfo; do
        command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
    done
}

installer_pid=
xvfb_pid=
wine_session_on=
xsession_cleanup() {
    [ -n "$installer_pid" ] && kill "$installer_pid" 2>/dev/null
    # Wine's own processes of the prefix (its server, the desktop) end before their display.
    [ -n "$wine_session_on" ] && "$wine_server" -k 2>/dev/null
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

# make_small_release [PROGRAM]: a 4 MB demo release in 44 volumes and its installer (PROGRAM, by
# default kuvinstaller) in $work/release/, from $make_content, $acetool, $mkinstaller and the
# installer base $base (the end-to-end tests set them, and $source_dir); $work is made afresh.
make_small_release() {
    local tool program=${1:-kuvinstaller}
    for tool in "$mkinstaller" "$acetool" "$make_content" ${xshot:+"$xshot"}; do
        [ -x "$tool" ] || fail "$tool is not built"
    done
    rm -rf "$work"
    mkdir -p "$work/release"
    "$make_content" "$work/content" 4 >/dev/null || fail "no demo content"
    (cd "$work/content" && "$acetool" c "$work/release/kv.ace" --volumes 44 ./* >/dev/null) || fail "no archive"
    "$mkinstaller" "$source_dir/resources/release" "$base" "$work/release/$program" >/dev/null ||
        fail "no installer"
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

# wine_session PREFIX: from here on the installer is a Windows program run by Wine in PREFIX, a
# prefix of the walk's own, made when absent (that takes a few seconds, and about 700 MB). Only one
# session uses a prefix at a time. Sets $wine_launcher (the LAUNCHER for start_installer),
# $wine_games (C:\Games) and $wine_temp (the folder GetTempPath answers), both as Linux paths.
wine_wine=/usr/lib/wine/wine64
wine_server=/usr/lib/wine/wineserver
wine_session() {
    local tool
    for tool in "$wine_wine" "$wine_server"; do
        [ -x "$tool" ] || fail "$tool is missing (Debian's wine64 package)"
    done
    mkdir -p "$1"
    export WINEPREFIX
    WINEPREFIX=$(cd "$1" && pwd)
    wine_session_on=1
    export WINEDEBUG=-all
    # Windows' SDL has no x11 driver: it picks its own.
    unset SDL_VIDEODRIVER
    # Held by this shell only: the Wine processes, the server among them, do not inherit it.
    exec {wine_lock}>"$WINEPREFIX.lock"
    flock -w 900 "$wine_lock" || fail "the Wine prefix $WINEPREFIX stays in use"
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "   making the Wine prefix $WINEPREFIX"
        # No Mono or Gecko: the installer needs neither, and installing them would ask on screen.
        WINEDLLOVERRIDES=mscoree,mshtml= "$wine_wine" wineboot -i >"$work/wineboot.log" 2>&1 {wine_lock}>&- ||
            fail "wineboot failed: $(tail -3 "$work/wineboot.log")"
        # wineboot returns before the server has written the registry to disk.
        "$wine_server" -w
        [ -f "$WINEPREFIX/system.reg" ] || fail "wineboot made no prefix in $WINEPREFIX"
    fi
    # Windows paths given to the installer are Z: paths, as a fresh prefix maps Z: to /.
    [ "$(readlink "$WINEPREFIX/dosdevices/z:")" = / ] || fail "drive Z: of $WINEPREFIX is not /"
    wine_games=$WINEPREFIX/drive_c/Games
    # Wine takes TEMP and TMP from the prefix's registry, not from the Linux environment: ask it.
    local temp
    temp=$("$wine_wine" cmd /c echo '%TEMP%' 2>/dev/null {wine_lock}>&- | tr -d '\r')
    temp=$("$wine_wine" winepath -u "$temp" 2>/dev/null {wine_lock}>&-)
    [ -n "$temp" ] && [ -d "$temp" ] || fail "Wine's TEMP folder was not found ($temp)"
    wine_temp=${temp%/}
    wine_launcher=(wine_launch)
}

# chroot_session ROOT FONTS FOLDER: from here on the installer runs by chroot in ROOT, in a mount
# namespace of its own, where FOLDER (the demo: release, home, temporary folder, logs) and the X
# server's socket folder appear at their own paths. With FONTS 0 an empty folder hides the root's
# fonts. Sets $chroot_launcher (the LAUNCHER for start_installer).
chroot_session() {
    [ "$(id -u)" -eq 0 ] || fail "a chroot needs root"
    chroot_launcher=(unshare --mount --propagation private sh -c '
        root=$1 fonts=$2 folder=$3
        shift 3
        for shared in "$folder" /tmp/.X11-unix; do
            mkdir -p "$root$shared" && mount --bind "$shared" "$root$shared" || exit 1
        done
        mount -t proc proc "$root/proc" && mount --rbind /dev "$root/dev" || exit 1
        if [ "$fonts" = 0 ]; then
            mount -t tmpfs none "$root/usr/share/fonts" || exit 1
        fi
        exec chroot "$root" "$@"' chroot-launch "$1" "$2" "$3")
}

windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# start_installer's LAUNCHER under Wine: the files it names in the environment become Windows
# paths; TMPDIR and HOME stay the caller's, as Wine finds its server through TMPDIR.
wine_home=$HOME
wine_tmpdir=${TMPDIR-}
wine_launch() {
    KUV_DIALOG_LOG=$(windows_path "$KUV_DIALOG_LOG")
    SDL_DISKAUDIOFILE=$(windows_path "$SDL_DISKAUDIOFILE")
    export KUV_DIALOG_LOG SDL_DISKAUDIOFILE HOME=$wine_home
    if [ -n "$wine_tmpdir" ]; then export TMPDIR=$wine_tmpdir; else unset TMPDIR; fi
    exec "$wine_wine" "$@" {wine_lock}>&-
}

# The folders named kuv-* in $1, one a line.
kuv_folders() { find "$1" -mindepth 1 -maxdepth 1 -name 'kuv-*' 2>/dev/null | sort; }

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

# Answers a box with its default (first) button; $2 is how many buttons it has (1 when not given).
# Return over the box does it: the pointer gives the box the keyboard. Under Wine on a display
# without a window manager no key reaches the box, even once it is clicked or given the X focus,
# so the button is clicked, at the place the box's layout gives it.
answer_box() {
    local bx by width height buttons=${2:-1}
    read -r bx by < <(origin "$1")
    if [ -n "$wine_session_on" ]; then
        read -r width height < <(xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
        # 75-pixel buttons 6 apart, centred; 11 pixels below them.
        xdotool mousemove $((bx + (width - buttons * 81 + 6) / 2 + 37)) $((by + height - 22))
        sleep 0.3
        xdotool click 1
        sleep 0.8
        return
    fi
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
    answer_box "$box" 2
}

# Mean "R G B" of a rectangle X Y W H of the main window.
mean() { "$xshot" --mean "$main" "$@"; }
# Sum of the channel differences between two "R G B" means.
difference() {
    local a=($1) b=($2) i sum=0
    for i in 0 1 2; do sum=$((sum + (a[i] > b[i] ? a[i] - b[i] : b[i] - a[i]))); done
    echo "$sum"
}

# Presses keys (xdotool names) one after another; the keys go wherever the X focus is.
press() {
    local key
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.6
    done
}
# The pointer goes to a corner of the screen that no window of the installer covers.
pointer_away() { xdotool mousemove 1020 764; }
# Starts installer PROGRAM ($2) in run folder $1 with the pointer away, and checks that its window took the X focus by itself.
start_by_keys() {
    pointer_away
    start_installer "$2" "$1"
    sleep 1.5
    local focus
    focus=$(xdotool getwindowfocus 2>/dev/null)
    [ "$focus" = "$main" ] || fail "the window did not take the focus when mapped (focus $focus, window $main)"
}

# Main window points the scripts use.
INSTALL_BUTTON="88 297"
EXIT_BUTTON="115 334"
NEXT_BUTTON="443 375"
BACK_BUTTON="278 375"
