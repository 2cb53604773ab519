#!/usr/bin/env bash
# Runs the shaped-window probe on its own Xvfb display with the sdl back end and checks:
#   - the X window has the probe's shape (xwininfo -shape extents),
#   - a drag with the mouse (xdotool) moves the window by the drag distance,
#   - SIGTERM ends the program through the form's close query.
# Exits 77 (skipped) when Xvfb, xwininfo or xdotool is missing.
set -uo pipefail
probe=${1:?usage: shaped-window.sh PROBE}
for tool in Xvfb xwininfo xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done

display=":$(( 90 + RANDOM % 400 ))"
work=$(mktemp -d)
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
probe_pid=
cleanup() {
    [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; cat "$work/probe.out" 2>/dev/null; exit 1; }

export DISPLAY=$display SDL_VIDEODRIVER=x11 KUV_PROBE_SECONDS=60
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
xwininfo -root >/dev/null 2>&1 || fail "Xvfb did not start"

"$probe" >"$work/probe.out" 2>&1 &
probe_pid=$!
window=
for _ in $(seq 100); do
    window=$(xdotool search --name '^ShapeProbe$' 2>/dev/null | head -1)
    [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -q IsViewable && break
    sleep 0.1
done
[ -n "$window" ] || fail "the probe window did not appear"
sleep 0.5

shape=$(xwininfo -shape -id "$window")
echo "$shape" | grep -q "Window shape extents:  280x160+10+20" || fail "unexpected shape: $(echo "$shape" | grep -i shape)"

position() { xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'; }
read -r x0 y0 < <(position)
[ "$x0 $y0" = "362 284" ] || fail "window not centred: $x0 $y0"

# Press inside the shape, drag by (40, 30) in two steps, release.
xdotool mousemove $((x0 + 100)) $((y0 + 50))
sleep 0.2
xdotool mousedown 1
sleep 0.3
xdotool mousemove $((x0 + 120)) $((y0 + 65))
sleep 0.3
xdotool mousemove $((x0 + 140)) $((y0 + 80))
sleep 0.3
xdotool mouseup 1
sleep 0.5
read -r x1 y1 < <(position)
[ "$x1 $y1" = "$((x0 + 40)) $((y0 + 30))" ] || fail "window at $x1 $y1 after the drag, expected $((x0 + 40)) $((y0 + 30))"

kill -TERM "$probe_pid"
for _ in $(seq 50); do kill -0 "$probe_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$probe_pid" 2>/dev/null && fail "SIGTERM did not end the probe"
wait "$probe_pid"
status=$?
probe_pid=
[ "$status" = 0 ] || fail "probe exit status $status"
grep -q "position $x1 $y1 .* closequeries 1 backend sdl" "$work/probe.out" || fail "unexpected probe report"
echo "shape, user move and SIGTERM close: OK"
