#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and validates the installed desktop entry
# (desktop-file-validate) and AppStream metainfo (appstreamcli validate --no-net), and that
# what they name is installed: the binary, the icon in every hicolor size.
#   installed_metadata.sh BUILD_DIR BINDIR APP_ID
# Exits 77 (skipped) when either validator is missing.
set -euo pipefail
build="$1" bindir="$2" app_id="$3"

fail() {
  echo "installed_metadata: $*" >&2
  exit 1
}
for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "installed_metadata: $tool is missing (apt-get install desktop-file-utils appstream); skipped"
    exit 77
  fi
done

scratch="$(mktemp -d "${TMPDIR:-/tmp}/zelvora-metadata.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$scratch/install.log" || fail "cmake --install failed"

desktop="$root/usr/share/applications/$app_id.desktop"
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"

grep -qx "Exec=zelvora" "$desktop" || fail "the desktop entry does not start zelvora"
[[ -x "$root/usr/$bindir/zelvora" ]] || fail "no installed binary /usr/$bindir/zelvora"
grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry's icon is not $app_id"
for size in 16 32 48 64 128 256 512; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [[ -f "$icon" ]] || fail "no ${size}px icon"
  file "$icon" | grep -q "PNG image data, $size x $size" || fail "$icon is not a ${size}x${size} PNG"
done
[[ -f "$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg" ]] || fail "no scalable icon"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $app_id.desktop"
version="$("$root/usr/$bindir/zelvora" --version | sed 's/^zelvora //')"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
echo "installed_metadata: desktop entry and metainfo are valid"
