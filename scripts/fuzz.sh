#!/usr/bin/env bash
# Builds the libFuzzer targets of every file and data reader with clang (when clang is
# there) and runs each for a short fixed time over a copy of its corpus and seeds; any
# crash, sanitizer report or broken promise fails the run. Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-4}"
if ! command -v clang++ >/dev/null; then
  echo "fuzz: no clang++, the libFuzzer targets are not built (the test run drives the same bodies)"
  exit 0
fi
jobs="$(nproc)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_FUZZ=ON -DQX_BENCH=OFF \
      -DQX_PREBUILT_DATA="$PWD/build/dat" >/dev/null
readers=(garment accessory makeup edit play bitmap settings strings material-list material-table textures
         packed-layer grid-text grid-packed layer-script makeup-record template decoration shape pattern layout)
cmake --build build-fuzz -j"$jobs" --target "${readers[@]/#/qx-fuzz-}"
data="$PWD/build/dat"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for r in "${readers[@]}"; do
  mkdir -p "$work/$r"
  cp tests/fuzz/corpus/"$r"/* "$work/$r"/ 2>/dev/null || true
  case "$r" in
    strings) cp "$data/strings.txt" "$work/$r/" ;;
    material-list) cp "$data/tt_l.dat" "$work/$r/" ;;
    material-table) cp "$data/tt_m.dat" "$work/$r/" ;;
    textures) cp "$data/dt01.dat" "$work/$r/" ;;
    packed-layer) cp "$data/d01/f0100.dat" "$data/d01/m0001.dat" "$work/$r/" ;;
    grid-packed) cp "$data/d01/t0001.dat" "$work/$r/" ;;
    grid-text) cp "$data/b01/t0001.txt" "$work/$r/" ;;
    layer-script) cp "$data/b01/qx.dat" "$work/$r/" ;;
    template) cp "$data/to01.dat" "$data/to07.dat" "$work/$r/" ;;
    layout) cp "$data/tm01.dat" "$data/tm03.dat" "$work/$r/" ;;
  esac
  if ! ASAN_OPTIONS=detect_leaks=0 "build-fuzz/qx-fuzz-$r" "$work/$r" -max_total_time="$seconds" \
       -rss_limit_mb=2500 -max_len=300000 -artifact_prefix="$work/crash-$r-" >"$work/$r.log" 2>&1; then
    echo "fuzz: $r failed"; tail -40 "$work/$r.log"; exit 1
  fi
  echo "fuzz: $r $(grep -E '^#[0-9]+' "$work/$r.log" | tail -1)"
done
