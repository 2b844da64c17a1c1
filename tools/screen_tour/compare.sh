#!/usr/bin/env bash
# Compares two folders of tour dumps file by file: each name is identical, different
# (with the count and the bounding box of its differing pixels) or missing on one side.
# Usage: compare.sh A_DIR B_DIR; the exit status is 0 only when every dump is identical.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 A_DIR B_DIR" >&2; exit 2; }
a="$1"; b="$2"
for d in "$a" "$b"; do
  [ -d "$d" ] || { echo "$d: no such folder" >&2; exit 2; }
done

names=$(find "$a" "$b" -maxdepth 1 -type f -name '*.bmp' -printf '%f\n' | sort -u)
[ -n "$names" ] || { echo "no dumps in $a or $b" >&2; exit 2; }

same=0; missing=0; differing=()
while IFS= read -r name; do
  if [ ! -f "$a/$name" ]; then
    echo "$name: missing in $a"; missing=$((missing + 1))
  elif [ ! -f "$b/$name" ]; then
    echo "$name: missing in $b"; missing=$((missing + 1))
  elif cmp -s "$a/$name" "$b/$name"; then
    echo "$name: identical"; same=$((same + 1))
  else
    differing+=("$name")
  fi
done <<< "$names"

# Differing pixels of each differing pair, read from the 24-bit BMP files.
if [ ${#differing[@]} -gt 0 ]; then
  python3 - "$a" "$b" "${differing[@]}" <<'EOF'
import struct
import sys


def pixels(path):
    data = open(path, "rb").read()
    if data[:2] != b"BM" or len(data) < 54:
        return None
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    if struct.unpack_from("<H", data, 28)[0] != 24:
        return None
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        src = abs(height) - 1 - y if height > 0 else y  # top row first
        rows.append(data[offset + src * stride: offset + src * stride + width * 3])
    return width, abs(height), rows


a_dir, b_dir, names = sys.argv[1], sys.argv[2], sys.argv[3:]
for name in names:
    pa, pb = pixels(f"{a_dir}/{name}"), pixels(f"{b_dir}/{name}")
    if pa is None or pb is None:
        print(f"{name}: different (not both 24-bit BMP files)")
        continue
    if pa[:2] != pb[:2]:
        print(f"{name}: different (sizes {pa[0]}x{pa[1]} and {pb[0]}x{pb[1]})")
        continue
    width = pa[0]
    count, xs, ys = 0, [], []
    for y, (ra, rb) in enumerate(zip(pa[2], pb[2])):
        if ra == rb:
            continue
        for x in range(width):
            if ra[x * 3: x * 3 + 3] != rb[x * 3: x * 3 + 3]:
                count += 1
                xs.append(x)
                ys.append(y)
    if count == 0:
        print(f"{name}: different (same pixels, the files differ elsewhere)")
    else:
        print(f"{name}: different, {count} pixels in x {min(xs)}..{max(xs)}, y {min(ys)}..{max(ys)}")
EOF
fi

echo "$same identical, ${#differing[@]} different, $missing missing"
[ ${#differing[@]} -eq 0 ] && [ $missing -eq 0 ]
