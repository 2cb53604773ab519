#!/usr/bin/env bash
# A release whose second slide picture is damaged past its header (a progressive JPEG cut inside a
# later scan header), run on Xvfb: no box while the slides cycle through it, and Exit while it is
# the current slide shows the farewell and ends the program about six seconds later with its
# temporary files gone. Exits 77 (skipped) without Xvfb.
# damaged.sh SOURCE-DIR WORK-DIR KUVINSTALLER-BASE MKINSTALLER XSHOT
set -uo pipefail
source_dir=$1 work=$2 base=$3 mkinstaller=$4 xshot=$5
source "$source_dir/scripts/xsession.sh"
xsession_require
rm -rf "$work"
mkdir -p "$work/release"
cp "$source_dir"/resources/release/* "$work/release/"
picture=$source_dir/resources/release/KUV2.jpg
scan=$(LC_ALL=C grep -obUaP '\xff\xda' "$picture" | sed -n 4p | cut -d: -f1)
[ -n "$scan" ] || fail "KUV2.jpg has fewer than four scans"
head -c $((scan + 6)) "$picture" >"$work/release/KUV2.jpg"
# mkinstaller's release check refuses such a picture; --force ships it all the same.
findings=$("$mkinstaller" "$work/release" "$base" "$work/kuvinstaller" 2>&1 >/dev/null) && fail "mkinstaller took the damaged picture"
grep -q "KUV2.jpg: " <<<"$findings" || fail "mkinstaller's findings do not name KUV2.jpg: $findings"
[ ! -e "$work/kuvinstaller" ] || fail "mkinstaller refused but wrote the installer"
"$mkinstaller" --force "$work/release" "$base" "$work/kuvinstaller" >/dev/null 2>&1 || fail "no installer with --force"
xsession_start

echo "== the damaged slide comes in without a box, and Exit on it ends the program"
start_installer "$work/kuvinstaller" "$work/run"
sleep 11 # slide 2 comes in at about 9 s
shot damaged-slide
exit_through_farewell "$work/run/tmp"
[ ! -s "$work/run/boxes" ] || fail "boxes were shown: $(cat "$work/run/boxes")"
echo "== all behaviours as expected"
