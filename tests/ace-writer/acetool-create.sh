#!/usr/bin/env bash
# acetool c from the command line: stored patterns, solid, volume counts, entry order, naming of
# the paths given (., -C, paths outside the current directory), usage errors.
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
