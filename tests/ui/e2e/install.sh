#!/usr/bin/env bash
# End-to-end: the built installer on Xvfb with the sdl back end, driven by xdotool through a whole
# install of a 44-volume demo release (scripts/walkthrough). Exits 77 (skipped) without Xvfb.
# With --wine, the Windows installer under Wine in the prefix PREFIX, and a missing tool fails; with
# --root, the installer by chroot in ROOT (with --no-fonts, without the root's fonts).
# install.sh [--wine PREFIX | --root ROOT [--no-fonts]] SOURCE-DIR WORK-DIR KUVINSTALLER MKINSTALLER ACETOOL MAKE-DEMO-CONTENT XSHOT
set -euo pipefail
wine=() missing=77 program=kuvinstaller
if [ "${1:-}" = --wine ]; then
    wine=(--wine "$2") missing=1 program=kuvinstaller.exe
    shift 2
elif [ "${1:-}" = --root ]; then
    wine=(--root "$2")
    shift 2
    if [ "${1:-}" = --no-fonts ]; then wine+=(--no-fonts); shift; fi
fi
source_dir=$1 work=$2 installer=$3 mkinstaller=$4 acetool=$5 make_content=$6 xshot=$7
for tool in Xvfb xdotool xwininfo; do
    command -v "$tool" >/dev/null && continue
    [ "$missing" = 77 ] && echo "SKIPPED: $tool is not installed" || echo "FAILED: $tool is not installed"
    exit "$missing"
done
for tool in "$mkinstaller" "$acetool" "$make_content" "$xshot"; do
    [ -x "$tool" ] || { echo "FAILED: $tool is not built"; exit 1; }
done
rm -rf "$work"
mkdir -p "$work/release"
"$make_content" "$work/content" 4
(cd "$work/content" && "$acetool" c "$work/release/kv.ace" --volumes 44 ./* >/dev/null)
"$mkinstaller" "$source_dir/resources/release" "$installer" "$work/release/$program"
exec "$source_dir/scripts/walkthrough" "${wine[@]}" "$work" "$xshot"
