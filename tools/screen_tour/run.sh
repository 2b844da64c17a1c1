#!/usr/bin/env bash
# Runs every tour script of this folder against one build in headless mode, each in a
# fresh user folder, and gathers their back-buffer dumps into one output folder.
# Usage: run.sh QX DATA_DIR OUT_DIR [--theme N] [SCRIPT.qxs...]
# Script lines "#! setup COMMAND" run in the work folder before the start (to seed
# user/datas.dat), "#! args ..." adds options, "#! status N" is the exit status the run
# must end with (0 unless told).
set -euo pipefail

usage() {
  echo "usage: $0 QX DATA_DIR OUT_DIR [--theme N] [SCRIPT.qxs...]" >&2
  exit 2
}
[ $# -ge 3 ] || usage
qx=$(realpath "$1"); data=$(realpath "$2"); out="$3"; shift 3
theme=""
scripts=()
while [ $# -gt 0 ]; do
  case "$1" in
    --theme) [ $# -ge 2 ] || usage; theme="$2"; shift 2 ;;
    *.qxs) scripts+=("$(realpath "$1")"); shift ;;
    *) usage ;;
  esac
done
here=$(cd "$(dirname "$0")" && pwd)
[ ${#scripts[@]} -gt 0 ] || scripts=("$here"/*.qxs)
[ -x "$qx" ] || { echo "$qx: not an executable" >&2; exit 2; }
[ -f "$data/strings.txt" ] || { echo "$data: no strings.txt, not a data folder" >&2; exit 2; }

# Theme preset N (0 the default, 1..15 the themes) as the settings file's line 3:
# preset N is the Nth code of string 42, a letter for the wallpaper and eleven digits.
theme_line=""
if [ -n "$theme" ]; then
  theme_line=$(python3 - "$data/strings.txt" "$theme" <<'EOF'
import sys
path, n = sys.argv[1], sys.argv[2]
if not n.isdigit() or not 0 <= int(n) <= 15:
    sys.exit(f"--theme {n}: a preset number 0..15 is wanted")
for line in open(path, encoding="utf-8"):
    number, _, text = line.rstrip("\n").partition("\t")
    if number == "42":
        codes = text.split(",")
        code = codes[int(n)] if int(n) < len(codes) else ""
        if len(code) != 12 or not code[0].isupper() or not code[1:].isdigit():
            sys.exit(f"preset {n}: no valid code in string 42")
        print(",".join([str(ord(code[0]) - ord("A"))] + list(code[1:])))
        break
else:
    sys.exit("string 42 (the theme presets) is missing")
EOF
)
fi

# Writes the theme line as line 3 of the settings file, keeping what a setup wrote;
# missing first lines get the values of a first run.
set_theme() {
  local file="$1" l1="0,0,0,1,255,2047,4095,4095,0,0" l2="0,0,0,0,0,0"
  if [ -f "$file" ]; then
    python3 - "$file" "$theme_line" "$l1" "$l2" <<'EOF'
import sys
path, theme, l1, l2 = sys.argv[1:]
lines = open(path, encoding="utf-8").read().split("\n")
if lines and lines[-1] == "":
    lines.pop()
lines += [l1, l2, theme][len(lines):3]
lines[2] = theme
open(path, "w", encoding="utf-8").write("\n".join(lines) + "\n")
EOF
  else
    printf '%s\n%s\n%s\n' "$l1" "$l2" "$theme_line" > "$file"
  fi
}

mkdir -p "$out"
out=$(realpath "$out")
rm -f "$out"/*.bmp
work=$(mktemp -d "${TMPDIR:-/tmp}/screen-tour.XXXXXX")
failed=0
for script in "${scripts[@]}"; do
  name=$(basename "$script" .qxs)
  dir="$work/$name"
  mkdir -p "$dir/user"
  (
    cd "$dir"
    while IFS= read -r setup; do
      bash -c "$setup"
    done < <(sed -n 's/^#! setup //p' "$script")
    if [ -n "$theme_line" ] && [ -d user ]; then set_theme user/datas.dat; fi
    args=$(sed -n 's/^#! args //p' "$script" | tr '\n' ' ')
    want=$(sed -n 's/^#! status //p' "$script")
    status=0
    # shellcheck disable=SC2086
    "$qx" --headless --script "$script" --data "$data" --user "$dir/user" --trace "$dir/trace.txt" \
      --seed 1 $args > "$dir/output.txt" 2>&1 || status=$?
    if [ "$status" != "${want:-0}" ]; then
      echo "exit status $status, expected ${want:-0}" >> "$dir/output.txt"
      exit 1
    fi
  ) || {
    echo "$name: FAILED (work folder $dir)" >&2
    sed 's/^/  /' "$dir/output.txt" >&2
    failed=1
  }
  count=0
  for dump in "$dir"/*.bmp; do
    [ -e "$dump" ] || continue
    if [ -e "$out/$(basename "$dump")" ]; then
      echo "$name: $(basename "$dump") is dumped by another script too" >&2
      failed=1
    fi
    cp "$dump" "$out/"
    count=$((count + 1))
  done
  echo "$name: $count dumps"
done
if [ $failed -eq 0 ]; then
  rm -rf "$work"
  echo "$(find "$out" -maxdepth 1 -name '*.bmp' | wc -l) dumps in $out"
else
  exit 1
fi
