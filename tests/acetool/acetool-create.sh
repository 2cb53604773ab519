#!/usr/bin/env bash
# acetool c from the command line: stored patterns, solid, volume counts, entry order, naming of
# the paths given (., -C, paths outside the current directory), usage errors; ACE 2.0 archives
# checked for what every extractor reads alike (check-blocked, the second argument).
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

# The names stored, one a line.
names() { "$acetool" l "$1" | sed '1d;$d' | awk '{ print $NF }'; }
expect_names() {
    local archive=$1; shift
    [ "$(names "$archive")" = "$(printf '%s\n' "$@")" ] || fail "$archive holds $(names "$archive" | tr '\n' ' ')"
}
mkdir -p tree/inner && echo one > tree/one.txt && echo two > tree/inner/two.txt
# "." stores what the directory holds, named from there.
(cd tree && "$acetool" c ../dot.ace . > /dev/null)
expect_names dot.ace inner 'inner\two.txt' one.txt
mkdir out4 && "$acetool" x dot.ace out4 > /dev/null && diff -r tree out4 || fail "dot.ace does not extract to tree"
# An archive written into the tree it is made of does not hold its own volumes from an earlier run.
(cd tree && "$acetool" c self.ace --volumes 2 . > /dev/null && "$acetool" c self.ace --volumes 2 . > /dev/null)
[ -f tree/self.c00 ] || fail "self.ace has no second volume"
expect_names tree/self.ace inner 'inner\two.txt' one.txt
rm tree/self.ace tree/self.c00
# -C reads the paths after it from DIR, a relative DIR continuing from the one before; the archive
# stays where the command runs.
"$acetool" c cdir.ace -C tree . -C inner two.txt > /dev/null
expect_names cdir.ace inner 'inner\two.txt' one.txt two.txt
# Below the current directory a path is stored as given, normalised; elsewhere by its last component.
"$acetool" c given.ace tree/inner/../one.txt "$work/tree/inner" > /dev/null
expect_names given.ace 'tree\one.txt' inner 'inner\two.txt'
(cd tree/inner && "$acetool" c ../../up.ace ../one.txt .. > /dev/null)
expect_names up.ace one.txt tree 'tree\inner' 'tree\inner\two.txt' 'tree\one.txt'

status=0
"$acetool" c bad.ace --volumes 2 --volume-size 100 release 2> /dev/null || status=$?
[ "$status" = 2 ] || fail "conflicting volume options give exit code $status"
status=0
"$acetool" c bad.ace missing-file 2> /dev/null || status=$?
[ "$status" = 3 ] || fail "a missing input gives exit code $status"
echo "acetool c: all checks passed"
