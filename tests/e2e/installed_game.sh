#!/usr/bin/env bash
# cmake --install into a scratch prefix gives a game that runs from any
# folder, with a launcher that starts it without PATH, an icon on its window,
# a manual page, the licence, and a metainfo file the desktop's own
# validators accept; the player's own config.cfg sets its window; the
# uninstall script removes every file again.
source "$(dirname "$0")/common.bash"
build=$(realpath "$run_dir/..")
source_dir=$(realpath "$(dirname "$0")/../..")
prefix="$work/prefix"
id=io.github.talvix.Talvix

# The component install writes install_manifest_talvix.txt: a player's own
# install_manifest.txt in the build folder stays as it is.
cmake --install "$build" --prefix "$prefix" --component talvix >install.txt 2>&1 || { cat install.txt; fail "cmake --install failed"; }
cp "$build/install_manifest_talvix.txt" manifest.txt || fail "no install manifest"
cp "$build/install_paths.txt" . || fail "no list of the game's paths"  # what the uninstall may remove

for f in games/talvix share/games/talvix/config.cfg share/games/talvix/blinphong.vert share/games/talvix/blinphong.frag \
         share/games/talvix/Objects/talvix.obj share/games/talvix/Textures/startScreen.jpg \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/man/man6/talvix.6.gz \
         share/doc/talvix/copyright share/doc/talvix/changelog.gz; do
  [ -s "$prefix/$f" ] || fail "not installed: $f"
done
# The runtime data is exactly the run folder's (the benchmark aside).
diff <(cd "$run_dir" && find config.cfg blinphong.* Objects Textures -type f | sort) \
     <(cd "$prefix/share/games/talvix" && find . -type f | sed 's|^\./||' | sort) || fail "installed data differs from build/run"
for n in 48 128 256; do
  icon="$prefix/share/icons/hicolor/${n}x${n}/apps/$id.png"
  [ "$(identify -format '%wx%h %[channels]' "$icon" 2>/dev/null)" = "${n}x${n} srgba" ] || fail "icon $icon is not a ${n}x${n} RGBA PNG"
  # A round badge: see-through corners, an opaque middle.
  [ "$(convert "$icon" -format '%[fx:p{0,0}.a] %[fx:p{w/2,h/2}.a]' info:)" = "0 1" ] || fail "icon $icon: corners not clear or middle not opaque"
done
# The manual page reads without a complaint from the formatter.
man_warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/share/man/man6/talvix.6.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || fail "man page: $man_warnings"
zcat "$prefix/share/man/man6/talvix.6.gz" | grep '^\.SH EXIT STATUS' >/dev/null || fail "the man page has no exit status"
cmp -s <(sed -n '/^Permission/,$p' "$source_dir/LICENSE" | tr -s ' \n' ' ') \
       <(sed -n '/^ Permission/,$p' "$prefix/share/doc/talvix/copyright" | sed 's/^ \.$//; s/^ //' | tr -s ' \n' ' ') \
  || fail "the copyright file's licence text is not the LICENSE's"

desktop="$prefix/share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
# Every screenshot the metainfo lists is one of the README's pictures.
for shot in $(sed -n 's|.*<image[^>]*>.*/\(docs/[^<]*\)</image>.*|\1|p' "$prefix/share/metainfo/$id.metainfo.xml"); do
  [ -s "$source_dir/$shot" ] || fail "the metainfo lists $shot, which is not in the repository"
done

# The launcher names the installed game by its full path: it starts the game
# with a PATH that does not hold the prefix.
launch=$(sed -n 's/^Exec=//p' "$desktop" | head -n1)
[ "$launch" = "$prefix/games/talvix" ] || fail "the launcher runs '$launch', not $prefix/games/talvix"
# Its second action plays with the heads-up display.
[ "$(sed -n 's/^Exec=//p' "$desktop" | sed -n 2p)" = "$launch --hud" ] || fail "no action with the heads-up display"
check_installed_window() { check_window_class_and_icon "$desktop" "$prefix/share/icons/hicolor"; }
PATH=/usr/bin:/bin play_installed "$launch" "$prefix/share/games/talvix"
unset -f check_installed_window

# The player's own config.cfg, under XDG_CONFIG_HOME or else ~/.config, sets
# the installed game's window; the game writes nothing there.
player_window() {  # player_window WIDTH HEIGHT ENV...: the window the game opens
  local w=$1 h=$2 geometry
  shift 2
  env "$@" "$prefix/games/talvix" >"$work/out.txt" 2>"$work/err.txt" </dev/null &
  game_pid=$!
  window=$(timeout 30 xdotool search --sync --name '^Talvix$' | head -n1)
  [ -n "$window" ] || fail "no Talvix window with $*"
  sleep 0.5
  geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
  [ "$geometry" = "${w}x$h" ] || fail "with $*: window $geometry, expected ${w}x$h"
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null || true
  keys Escape
  wait_game 20
  [ "$game_rc" -eq 0 ] || fail "with $*: exit code $game_rc"
}
mkdir -p "$work/xdg/talvix" "$work/home/.config/talvix"
printf 'Breite:640\nHoehe:480\nBildwiederholrate:60\nVollbild:false\n' >"$work/xdg/talvix/config.cfg"
printf 'Breite:720\nHoehe:400\nBildwiederholrate:60\nVollbild:false\n' >"$work/home/.config/talvix/config.cfg"
before=$(find "$work/xdg" "$work/home" -printf '%p %s %T@\n' | sort)
player_window 640 480 XDG_CONFIG_HOME="$work/xdg" HOME="$work/home"
player_window 720 400 -u XDG_CONFIG_HOME HOME="$work/home"
player_window 800 600 XDG_CONFIG_HOME="$work/nowhere" HOME="$work/home"  # the data folder's
[ "$before" = "$(find "$work/xdg" "$work/home" -printf '%p %s %T@\n' | sort)" ] || fail "the game changed the player's folders"

# The uninstall removes every file the install put in place.
bash "$source_dir/scripts/uninstall.sh" manifest.txt >uninstall.txt || { cat uninstall.txt; fail "uninstall failed"; }
left=$(find "$prefix" -type f)
[ -z "$left" ] || fail "left after the uninstall: $left"
[ ! -e "$prefix/share/games/talvix" ] || fail "share/games/talvix is still there"
echo "PASS"
