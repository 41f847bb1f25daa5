# Shared by the sound generators (make_world_sounds.sh, make_effect_sounds.sh); sourced, not run.
# A generator sets TOOL (its path in the repository, e.g. tools/make_world_sounds.sh), CLIPS
# (the files it writes) and DEFAULT_OUTPUT, then calls sound_script_start "$@", writes every
# clip into "$target" and calls sound_script_finish.
#
# sox runs in repeatable mode (-R, fixed noise seed) without dither (-D), so the same sox
# version always writes the same bytes and --check can compare files exactly.

readonly MANIFEST=GENERATED.md
readonly RATE=22050
# Null inputs for synth (one channel per tone when several are mixed by remix), and the format
# every written file has.
readonly NULL1=(-r "$RATE" -c 1 -n)
readonly NULL2=(-r "$RATE" -c 2 -n)
readonly NULL3=(-r "$RATE" -c 3 -n)
readonly NULL4=(-r "$RATE" -c 4 -n)
readonly NULL6=(-r "$RATE" -c 6 -n)
readonly MONO=(-r "$RATE" -c 1 -b 16 -e signed-integer)

# Every intermediate is mono 16-bit at RATE; -V1 keeps sox quiet unless it fails.
sx() { sox -R -D -V1 "$@"; }

sound_script_name() { basename "$TOOL" .sh; }

sound_script_usage() {
  echo "usage: $TOOL [--check] [OUTPUT_DIR]" >&2
  exit 2
}

# Reads the arguments into check / output, makes sure sox is here (exit 77 when not, so the
# test suite skips), and sets target: the output folder, or a temporary one for --check.
sound_script_start() {
  local arg name output_given=0
  name="$(sound_script_name)"
  check=0
  output="$DEFAULT_OUTPUT"
  for arg in "$@"; do
    case "$arg" in
      --check) check=1 ;;
      -*) echo "$name: unknown option '$arg'" >&2; sound_script_usage ;;
      *)
        ((output_given)) && { echo "$name: more than one output folder given" >&2; sound_script_usage; }
        output="$arg"
        output_given=1
        ;;
    esac
  done
  if ! command -v sox >/dev/null 2>&1; then
    echo "$name: sox is not installed; install it with 'apt-get install -y sox' (or run scripts/setup.sh)" >&2
    exit 77
  fi
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  target="$output"
  if ((check)); then
    target="$work/out"
  fi
  mkdir -p "$target"
}

# The list of the files the tool writes, in the same form as the Python generators write
# (tools/generated.py).
sound_script_manifest() {
  local name
  {
    printf '# Generated files\n\n'
    printf 'Written by `%s`; change the tool and run it again instead of editing these files.\n\n' "$TOOL"
    printf '| file | written by |\n|---|---|\n'
    for name in $(printf '%s\n' "${CLIPS[@]}" | LC_ALL=C sort); do
      printf '| %s | `%s` |\n' "$name" "$TOOL"
    done
  } >"$1"
}

# Writes the manifest, then with --check compares every file with the output folder's (exit 1
# naming those that differ).
sound_script_finish() {
  local clip name differ=()
  name="$(sound_script_name)"
  sound_script_manifest "$target/$MANIFEST"
  if ((check)); then
    for clip in "${CLIPS[@]}" "$MANIFEST"; do
      cmp -s "$target/$clip" "$output/$clip" || differ+=("$output/$clip")
    done
    if ((${#differ[@]})); then
      echo "$name: these files are not what the script writes; run $TOOL:" >&2
      printf '  %s\n' "${differ[@]}" >&2
      exit 1
    fi
    echo "$name: ${CLIPS[*]} are up to date"
  else
    echo "$name: wrote ${CLIPS[*]} to $output"
  fi
}
