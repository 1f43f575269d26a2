#!/usr/bin/env bash
# Fails on any conversion of a floating-point value to an integer in game/, content/ and app/ that
# does not go through sky::saturateCast: such a conversion is undefined when the value does not
# fit (a reward of 1e20 coins), and UBSan only sees the values a test happens to reach.
#   float_casts.sh SOURCE_DIR BUILD_DIR   the sources of BUILD_DIR's compile_commands.json
#   float_casts.sh SOURCE_DIR -           every .cpp there, compiled with plain flags (the fixture)
set -euo pipefail
src=$(cd "$1" && pwd)
build=$2
query=$(command -v clang-query-14 || command -v clang-query || true)
[ -n "$query" ] || { echo "float_casts: clang-query not found (package clang-tools-14)"; exit 2; }
matcher='match implicitCastExpr(hasCastKind("CK_FloatingToIntegral"), isExpansionInFileMatching("'"$src"'/(game|content|app)/"))'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "$build" = - ]; then
  for d in game content app; do [ ! -d "$src/$d" ] || find "$src/$d" -name '*.cpp'; done |
    jq -Rn --arg src "$src" '[inputs | {directory: $src, file: ., command: ("clang++ -std=c++20 -I" + $src + " -c " + .)}]' \
      > "$work/compile_commands.json"
else
  # The sources of the three layers, without the precompiled header (clang cannot read GCC's).
  jq --arg src "$src" '[.[] | select(.file | startswith($src + "/game/") or startswith($src + "/content/") or startswith($src + "/app/"))
      | .command |= (gsub(" -Xclang -include-pch -Xclang [^ ]*"; "") | gsub(" -Xclang -include -Xclang [^ ]*cmake_pch\\.hxx"; "")
                     | gsub(" -include [^ ]*cmake_pch\\.hxx"; "") | gsub(" -Winvalid-pch"; ""))]' \
    "$(cd "$build" && pwd)/compile_commands.json" > "$work/compile_commands.json"
fi
jq -r '.[].file' "$work/compile_commands.json" |
  xargs -P "$(nproc)" -n 4 "$query" -p "$work" -c "$matcher" 2>"$work/errors" | grep 'binds here' | sed 's/: note: "root" binds here//' |
  sort -u > "$work/found" || true
# A source that does not parse hides its casts: that fails the check too.
if grep -q 'error:' "$work/errors"; then
  echo "float_casts: sources that do not parse:"
  grep 'error:' "$work/errors" | head -20
  exit 1
fi
if [ -s "$work/found" ]; then
  echo "float-to-integer conversions that do not go through sky::saturateCast:"
  cat "$work/found"
  exit 1
fi
echo "float_casts: $(jq length "$work/compile_commands.json") sources, every float-to-integer conversion saturated"
