#!/usr/bin/env bash
# cmake --install puts acetool and its manual page in place, and cpack -G DEB packs exactly those
# two files with the libraries acetool links as dependencies: each shared library it needs is a
# package it depends on (libdeflate is one where the build links it shared).
# Arguments: the build directory, the cmake and the cpack programs.
set -euo pipefail
build=$1 cmake=$2 cpack=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
files() { (cd "$1" && find . -type f | sort); }
expected=$(printf '%s\n' ./bin/acetool ./share/man/man1/acetool.1.gz)

"$cmake" --install "$build" --prefix "$work/prefix" > /dev/null
[ "$(files "$work/prefix")" = "$expected" ] || fail "installed $(files "$work/prefix" | tr '\n' ' ')"
"$work/prefix/bin/acetool" --version | grep -q '^acetool [0-9]' || fail "the installed acetool has no version"
zcat "$work/prefix/share/man/man1/acetool.1.gz" > "$work/acetool.1"
grep -q '^\.TH ACETOOL 1 ' "$work/acetool.1" || fail "the manual page has no title"
if command -v groff > /dev/null; then
    warnings=$(groff -man -ww -z "$work/acetool.1" 2>&1)
    [ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
fi

(cd "$work" && "$cpack" -G DEB -B "$work/deb" --config "$build/CPackConfig.cmake" > /dev/null)
deb=$(echo "$work"/deb/acetool_*.deb)
[ -f "$deb" ] || fail "no acetool_*.deb"
packed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | sort)
[ "$packed" = "$(sed 's|^\./|./usr/|' <<< "$expected")" ] || fail "the package holds $(tr '\n' ' ' <<< "$packed")"
[ "$(dpkg-deb -f "$deb" Package)" = acetool ] || fail "the package is not named acetool"
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libc6' <<< "$depends" || fail "the package does not depend on the C library: $depends"
if readelf -dW "$work/prefix/bin/acetool" | grep -q 'NEEDED.*\[libdeflate\.so'; then
    grep -q 'libdeflate0' <<< "$depends" || fail "acetool needs libdeflate, but the package does not depend on it: $depends"
fi
echo "acetool install and package: all checks passed"
