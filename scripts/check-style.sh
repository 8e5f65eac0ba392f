#!/usr/bin/env bash
# The habits the tools keep: every C++ file of the game laid out as
# .clang-format says, and clean under clang-tidy's bug and performance checks
# (.clang-tidy), with the compile commands of build/.
#   scripts/check-style.sh            every file (the test command)
#   scripts/check-style.sh --changed  the files changed since main, committed
#                                     or not (the fast tier)
#   scripts/check-style.sh --fix      lays every file out, then checks
# Needs a configured build/ (scripts/build.sh) for clang-tidy.
set -euo pipefail
cd "$(dirname "$0")/.."

format=$(command -v clang-format-14 || command -v clang-format || true)
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
[ -n "$format" ] && [ -n "$tidy" ] || { echo "check-style: clang-format or clang-tidy not found (scripts/install-deps.sh test)" >&2; exit 2; }
build=${TALVIX_STYLE_BUILD:-build}
[ -f "$build/compile_commands.json" ] || { echo "check-style: no $build/compile_commands.json: configure build/ first" >&2; exit 2; }

mode=${1:-all}
sources() { git ls-files -- '*.cpp' '*.h'; }
case "$mode" in
  all|--fix) mapfile -t files < <(sources) ;;
  --changed)
    base=$(git merge-base HEAD main 2>/dev/null || echo HEAD)
    mapfile -t files < <({ git diff --name-only "$base" -- '*.cpp' '*.h'; git ls-files --others --exclude-standard -- '*.cpp' '*.h'; } | sort -u)
    ;;
  *) echo "usage: $0 [--changed | --fix]" >&2; exit 2 ;;
esac
existing=()
for f in ${files[@]+"${files[@]}"}; do [ -f "$f" ] && existing+=("$f"); done
[ ${#existing[@]} -gt 0 ] || { echo "check-style: no C++ file to check"; exit 0; }

[ "$mode" = --fix ] && "$format" -i "${existing[@]}"

status=0
if ! "$format" --dry-run -Werror "${existing[@]}" 2>"$build/format.txt"; then
  grep -oE '^[^ :]+\.(cpp|h):[0-9]+' "$build/format.txt" | cut -d: -f1 | sort -u | sed 's/^/not laid out as .clang-format says: /'
  echo "(scripts/check-style.sh --fix lays them out)"
  status=1
fi

# clang-tidy reads a source with its compile command; a header is checked
# through the sources that include it. Only the game's own compiled sources:
# the generated window icon and the layer checks' stub are not ours to lint.
mapfile -t compiled < <(python3 - "$build/compile_commands.json" "${existing[@]}" <<'PY'
import json, os, sys
known = {os.path.realpath(e["file"]) for e in json.load(open(sys.argv[1]))}
for f in sys.argv[2:]:
    if f.endswith(".cpp") and os.path.realpath(f) in known:
        print(f)
PY
)
if [ ${#compiled[@]} -gt 0 ]; then
  if ! printf '%s\0' "${compiled[@]}" |
    xargs -0 -n 4 -P "$(nproc)" "$tidy" -p "$build" --quiet >"$build/tidy.txt" 2>/dev/null; then
    grep -E 'warning:|error:' "$build/tidy.txt" | sort -u
    status=1
  fi
fi
[ "$status" = 0 ] && echo "check-style: ${#existing[@]} files laid out, ${#compiled[@]} sources clean under clang-tidy"
exit $status
