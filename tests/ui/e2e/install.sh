#!/usr/bin/env bash
# End-to-end: the built installer on Xvfb with the sdl back end, driven by xdotool through a whole
# install of a 44-volume demo release (scripts/walkthrough). Exits 77 (skipped) without Xvfb.
# install.sh SOURCE-DIR WORK-DIR KUVINSTALLER MKINSTALLER ACETOOL MAKE-DEMO-CONTENT XSHOT
set -euo pipefail
source_dir=$1 work=$2 installer=$3 mkinstaller=$4 acetool=$5 make_content=$6 xshot=$7
for tool in Xvfb xdotool xwininfo; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
rm -rf "$work"
mkdir -p "$work/release"
"$make_content" "$work/content" 4
(cd "$work/content" && "$acetool" c "$work/release/kv.ace" --volumes 44 ./* >/dev/null)
"$mkinstaller" "$source_dir/resources/release" "$installer" "$work/release/kuvinstaller"
exec "$source_dir/scripts/walkthrough" "$work" "$xshot"
