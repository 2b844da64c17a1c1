#!/usr/bin/env bash
# Runs one end-to-end script against the real program in headless mode, in a fresh
# user folder, with the trace beside it. Lines "#! check COMMAND" in the script are
# run afterwards in the work folder (the trace is "trace.txt") and must all pass;
# "#! args ..." adds command-line options; "#! setup COMMAND" lines run before the
# program starts (to seed the user folder, say); "#! status N" expects exit status N
# instead of 0.
set -euo pipefail
qx="$1"; script="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work/user"
cd "$work"
while IFS= read -r setup; do
  bash -c "$setup"
done < <(sed -n 's/^#! setup //p' "$script")
args=$(sed -n 's/^#! args //p' "$script" | tr '\n' ' ')
expected=$(sed -n 's/^#! status //p' "$script"); expected=${expected:-0}
status=0
# shellcheck disable=SC2086
"$qx" --headless --script "$script" --user "$work/user" --trace "$work/trace.txt" --seed 1 $args || status=$?
if [ "$status" != "$expected" ]; then
  echo "exit status $status, expected $expected" >&2
  exit 1
fi
while IFS= read -r check; do
  if ! bash -c "$check"; then
    echo "check failed: $check" >&2
    exit 1
  fi
done < <(sed -n 's/^#! check //p' "$script")
