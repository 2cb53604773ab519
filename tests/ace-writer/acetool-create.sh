#!/usr/bin/env bash
# acetool c from the command line: stored patterns, solid, volume counts, entry order, usage errors.
set -euo pipefail
acetool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p "release/sub dir"
printf '[setup]\r\ntitle=demo\r\n' > kuv.ini
for i in $(seq 30); do seq 1 $((i * 200)) > "release/sub dir/file $i.txt"; done
head -c 300000 /dev/urandom > release/noise.bin

fail() { echo "FAIL: $*" >&2; exit 1; }

"$acetool" c setup.ace --solid --store kuv.ini kuv.ini release > /dev/null
listing=$("$acetool" l setup.ace)
grep -q ' stored .* kuv.ini$' <<< "$listing" || fail "kuv.ini is not stored"
grep -q ' lz77 .* release\\sub dir\\file 30.txt$' <<< "$listing" || fail "text is not compressed"
[ "$(sed -n 2p <<< "$listing" | awk '{ print $NF }')" = kuv.ini ] || fail "entries are not in the given order"
mkdir out && "$acetool" x setup.ace out > /dev/null
diff -r release out/release && cmp kuv.ini out/kuv.ini || fail "solid archive does not extract to its input"

"$acetool" c set.ace --volumes 3 --level best release > /dev/null
[ -f set.ace ] && [ -f set.c00 ] && [ -f set.c01 ] && [ ! -f set.c02 ] || fail "not three volumes"
mkdir out3 && "$acetool" x set.ace out3 > /dev/null
diff -r release out3/release || fail "volume set does not extract to its input"

status=0
"$acetool" c bad.ace --volumes 2 --volume-size 100 release 2> /dev/null || status=$?
[ "$status" = 2 ] || fail "conflicting volume options give exit code $status"
status=0
"$acetool" c bad.ace missing-file 2> /dev/null || status=$?
[ "$status" = 3 ] || fail "a missing input gives exit code $status"
echo "acetool c: all checks passed"
