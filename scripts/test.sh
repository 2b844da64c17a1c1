#!/usr/bin/env bash
# Sets up, builds and runs every test; then again under AddressSanitizer and
# UndefinedBehaviorSanitizer (the sanitizer build reuses the generated dat/ folder);
# last, with clang, the libFuzzer targets of the readers for a few seconds each.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs="$(nproc)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQX_SANITIZE=ON -DQX_BENCH=OFF \
      -DQX_PREBUILT_DATA="$PWD/build/dat" >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs")
./scripts/fuzz.sh 4
