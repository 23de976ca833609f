#!/usr/bin/env bash
# Installs the build to a temporary prefix, checks the desktop files landed where desktops look
# for them, and runs the installed game headless from another folder, found through PATH as a
# desktop entry's Exec= finds it.
set -euo pipefail
build=$1
id=$2
prefix=$(mktemp -d "${TMPDIR:-/tmp}/lc-install-XXXXXX")
elsewhere=$(mktemp -d "${TMPDIR:-/tmp}/lc-elsewhere-XXXXXX")
trap 'rm -rf "$prefix" "$elsewhere"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/lastcall share/lastcall/content/project.json share/applications/$id.desktop \
         share/icons/hicolor/scalable/apps/$id.svg share/metainfo/$id.metainfo.xml; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null

cd "$elsewhere"
out=$(ALSOFT_DRIVERS=null PATH="$prefix/bin:$PATH" lastcall --headless --scene "Nightclub 1" \
        --frames 30 --data-dir "$prefix/data" 2>&1) || { echo "$out"; exit 1; }
grep -q 'ran scene "Nightclub 1" headless: 30 frames' <<<"$out" || { echo "$out"; exit 1; }
echo "installed to $prefix and ran from it"
