#!/usr/bin/env bash
# Compares acetool with gzip on the same content, measured in the same run:
#   decode:  acetool x           against gzip -dc of the gzip -6 file   (goal: time ratio <= 1.3)
#            acetool x           against zstd -dc of the zstd -3 file   (goal: time ratio <= 1.5)
#   encode:  acetool c (level 3) size against gzip -9                   (goal: size ratio <= 1.0)
#            acetool c (level 3) time against gzip -6                   (goal: time ratio <= 2.0)
#   memory:  peak RSS of acetool x                                      (goal: <= dictionary + 16 MB)
# The input (about 140 MB) is text, source code, binaries and already-compressed files taken from
# the system's own folders (INPUT_DIR may name another folder, e.g. one made by make-demo-content).
# gzip and zstd compress the content as one tar stream. The decoders write their output to disk and
# run one after the other in every run. Each ratio is given as the median and range over RUNS runs.
#
#   bench/ace/compare-gzip.sh [ACETOOL] [RUNS]        default: build/release/tools/acetool/acetool, 3
#   BIG=1 bench/ace/compare-gzip.sh                   also: peak RSS extracting a multi-gigabyte set
#                                                     (needs about 12 GB of free space)
#   INPUT_DIR=/tmp/ace-bench-input ...                keep the collected input there for later runs
#   V2=1 ...                                          acetool c --v2 (ACE 2.0 compression)
#   ONE_TAR=1 ...                                     acetool packs the tar as one entry, like gzip
#                                                     and zstd (leaves out per-file creation costs)
set -euo pipefail
acetool=$(realpath "${1:-build/release/tools/acetool/acetool}")
runs=${2:-3}
work=$(mktemp -d "${TMPDIR:-/tmp}/ace-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Copies files found by `find ARGS` into DEST until QUOTA bytes, decompressing .gz when UNZIP=1.
collect() {
    local dest=$1 quota=$2 unzip=$3
    shift 3
    mkdir -p "$dest"
    local total=0 n=0 file target
    while IFS= read -r -d '' file; do
        n=$((n + 1))
        if [ "$unzip" = 1 ]; then
            target="$dest/$n.txt"
            zcat -- "$file" > "$target" 2>/dev/null || { rm -f "$target"; continue; }
        else
            target="$dest/$n-$(basename -- "$file")"
            cp -- "$file" "$target" 2>/dev/null || continue
        fi
        total=$((total + $(stat -c %s "$target")))
        [ "$total" -ge "$quota" ] && break
    done < <(find "$@" -type f -print0 2>/dev/null | sort -z)
    return 0
}

input=$work/input
if [ -n "${INPUT_DIR:-}" ] && [ -d "$INPUT_DIR" ] && [ -n "$(ls -A "$INPUT_DIR")" ]; then
    ln -s "$(realpath "$INPUT_DIR")" "$input"
else
    collect "$input/text" 35000000 1 /usr/share/man /usr/share/doc -name '*.gz' -size +2k
    collect "$input/source" 35000000 0 /usr/include -name '*.h'
    collect "$input/binary" 35000000 0 /usr/lib/x86_64-linux-gnu /usr/bin -name '*.so*' -size +100k
    collect "$input/compressed" 15000000 0 /usr/share \( -name '*.png' -o -name '*.jpg' -o -name '*.gz' -o -name '*.xz' \)
    if [ -n "${INPUT_DIR:-}" ]; then rm -rf "$INPUT_DIR" && cp -r "$input" "$INPUT_DIR"; fi
fi
size=$(du -sbL "$input" | cut -f1)
echo "input: $((size / 1000000)) MB in $(find -L "$input" -type f | wc -l) files"

tar -C "$work" -chf "$work/input.tar" input

# Runs a command with its output to the null device; sets `cpu` to its user + system seconds
# (CPU time, so that other work on a shared machine does not skew the ratios), `wall` to its
# elapsed seconds and `rss` to its peak resident set in KB.
measure() {
    /usr/bin/time -f '%U %S %M %e' -o "$work/time" "$@" > /dev/null
    cpu=$(awk '{ print $1 + $2 }' "$work/time")
    rss=$(awk '{ print $3 }' "$work/time")
    wall=$(awk '{ print $4 }' "$work/time")
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", (b > 0 ? a / b : 0) }'; }
# The dictionary an archive of ours announces, in MB: COMP_PARAMS of its first file header
# (offset 31 + 29).
dictionary_mb() { od -An -tu1 -j60 -N1 "$1" | awk '{ printf "%.2f", 2 ^ ($1 % 16 + 10) / 1048576 }'; }

version=()
[ "${V2:-0}" = 1 ] && version=(--v2)
packed=input
[ "${ONE_TAR:-0}" = 1 ] && packed=input.tar
echo "acetool packs: $packed${version[*]:+ (${version[*]})}"
declare -a enc_time dec_time zstd_time zstd_wall size_ratio solid_size_ratio solid_time peak
gzip -9 -c "$work/input.tar" > "$work/input9.gz"
gz9=$(stat -c %s "$work/input9.gz")
zstd -q -3 -T1 -c "$work/input.tar" > "$work/input.zst"
for run in $(seq "$runs"); do
    rm -rf "$work"/out* "$work"/*.ace
    measure sh -c "gzip -6 -c '$work/input.tar' > '$work/input6.gz'"; t_gz6=$cpu
    measure sh -c "cd '$work' && exec '$acetool' c ${version[*]} '$work/plain.ace' $packed"; t_ace=$cpu
    measure sh -c "cd '$work' && exec '$acetool' c ${version[*]} --solid '$work/solid.ace' $packed"; t_solid=$cpu
    measure sh -c "gzip -dc '$work/input6.gz' > '$work/out.tar'"; t_gunzip=$cpu
    rm -f "$work/out.tar"
    measure sh -c "zstd -q -dc '$work/input.zst' > '$work/out.tar'"; t_zstd=$cpu; w_zstd=$wall
    rm -f "$work/out.tar"
    mkdir "$work/out"
    measure "$acetool" x "$work/plain.ace" "$work/out"; t_x=$cpu; w_x=$wall; peak+=("$rss")
    if [ "$packed" = input.tar ]; then
        cmp -s "$work/input.tar" "$work/out/input.tar" || { echo "extracted content differs" >&2; exit 1; }
    else
        diff -r "$input/" "$work/out/input" > /dev/null || { echo "extracted content differs" >&2; exit 1; }
    fi
    enc_time+=("$(ratio "$t_ace" "$t_gz6")")
    solid_time+=("$(ratio "$t_solid" "$t_gz6")")
    dec_time+=("$(ratio "$t_x" "$t_gunzip")")
    zstd_time+=("$(ratio "$t_x" "$t_zstd")")
    zstd_wall+=("$(ratio "$w_x" "$w_zstd")")
    size_ratio+=("$(ratio "$(stat -c %s "$work/plain.ace")" "$gz9")")
    solid_size_ratio+=("$(ratio "$(stat -c %s "$work/solid.ace")" "$gz9")")
    echo "run $run (CPU seconds): gzip -6 $t_gz6, acetool c $t_ace, acetool c --solid $t_solid, gzip -dc $t_gunzip, zstd -dc $t_zstd, acetool x $t_x;" \
        "wall seconds: zstd -dc $w_zstd, acetool x $w_x"
done

spread() { # label, goal, values...: median and range
    local label=$1 goal=$2
    shift 2
    printf '%s\n' "$@" | sort -g | awk -v label="$label" -v goal="$goal" '
        { v[NR] = $1 }
        END { printf "%-42s median %.3f  (min %.3f, max %.3f)  goal %s\n", label, v[int((NR + 1) / 2)], v[1], v[NR], goal }'
}
echo "sizes: gzip -9 $gz9, gzip -6 $(stat -c %s "$work/input6.gz"), zstd -3 $(stat -c %s "$work/input.zst"), acetool $(stat -c %s "$work/plain.ace"), solid $(stat -c %s "$work/solid.ace")"
spread "decode time acetool x / gzip -dc" "<= 1.3" "${dec_time[@]}"
spread "decode time acetool x / zstd -dc" "<= 1.5" "${zstd_time[@]}"
spread "decode wall time acetool x / zstd -dc" "<= 1.5" "${zstd_wall[@]}"
spread "encode size acetool c / gzip -9" "<= 1.0" "${size_ratio[@]}"
spread "encode size acetool c --solid / gzip -9" "<= 1.0" "${solid_size_ratio[@]}"
spread "encode time acetool c / gzip -6" "<= 2.0" "${enc_time[@]}"
spread "encode time acetool c --solid / gzip -6" "<= 2.0" "${solid_time[@]}"
dictionary=$(dictionary_mb "$work/plain.ace")
spread "peak RSS of acetool x, MB (dictionary $dictionary MB)" "<= $(awk -v d="$dictionary" 'BEGIN { print d + 16 }')" \
    $(printf '%s\n' "${peak[@]}" | awk '{ print $1 / 1024 }')

if [ "${BIG:-0}" = 1 ]; then
    # A multi-gigabyte solid set of several hundred volumes (BIG_COPIES copies of the input,
    # 60 by default: about 8 GB of content): peak RSS must not grow with it.
    copies=${BIG_COPIES:-60}
    rm -rf "$work"/out* "$work"/*.ace
    mkdir -p "$work/big"
    for copy in $(seq "$copies"); do ln -s "$input" "$work/big/copy$copy"; done
    (cd "$work" && find big/ -maxdepth 1 -type l | sort | xargs "$acetool" c --solid --level fastest --volumes 300 "$work/big.ace" > /dev/null)
    echo "big set: $(du -cb "$work"/big.* | tail -1 | cut -f1) bytes in $(ls "$work"/big.* | wc -l) volumes," \
        "$((copies * size / 1000000)) MB of content"
    mkdir "$work/out"
    measure "$acetool" x "$work/big.ace" "$work/out"
    extracted=$(find "$work/out" -type f | wc -l)
    expected=$((copies * $(find -L "$input" -type f | wc -l)))
    [ "$extracted" = "$expected" ] || { echo "big set: $extracted files extracted, $expected expected" >&2; exit 1; }
    diff -r "$input/" "$work/out/big/copy$copies" > /dev/null || { echo "big set: extracted content differs" >&2; exit 1; }
    dictionary=$(dictionary_mb "$work/big.ace")
    echo "peak RSS of acetool x on the big set: $((rss / 1024)) MB, goal <= $dictionary + 16 MB ($cpu CPU seconds)"
fi
