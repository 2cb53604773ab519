#!/usr/bin/env bash
# End-to-end: paths that are not ASCII, on Xvfb with the sdl back end, driven by keys. The home
# folder lies under "Spiele/Ünïcødé 日本", so the proposed directory (~/Games/Default) is not ASCII:
# a whole install there. Then a destination typed into the folder field with Latin and CJK
# characters: the directory made and the files installed carry exactly the typed name's UTF-8
# bytes (the fonts may lack the CJK glyphs; the path does not depend on them). Exits 77 (skipped)
# without Xvfb.
# non-ascii.sh SOURCE-DIR WORK-DIR KUVINSTALLER-BASE MKINSTALLER ACETOOL MAKE-DEMO-CONTENT XSHOT
set -uo pipefail
source_dir=$1 work=$2 base=$3 mkinstaller=$4 acetool=$5 make_content=$6 xshot=$7
source "$source_dir/scripts/xsession.sh"
xsession_require
make_small_release
xsession_start

# From page 2 of the window: Next, Yes to make directory $1, Install, OK; then the installed files
# must be the content.
install_from_page2() {
    local box
    press Return
    box=$(wait_window 'Create Directory?' 50) || fail "no question to make $1"
    press Return
    for _ in $(seq 30); do [ -d "$1" ] && break; sleep 0.1; done
    [ -d "$1" ] || fail "$1 was not made; $(dirname "$1") holds: $(ls "$(dirname "$1")")"
    press Return
    box=$(wait_window 'Extraction successful' 3000) || fail "no success box"
    shot "$2"
    press Return
    diff -r "$work/content" "$1" >/dev/null || fail "the files installed in $1 differ from the content"
    echo "   installed $(find "$1" -type f | wc -l) files into $1"
}
stop_installer() {
    kill -KILL "$installer_pid"
    wait "$installer_pid" 2>/dev/null
    installer_pid=
}

echo "== a home folder whose path is not ASCII"
mkdir -p "$work/Spiele"
run="$work/Spiele/Ünïcødé 日本"
start_by_keys "$run" "$work/release/kuvinstaller"
press Return Return
shot home-page2
install_from_page2 "$run/home/Games/Default" home-installed
stop_installer

echo "== a destination typed with characters beyond ASCII"
run=$work/typed
start_by_keys "$run" "$work/release/kuvinstaller"
press Return Return
press shift+Tab shift+Tab shift+Tab # Next, Back, then the folder field
press ctrl+a
# Lower case only: xdotool types an upper-case letter it has to map to a spare key as lower case.
target="$run/home/Games/Zielördner ünïcødé 日本語"
xdotool type --delay 40 "$target"
sleep 0.5
shot typed-page2
install_from_page2 "$target" typed-installed
stop_installer
echo "== paths beyond ASCII work"
