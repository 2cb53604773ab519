#!/usr/bin/env bash
# End-to-end on a machine without the build's libraries: the installer walks a whole install
# through (scripts/walkthrough) by chroot in a minimal Debian 12 desktop root (scripts/minimal-root),
# then again with that root's fonts hidden, where its labels must show the same text from the face
# it carries. Skipped (77) when not root or without debootstrap, unshare or Xvfb.
# minimal-root.sh SOURCE-DIR WORK-DIR KUVINSTALLER MKINSTALLER ACETOOL MAKE-DEMO-CONTENT XSHOT
set -euo pipefail
source_dir=$1 work=$2
shift 2
[ "$(id -u)" -eq 0 ] || { echo "SKIPPED: a chroot needs root"; exit 77; }
for tool in debootstrap unshare chroot Xvfb; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
root=$("$source_dir/scripts/minimal-root")
"$source_dir/tests/ui/e2e/install.sh" --root "$root" "$source_dir" "$work/with-fonts" "$@"
"$source_dir/tests/ui/e2e/install.sh" --root "$root" --no-fonts "$source_dir" "$work/without-fonts" "$@"
# Both roots end in DejaVu Sans: one from the root's fonts, the other carried by the installer.
if ! cmp -s "$work/with-fonts/walkthrough/page1-window.png" "$work/without-fonts/walkthrough/page1-window.png"; then
    echo "FAILED: without fonts, the notice page differs from the one drawn with the root's fonts"
    echo "   see $work/with-fonts/walkthrough/page1-window.png and $work/without-fonts/walkthrough/page1-window.png"
    exit 1
fi
echo "== without fonts the notice page shows the same text as with them"
