#!/usr/bin/env bash
# shipped-linkage.sh BINARY...
# The binaries the installer carries to users' machines need the C library alone: their NEEDED
# entries name only glibc's own libraries, and no symbol they import is versioned after
# GLIBC_2.34 or by any other library (GLIBCXX, CXXABI, GCC: the C++ runtime is linked in).
set -euo pipefail
newest_allowed=2.34
allowed_needed='^(libc\.so\.6|libm\.so\.6|ld-linux-x86-64\.so\.2|libdl\.so\.2|libpthread\.so\.0|librt\.so\.1)$'
failed=0
for binary in "$@"; do
    name=$(basename "$binary")
    mapfile -t needed < <(readelf -dW "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    for library in "${needed[@]}"; do
        if ! [[ $library =~ $allowed_needed ]]; then
            echo "FAILED: $name needs $library"
            failed=1
        fi
    done
    # Versions of the imported (undefined) dynamic symbols.
    mapfile -t versions < <(objdump -T "$binary" | awk '$3 == "*UND*" || $2 == "*UND*" {print}' |
                            grep -o '(\?[A-Z_]*[A-Z]_[0-9][0-9.]*)\?' | tr -d '()' | sort -u)
    newest=0
    for version in "${versions[@]}"; do
        case $version in
        GLIBC_[0-9]*)
            number=${version#GLIBC_}
            if [ "$(printf '%s\n%s\n' "$number" "$newest_allowed" | sort -V | tail -n 1)" != "$newest_allowed" ]; then
                echo "FAILED: $name imports $(objdump -T "$binary" | grep -F "($version)" | awk '{print $NF}' | tr '\n' ' ')($version)"
                failed=1
            fi
            [ "$(printf '%s\n%s\n' "$number" "$newest" | sort -V | tail -n 1)" = "$number" ] && newest=$number
            ;;
        GLIBC_PRIVATE)
            echo "FAILED: $name imports private glibc symbols"
            failed=1
            ;;
        *)
            echo "FAILED: $name imports symbols of version $version"
            failed=1
            ;;
        esac
    done
    echo "$name: needs ${needed[*]:-nothing}; newest symbol version GLIBC_$newest"
done
exit $failed
