#!/usr/bin/env bash
# The Windows installer without a window, under Wine: /SILENT /DIR= /LOG= installs a 44-volume
# release (exit 0, every file identical, the log kept), and a release that lacks a volume is refused
# before anything is written (exit 4, the missing-volume message, nothing in the destination).
# silent-wine.sh PREFIX SOURCE-DIR WORK-DIR KUVINSTALLER-BASE MKINSTALLER ACETOOL MAKE-DEMO-CONTENT
set -uo pipefail
prefix=$1 source_dir=$2 work=$3 base=$4 mkinstaller=$5 acetool=$6 make_content=$7
source "$source_dir/scripts/xsession.sh"
make_small_release kuvinstaller.exe
wine_session "$prefix"

# run_silent RUN-FOLDER RELEASE-FOLDER: the installer of RELEASE-FOLDER into RUN-FOLDER/dest, its
# log in RUN-FOLDER/log, standard error in RUN-FOLDER/err; sets $code.
run_silent() {
    mkdir -p "$1"
    "$wine_wine" "$2/kuvinstaller.exe" /SILENT "/DIR=$(windows_path "$1/dest")" "/LOG=$(windows_path "$1/log")" \
        >"$1/out" 2>"$1/err" {wine_lock}>&-
    code=$?
}

echo "== /SILENT installs every file and keeps a log"
run=$work/success
run_silent "$run" "$work/release"
[ "$code" = 0 ] || fail "exit code $code, expected 0: $(cat "$run/err")"
diff -r "$work/content" "$run/dest" >/dev/null || fail "the installed files differ from the release"
grep -q 'Extraction successful' "$run/log" || fail "the log lacks the success box: $(cat "$run/log")"

echo "== a missing volume is refused before anything is written"
run=$work/missing
mkdir -p "$run/release"
cp "$work/release/kuvinstaller.exe" "$work/release"/kv.* "$run/release/"
rm "$run/release/kv.c20"
run_silent "$run" "$run/release"
[ "$code" = 4 ] || fail "exit code $code, expected 4: $(cat "$run/err")"
grep -q "Can't find file .*kv.c20" "$run/log" || fail "the log lacks the missing volume: $(cat "$run/log")"
[ -z "$(ls -A "$run/dest" 2>/dev/null)" ] || fail "written although refused: $(ls -A "$run/dest")"
echo "== silent mode under Wine: all checks passed"
