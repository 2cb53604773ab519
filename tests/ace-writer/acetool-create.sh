#!/usr/bin/env bash
# acetool c from the command line: stored patterns, solid, volume counts, entry order, usage errors;
# ACE 2.0 archives checked for what every extractor reads alike (check-blocked, the second argument).
set -euo pipefail
acetool=$1
check_blocked=$2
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

# Number lists whose DELTA blocks once shared one instruction, and a match crossed a block end.
mkdir numbers
seq 100000 118719 > numbers/two-blocks.txt
seq 100000 129999 > numbers/crossing.txt
for options in "" "--solid --volumes 3"; do
    rm -f v2.ace v2.c0*
    # shellcheck disable=SC2086 # the options are words
    "$acetool" c v2.ace --v2 $options numbers "release/sub dir" > /dev/null
    "$check_blocked" v2.ace > check.txt || fail "acetool c --v2 $options: $(cat check.txt)"
    grep -q ' 0 faults$' check.txt && ! grep -q ' 0 DELTA blocks' check.txt || fail "no DELTA blocks checked: $(cat check.txt)"
    rm -rf out2 && mkdir out2 && "$acetool" x v2.ace out2 > /dev/null
    diff -r numbers out2/numbers && diff -r "release/sub dir" "out2/release/sub dir" || fail "acetool c --v2 $options does not extract to its input"
done

status=0
"$acetool" c bad.ace --volumes 2 --volume-size 100 release 2> /dev/null || status=$?
[ "$status" = 2 ] || fail "conflicting volume options give exit code $status"
status=0
"$acetool" c bad.ace missing-file 2> /dev/null || status=$?
[ "$status" = 3 ] || fail "a missing input gives exit code $status"
echo "acetool c: all checks passed"
