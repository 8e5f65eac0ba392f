#!/usr/bin/env bash
# An install prefix full of the characters the desktop entry format reserves
# (an apostrophe, as in /home/o'brien, among them) gives a launcher the
# desktop's validator accepts, whose Exec line, read as the format reads it,
# starts the installed game. A prefix with a control character is refused
# before any file is copied.
source "$(dirname "$0")/common.bash"
build=$(realpath "$run_dir/..")
id=io.github.talvix.Talvix

prefix="$work/o'brien \"q\" \$x \`b\` %p; (a) & <b> #c ~d |e *f ?g"
cmake --install "$build" --prefix "$prefix" --component talvix >install.txt 2>&1 || { cat install.txt; fail "cmake --install failed"; }
desktop="$prefix/share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the launcher"
[ "$(grep -c '^Exec=' "$desktop")" -eq 2 ] || fail "the launcher has not exactly two Exec lines, to play and with the display"
# The second, the heads-up display's action, is the first with --hud.
exec_lines=$(sed -n 's/^Exec=//p' "$desktop")
[ "$(sed -n 2p <<<"$exec_lines")" = "$(sed -n 1p <<<"$exec_lines") --hud" ] || fail "the display's action is not the game with --hud"

# The Exec value as the desktop entry format reads it: the string escapes
# first (\s \n \t \r \\), then the arguments, split at blanks outside double
# quotes, with \" \` \$ \\ inside them; then the field codes (%% is a %).
mapfile -t argv < <(python3 - "$desktop" <<'PY'
import sys
value = next(l[5:] for l in open(sys.argv[1], encoding="utf-8").read().split("\n") if l.startswith("Exec="))
unescaped, i = "", 0
while i < len(value):
    if value[i] == "\\" and i + 1 < len(value):
        unescaped += {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}.get(value[i + 1], "\\" + value[i + 1])
        i += 2
    else:
        unescaped += value[i]
        i += 1
args, arg, quoted, i, started = [], "", False, 0, False
while i < len(unescaped):
    c = unescaped[i]
    if quoted and c == "\\" and i + 1 < len(unescaped) and unescaped[i + 1] in "\"`$\\":
        arg += unescaped[i + 1]; i += 2; continue
    if c == '"':
        quoted, started = not quoted, True
    elif c == " " and not quoted:
        if started: args.append(arg)
        arg, started = "", False
    elif not quoted and c in "\t\n'\\><~|&;$*?#()`":
        sys.exit("reserved character %r outside quotes" % c)
    else:
        arg += c; started = True
    i += 1
if quoted: sys.exit("unterminated quote")
if started: args.append(arg)
for a in args:
    if "%" in a.replace("%%", ""): sys.exit("a field code in %r" % a)
    print(a.replace("%%", "%"))
PY
)
[ "${#argv[@]}" -eq 1 ] || fail "Exec reads as ${#argv[@]} arguments: ${argv[*]}"
[ "${argv[0]}" = "$prefix/games/talvix" ] || fail "Exec names '${argv[0]}', not $prefix/games/talvix"
PATH=/usr/bin:/bin play_installed "${argv[0]}" "$prefix/share/games/talvix"

# A line end or a tab in the prefix (no desktop entry can hold them), or a
# backslash (CMake's install reads it as a folder separator): refused with a
# line that says so, and nothing copied, the prefix not even made.
for bad in "$work/new
line" "$work/tab	here" "$work/back\\slash"; do
  if cmake --install "$build" --prefix "$bad" --component talvix >install.txt 2>&1; then
    fail "a prefix with a control character was installed into"
  fi
  grep -qE "control character|backslash" install.txt || { cat install.txt; fail "no line saying why"; }
  [ -z "$(ls -d "$work"/new* "$work"/tab* "$work"/back* 2>/dev/null)" ] || fail "files were copied for a refused prefix"
done
echo "PASS"
