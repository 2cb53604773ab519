# Builds third-party libraries from Debian's own source packages, once per machine, into a cache
# outside the clone. Sourced by scripts/linux-deps and scripts/windows-deps, which set:
#   deps_name    the script's name, for messages ("linux-deps")
#   cache        the cache folder; each entry is <source>-<version>/prefix
#   deps_listing the CMake file in the cache that names the entries' prefixes (<name>.cmake)
#   deps_variable the variable it sets
#   cmake_args   options every CMake-built dependency gets (toolchain, flags)
#   deps_flags   the compiler flags the build functions pass on
#   jobs         parallel build jobs
# and define build_<source> <unpacked source dir> <build dir> <prefix> for each dependency, then
# call deps_begin, build_entry/debian_entry for each, and deps_finish.
# An entry is complete when its stamp names its recipe: the build function and the flags it is
# given (recipe_of). One with another stamp or none is wiped and built again, so a changed option
# takes effect. A new Debian version is a new entry (the older one is removed).

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

deps_fail() {
    echo "$deps_name: $*" >&2
    exit 1
}

# apt-get source needs deb-src entries; they mirror the binary ones of the Debian archive.
ensure_deb_src() {
    if [ -n "$(apt-cache showsrc libsdl2 2>/dev/null)" ]; then return; fi
    local binary=/etc/apt/sources.list.d/debian.sources
    local sources=/etc/apt/sources.list.d/debian-src.sources
    [ -f "$binary" ] || deps_fail "no $binary to take the deb-src entries from"
    echo "$deps_name: adding $sources"
    sed 's/^Types: deb$/Types: deb-src/' "$binary" | $sudo tee "$sources" >/dev/null
    $sudo apt-get update -qq
}

# The versions of a source package that the archive offers, newest first (in dpkg's order).
source_versions() {
    local versions version other rank
    mapfile -t versions < <(apt-cache showsrc --only-source "$1" | awk '/^Version:/ {print $2}' | sort -u)
    for version in "${versions[@]}"; do
        rank=0
        for other in "${versions[@]}"; do
            if dpkg --compare-versions "$version" gt "$other"; then rank=$((rank + 1)); fi
        done
        echo "$rank $version"
    done | sort -rn | cut -d' ' -f2
}

# Directory name of an entry: the epoch is left out, as in Debian's own file names (a colon would
# also break the search paths the entry is listed in).
entry_dir() { echo "$cache/$1-${2#*:}"; }

elapsed() { local s=$1; printf '%dm%02ds' $((s / 60)) $((s % 60)); }

# Run a build step with its output in the log; on failure show the end of the log.
run_logged() {
    if ! "$@" >>"$log" 2>&1; then
        echo "$deps_name: failed: $*" >&2
        tail -n 40 "$log" >&2
        exit 1
    fi
}

cmake_build() { # source-dir build-dir prefix [cmake options...]
    local src=$1 build=$2 prefix=$3
    shift 3
    run_logged cmake -S "$src" -B "$build" -G Ninja "${cmake_args[@]}" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
}

# Static-only prefix: what linking needs goes into the public fields of the pkg-config files, since
# CMake's pkg_check_modules reads those only.
merge_private_pc_fields() {
    local pc
    for pc in "$1"/lib/pkgconfig/*.pc; do
        awk '/^(Requires|Libs)(\.private)?:/ {
                 field = $0; sub(/:.*/, "", field); sub(/\.private$/, "", field)
                 value = $0; sub(/^[^:]*:[ \t]*/, "", value)
                 if (!(field in merged)) order[++n] = field
                 merged[field] = merged[field] (merged[field] == "" ? "" : " ") value
                 next
             }
             { print }
             END { for (i = 1; i <= n; i++) print order[i] ": " merged[order[i]] }' "$pc" >"$pc.new"
        mv "$pc.new" "$pc"
    done
}

write_pc() { # prefix name description version libs
    mkdir -p "$1/lib/pkgconfig"
    cat >"$1/lib/pkgconfig/$2.pc" <<PC
prefix=$1
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $2
Description: $3
Version: $4
Libs: -L\${libdir} $5
Cflags: -I\${includedir}
PC
}

deps_begin() {
    local tool
    for tool in "$@" dpkg-source make cmake ninja; do
        command -v "$tool" >/dev/null || deps_fail "$tool is missing (run scripts/bootstrap)"
    done
    mkdir -p "$cache"
    exec 9>"$cache/.lock"
    flock 9
    work=$(mktemp -d "${TMPDIR:-/tmp}/$deps_name.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    log=$work/build.log
    built_any=0
    total_start=$SECONDS
    prefixes=()
    named_prefixes=()
    ensure_deb_src
}

# Builds one entry unless its stamp is there. The build function gets the unpacked sources, a
# build directory and the prefix; fetch is a command that puts the sources into the directory it
# is given (it has already run when it is `true`). Prefixes of the entries before it are in
# $prefixes, for the dependencies' own dependencies.
build_entry() { # source version build-function fetch-command...
    local source=$1 version=$2 build=$3
    shift 3
    local dir stamp
    dir=$(entry_dir "$source" "$version")
    stamp="$source $version $(recipe_of "$build")"
    if [ "$(cat "$dir/stamp" 2>/dev/null)" != "$stamp" ]; then
        local start=$SECONDS src=$work/$source-src bld=$work/$source-build unpacked
        rm -rf "$dir" "$bld"
        mkdir -p "$dir/prefix" "$src" "$bld"
        if [ "$1" != true ]; then : >"$log"; fi
        "$@" "$src"
        unpacked=$(find "$src" -mindepth 1 -maxdepth 1 -type d | head -n 1)
        upstream_version=${version#*:}
        upstream_version=${upstream_version%-*}
        "$build" "$unpacked" "$bld" "$dir/prefix"
        if [ -d "$dir/prefix/lib/pkgconfig" ]; then merge_private_pc_fields "$dir/prefix"; fi
        echo "$stamp" >"$dir/stamp"
        rm -rf "$src" "$bld"
        built_any=1
        echo "$deps_name: $source $version built in $(elapsed $((SECONDS - start)))"
    fi
    # Other versions of this entry are no longer used.
    find "$cache" -mindepth 1 -maxdepth 1 -type d -name "$source-[0-9]*" ! -path "$dir" -exec rm -rf {} +
    named_prefixes+=("$(echo "$source" | tr '.-' '__')=$dir/prefix")
    # (searched is debian_entry's, seen here as bash scopes are dynamic)
    if [ "${searched:-1}" = 1 ]; then prefixes+=("$dir/prefix"); fi
}

# The recipe of an entry: its build function's text with that of the script's own functions it
# calls (sdl_build), and the flags, the same from any clone. This file's helpers are not part of it: after changing one
# (libopenmpt_xm_only, say), change the build functions that call it too, so that they are rebuilt.
recipe_of() { # build-function
    local word
    {
        declare -f "$1"
        for word in $(declare -f "$1" | tail -n +2 | grep -o '[A-Za-z_][A-Za-z0-9_]*' | sort -u); do
            if declare -F "$word" >/dev/null && [[ $deps_library_functions != *" $word "* ]]; then
                declare -f "$word"
            fi
        done
        # Where the clone lies is no part of it (the toolchain file's path).
        local flags="${cmake_args[*]} $deps_flags"
        echo "${flags//"$PWD"/<source>}"
    } | sha256sum | cut -c1-16
}

copy_tree() { # directory destination
    cp -r "$1" "$2/"
}

# A Debian source package at the newest version the archive offers and delivers: when the newest
# cannot be downloaded (a mirror that lags behind its index), the next one is taken.
# A Debian source package at the newest version the archive offers and delivers: when the newest
# cannot be downloaded (a mirror that lags behind its index), the next one is taken. A second build
# of a source, with other options, is an entry of its own name (build_<entry>); the build finds it
# by name only (deps_finish), not among the prefixes it searches.
debian_entry() { # source [entry]
    local source=$1 entry=${2:-$1} version build versions src searched=1
    src=$work/$entry-src
    [ "$entry" = "$source" ] || searched=0
    build=build_$(echo "$entry" | tr '.-' '__')
    mapfile -t versions < <(source_versions "$source")
    [ ${#versions[@]} -gt 0 ] || deps_fail "apt-cache knows no source package $source"
    local missing=()
    for version in "${versions[@]}"; do
        if [ "$(cat "$(entry_dir "$entry" "$version")/stamp" 2>/dev/null)" = "$entry $version $(recipe_of "$build")" ]; then
            build_entry "$entry" "$version" "$build" true
            return
        fi
        rm -rf "$src" && mkdir -p "$src"
        : >"$log"
        if (cd "$src" && apt-get source -qq --only-source "$source=$version" >>"$log" 2>&1); then
            if [ ${#missing[@]} -gt 0 ]; then
                echo "$deps_name: $source ${missing[*]} cannot be downloaded; building $version" >&2
            fi
            build_entry "$entry" "$version" "$build" true
            return
        fi
        missing+=("$version")
    done
    tail -n 20 "$log" >&2
    deps_fail "no version of $source could be downloaded"
}

# The installer plays one XM module: libopenmpt's loader table keeps the XM loader alone, so that
# linking drops the other formats' loaders. (The table is the only place they are reached from.)
libopenmpt_xm_only() { # unpacked source dir
    local table=$1/soundlib/Sndfile.cpp
    grep -q '^\s*MPT_DECLARE_FORMAT(XM),' "$table" || deps_fail "no XM loader in libopenmpt's table ($table)"
    sed -i '/^\s*MPT_DECLARE_FORMAT(/{/MPT_DECLARE_FORMAT(XM),/!d}' "$table"
}

# SDL linked in statically needs no dynamic API: its jump table would keep every SDL function in
# the binary, and let an environment variable swap in another SDL library at start.
sdl_without_dynamic_api() { # unpacked source dir
    local header=$1/src/dynapi/SDL_dynapi.h
    grep -q '^#define SDL_DYNAMIC_API 1$' "$header" || deps_fail "no switch of SDL's dynamic API in $header"
    sed -i 's/^#define SDL_DYNAMIC_API 1$/#define SDL_DYNAMIC_API 0/' "$header"
}

# The list the build reads, rewritten only when it changes.
deps_finish() {
    local listing=$work/$deps_listing
    {
        echo "# Written by scripts/$deps_name: the prefixes of the dependencies."
        echo "set($deps_variable"
        printf '  "%s"\n' "${prefixes[@]}"
        echo ")"
        local named
        for named in "${named_prefixes[@]}"; do
            printf 'set(%s_%s "%s")\n' "$deps_variable" "${named%%=*}" "${named#*=}"
        done
    } >"$listing"
    cmp -s "$listing" "$cache/$deps_listing" || cp "$listing" "$cache/$deps_listing"
    if [ $built_any -eq 1 ]; then
        echo "$deps_name: total $(elapsed $((SECONDS - total_start))), $(du -sh --exclude=wine-prefix "$cache" | cut -f1) in $cache"
    fi
}

# What this file defines, as against the functions of the script that sources it (recipe_of).
deps_library_functions=" $(declare -F | awk '{print $3}' | tr '\n' ' ')"
