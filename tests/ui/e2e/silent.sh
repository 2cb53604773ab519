#!/usr/bin/env bash
# The installer without a window: --silent --dir DIR [--log FILE] installs a 44-volume release, a
# SIGTERM cancels it at the next data report, a missing or short volume and too little free space
# are refused before anything is written, and a wrong command line is a usage error. Each case
# checks the exit code, the message on standard error, the log, and that the destination holds only
# complete files (or nothing). The too-little-space case mounts a small tmpfs in a mount namespace
# of the installer's own (unshare -m), so it needs root; elsewhere it is skipped with a SKIPPED line
# and the script exits 77 once the other cases have passed.
# silent.sh SOURCE-DIR WORK-DIR KUVINSTALLER-BASE MKINSTALLER ACETOOL MAKE-DEMO-CONTENT
set -uo pipefail
source_dir=$1 work=$2 base=$3 mkinstaller=$4 acetool=$5 make_content=$6
fail() {
    echo "FAILED: $*"
    exit 1
}
rm -rf "$work"
mkdir -p "$work/release"
"$make_content" "$work/content" 30 >/dev/null || fail "no demo content"
(cd "$work/content" && "$acetool" c "$work/release/kv.ace" --volumes 44 ./* >/dev/null) || fail "no archive"
"$mkinstaller" "$source_dir/resources/release" "$base" "$work/release/kuvinstaller" >/dev/null || fail "no installer"
total=$(find "$work/content" -type f | wc -l)
entries=$(find "$work/content" -mindepth 1 | wc -l) # folders are entries too

# A release folder of its own for the case to damage: links to the volumes, a copy of the installer.
release_copy() {
    mkdir -p "$1"
    cp "$work/release/kuvinstaller" "$1/kuvinstaller" # the archive is looked for beside the program file
    for volume in "$work/release"/kv.*; do ln -s "$volume" "$1/"; done
}
# run_installer RUN-FOLDER PROGRAM ARGUMENT...: runs it with a temporary folder of its own, standard
# output and error to RUN-FOLDER/out and /err; sets $code. The run's temporary folder must be gone.
run_installer() {
    local run=$1
    shift
    mkdir -p "$run/tmp"
    TMPDIR=$run/tmp "$@" >"$run/out" 2>"$run/err"
    code=$?
    [ -z "$(ls -A "$run/tmp")" ] || fail "temporary files left: $(ls -A "$run/tmp")"
}
expect_code() { [ "$code" = "$1" ] || fail "exit code $code, expected $1; stderr: $(cat "$2/err")"; }
expect_err() { grep -qF -- "$2" "$1/err" || fail "stderr lacks \"$2\": $(cat "$1/err")"; }
# The log's lines without their timestamps.
log_texts() { sed -E 's/^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3} //' "$1"; }
# (Read whole, not through a pipe: grep -q ending early would fail the pipeline under pipefail.)
expect_log() { grep -qxF -- "$2" <<<"$(log_texts "$1/log")" || fail "the log lacks \"$2\": $(log_texts "$1/log")"; }
# Every file under $1 is complete: identical to the demo content.
only_complete_files() {
    local file
    while IFS= read -r -d '' file; do
        cmp -s "$file" "$work/content/${file#"$1"/}" || fail "partial or wrong file ${file#"$1"/}"
    done < <(find "$1" -type f -print0)
}
nothing_in() { [ -z "$(ls -A "$1")" ] || fail "written although refused: $(ls -A "$1")"; }

echo "== --silent installs every file, one line per entry, and logs the run"
run=$work/success
run_installer "$run" "$work/release/kuvinstaller" --silent --dir "$run/dest/Games" --log "$run/log"
expect_code 0 "$run"
diff -r "$work/content" "$run/dest/Games" >/dev/null || fail "the installed files differ from the release"
[ "$(wc -l <"$run/out")" = "$entries" ] || fail "expected $entries progress lines: $(cat "$run/out")"
grep -q "^ *0%  kv.ace  " "$run/out" && grep -q "%  kv.c42  " "$run/out" || fail "progress lines: $(cat "$run/out")"
expect_err "$run" "Extraction successful"
expect_err "$run" "Remember, if you like this release please buy it!"
grep -qE "^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8}\.[0-9]{3} start " "$run/log" || fail "no timestamped start: $(head -1 "$run/log")"
expect_log "$run" "destination $run/dest/Games"
expect_log "$run" "volume $work/release/kv.ace"
expect_log "$run" "volume $work/release/kv.c42"
[ "$(log_texts "$run/log" | grep -c '^volume ')" = 44 ] || fail "not 44 volumes logged"
[ "$(log_texts "$run/log" | grep -c '^written ')" = "$entries" ] || fail "not $entries entries logged"
expect_log "$run" 'message Extraction successful: Extraction successful\r\rRemember, if you like this release please buy it!'
expect_log "$run" "exit 0"
echo "   $total files, $(wc -l <"$run/log") log lines"

echo "== SIGTERM stops at the next data report and leaves only complete files"
run=$work/cancel
mkdir -p "$run/tmp"
TMPDIR=$run/tmp "$work/release/kuvinstaller" --silent --dir "$run/dest" --log "$run/log" >"$run/out" 2>"$run/err" &
pid=$!
# Held still once its first entry is written, the signal waits for it; it then stops the next entry.
for _ in $(seq 500); do grep -q " written " "$run/log" 2>/dev/null && break; sleep 0.01; done
kill -STOP "$pid"
kill -TERM "$pid"
kill -CONT "$pid"
wait "$pid"
code=$?
[ -z "$(ls -A "$run/tmp")" ] || fail "temporary files left: $(ls -A "$run/tmp")"
expect_code 2 "$run"
expect_err "$run" "Cancelled"
expect_log "$run" "cancel requested"
expect_log "$run" "message Error: Cancelled"
expect_log "$run" "exit 2"
only_complete_files "$run/dest"
installed=$(find "$run/dest" -type f | wc -l)
[ "$installed" -ge 1 ] && [ "$installed" -lt "$total" ] || fail "$installed of $total files installed"
echo "   $installed of $total files installed before the signal, each complete"

echo "== a missing volume is refused before anything is written"
run=$work/missing
release_copy "$run/release"
rm "$run/release/kv.c20"
run_installer "$run" "$run/release/kuvinstaller" --silent --dir "$run/dest" --log "$run/log"
expect_code 4 "$run"
expect_err "$run" "Can't find file $run/release/kv.c20."
expect_err "$run" "Process stopped..."
expect_log "$run" "message Error: Can't find file $run/release/kv.c20.\\rProcess stopped..."
expect_log "$run" "refused"
expect_log "$run" "exit 4"
nothing_in "$run/dest"

echo "== a volume cut short is refused, naming the file, before anything is written"
run=$work/short
release_copy "$run/release"
rm "$run/release/kv.c05"
head -c $(($(stat -c %s "$work/release/kv.c05") / 2)) "$work/release/kv.c05" >"$run/release/kv.c05"
run_installer "$run" "$run/release/kuvinstaller" --silent --dir "$run/dest" --log "$run/log"
expect_code 4 "$run"
expect_err "$run" "CRC error"
expect_err "$run" "$run/release/kv.c05"
expect_log "$run" "message Error: CRC error"
grep -q "^detail .*$run/release/kv.c05" <<<"$(log_texts "$run/log")" || fail "the log does not name kv.c05"
nothing_in "$run/dest"

echo "== wrong command lines are usage errors"
for arguments in "--frobnicate" "--silent" "--silent --dir" "--dir $work/x" "--silent --dir $work/x --list"; do
    run=$work/usage
    rm -rf "$run"
    # shellcheck disable=SC2086 # the arguments are split on purpose
    run_installer "$run" "$work/release/kuvinstaller" $arguments
    expect_code 3 "$run"
    expect_err "$run" "Usage: kuvinstaller"
    [ ! -e "$work/x" ] || fail "$arguments made the directory"
done

echo "== --help, --version, --list and --check"
run=$work/info
run_installer "$run" "$work/release/kuvinstaller" --help
expect_code 0 "$run"
grep -q "4 refused before anything was written" "$run/out" || fail "--help: $(cat "$run/out")"
run_installer "$run" "$work/release/kuvinstaller" --version
expect_code 0 "$run"
grep -qE "^kuvinstaller [0-9]+\.[0-9]+\.[0-9]+$" "$run/out" || fail "--version: $(cat "$run/out")"
run_installer "$run" "$work/release/kuvinstaller" --list
expect_code 0 "$run"
[ "$(grep -c '^ *[0-9]\+  ' "$run/out")" = "$entries" ] || fail "--list: $(cat "$run/out")"
run_installer "$run" "$work/release/kuvinstaller" --check --log "$run/log"
expect_code 0 "$run"
grep -q "No errors found." "$run/out" || fail "--check: $(cat "$run/out")"
expect_log "$run" "checked"
run=$work/check-short
release_copy "$run/release"
rm "$run/release/kv.c05"
head -c 1000 "$work/release/kv.c05" >"$run/release/kv.c05"
run_installer "$run" "$run/release/kuvinstaller" --check
expect_code 4 "$run"
expect_err "$run" "CRC error"

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: too little free space: not running as root"
    exit 77
fi
if ! unshare -m sh -c 'mount -t tmpfs -o size=64k kuv-probe "$1"' sh "$work/info" 2>"$work/probe.err"; then
    echo "SKIPPED: too little free space: mounting in a new mount namespace failed: $(head -1 "$work/probe.err")"
    exit 77
fi
echo "== too little free space is refused with exit code 4 before anything is written"
run=$work/space
mkdir -p "$run/games"
# The games folder is a 6 MB tmpfs, seen only by the installer, which lists it before it ends.
run_installer "$run" unshare -m sh -c 'mount -t tmpfs -o size=6m kuv-small "$1" && shift &&
    "$@"; code=$?; find "$0" -mindepth 1 >"$0.listing"; exit $code' "$run/games" "$run/games" \
    "$work/release/kuvinstaller" --silent --dir "$run/games/Default" --log "$run/log"
expect_code 4 "$run"
expect_err "$run" "Not enough free disk space in $run/games/Default: "
grep -qE "^Not enough free disk space in $run/games/Default: [0-9]+ MB needed, [0-6] MB free\.$" "$run/err" ||
    fail "stderr: $(cat "$run/err")"
grep -q "^message Error: Not enough free disk space in $run/games/Default: " <<<"$(log_texts "$run/log")" ||
    fail "the log lacks the box: $(log_texts "$run/log")"
expect_log "$run" "exit 4"
[ "$(cat "$run/games.listing")" = "$run/games/Default" ] || fail "the tmpfs holds: $(cat "$run/games.listing")"
echo "   $(cat "$run/err")"
echo "== all behaviours as expected"
