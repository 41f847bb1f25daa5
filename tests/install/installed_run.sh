#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and runs the installed game from there, started by
# the command of its desktop entry: it must play a level headless, decipher the shipped privacy
# text, and open no file of the source or build tree (watched with strace).
#   installed_run.sh BUILD_DIR SOURCE_DIR BINDIR DATADIR     (BINDIR, DATADIR below the prefix)
# Exits 77 (skipped) without strace.
set -euo pipefail
build="$(realpath "$1")" source="$(realpath "$2")" bindir="$3" datadir="$4"
app_id=io.github.zelvora.zelvora

fail() {
  echo "installed_run: $*" >&2
  exit 1
}
if ! command -v strace >/dev/null 2>&1; then
  echo "installed_run: strace is missing (apt-get install strace); skipped"
  exit 77
fi
if ! strace -qq -o /dev/null true >/dev/null 2>&1; then
  echo "installed_run: strace cannot trace here (ptrace not permitted); skipped"
  exit 77
fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/zelvora-install.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
case "$scratch/" in "$source/"* | "$build/"*) fail "the scratch folder $scratch lies inside the tree it must not read" ;; esac
root="$scratch/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$scratch/install.log" || fail "cmake --install failed"

data="$root/usr/$datadir"
for path in "usr/$bindir/zelvora" "usr/$datadir/scenes/Splash.json" "usr/$datadir/prefabs/world/Routes.json" \
            "usr/$datadir/streaming/ZelvoraUserContent.txt" "usr/$datadir/streaming/ZelvoraConsentS1.jpg" \
            "usr/$datadir/gamecontrollerdb.txt" "usr/$datadir/icons/hicolor/256x256/apps/$app_id.png" \
            "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
            "usr/share/man/man6/zelvora.6.gz"; do
  [[ -e "$root/$path" ]] || fail "the install lacks /$path"
done
[[ ! -e "$data/icons/hicolor/16x16" ]] || fail "only the window's icon belongs in the data folder"

# The player's own folders live in the scratch home, and nothing points at the data.
home="$scratch/home"
mkdir -p "$home"
unset ZELVORA_ASSETS
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_STATE_HOME="$home/.local/state"
command_line="$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$app_id.desktop")"
[[ -n "$command_line" ]] || fail "the desktop entry has no Exec line"
read -r -a command_words <<<"$command_line"
export PATH="$root/usr/$bindir:$PATH"
[[ "$(command -v "${command_words[0]}")" == "$root/usr/$bindir/zelvora" ]] ||
  fail "the desktop entry's command ${command_words[0]} is not the installed binary"

"${command_words[@]}" --version | grep -qx 'zelvora [0-9][0-9.]*' || fail "--version of the installed binary"

# LeakSanitizer cannot run under a tracer; the suite checks leaks elsewhere.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  strace -f -qq -e trace=%file -o "$scratch/trace" \
  "${command_words[@]}" --headless --autoplay 1 --seed 1 --prefs "$scratch/prefs.sqlite" \
  --log-file "$scratch/autoplay.log" >"$scratch/autoplay.out" 2>&1 ||
  { cat "$scratch/autoplay.out" >&2; fail "the installed game did not win level 1"; }
grep -qx 'info autoplay: 1 of 1 levels won' "$scratch/autoplay.log" || fail "no autoplay result line"
if grep -F -e "\"$source/" -e "\"$source\"" -e "\"$build/" -e "\"$build\"" "$scratch/trace" >"$scratch/tree-files"; then
  head -5 "$scratch/tree-files" >&2
  fail "the installed game touched the source or build tree"
fi
grep -qF "\"$data/scenes/" "$scratch/trace" || fail "the installed game did not read its scenes from $data"

# The first scene deciphers the shipped privacy text with the passphrase built into the binary.
"${command_words[@]}" --headless --frames 200 --seed 1 --prefs "$scratch/prefs2.sqlite" \
  --log-file "$scratch/privacy.log" --dump "$scratch/privacy.json" >/dev/null 2>&1 || fail "the privacy run failed"
grep -qF "Zelvora Privacy Policy" "$scratch/privacy.json" || fail "the shipped privacy text did not decipher"
[[ ! -e "$home/.local/state/zelvora" ]] || fail "a headless run kept a log in the state folder"
echo "installed_run: the install in $root runs on its own"
