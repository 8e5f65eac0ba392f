#!/usr/bin/env bash
# cmake --install into a scratch prefix gives a game that runs from any
# folder, with a launcher, an icon and a metainfo file the desktop's own
# validators accept.
source "$(dirname "$0")/common.bash"
build=$(realpath "$run_dir/..")
source_dir=$(realpath "$(dirname "$0")/../..")
prefix="$work/prefix"
id=io.github.talvix.Talvix

cmake --install "$build" --prefix "$prefix" >install.txt 2>&1 || { cat install.txt; fail "cmake --install failed"; }

for f in bin/talvix share/talvix/config.cfg share/talvix/blinphong.vert share/talvix/blinphong.frag \
         share/talvix/Objects/talvix.obj share/talvix/Textures/startScreen.jpg \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml; do
  [ -s "$prefix/$f" ] || fail "not installed: $f"
done
# The runtime data is exactly the run folder's (the benchmark aside).
diff <(cd "$run_dir" && find config.cfg blinphong.* Objects Textures -type f | sort) \
     <(cd "$prefix/share/talvix" && find . -type f | sed 's|^\./||' | sort) || fail "installed data differs from build/run"
for n in 48 128 256; do
  icon="$prefix/share/icons/hicolor/${n}x${n}/apps/$id.png"
  [ "$(identify -format '%wx%h %[channels]' "$icon" 2>/dev/null)" = "${n}x${n} srgba" ] || fail "icon $icon is not a ${n}x${n} RGBA PNG"
  # A round badge: see-through corners, an opaque middle.
  [ "$(convert "$icon" -format '%[fx:p{0,0}.a] %[fx:p{w/2,h/2}.a]' info:)" = "0 1" ] || fail "icon $icon: corners not clear or middle not opaque"
done

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
# Every screenshot the metainfo lists is one of the README's pictures.
for shot in $(sed -n 's|.*<image[^>]*>.*/\(docs/[^<]*\)</image>.*|\1|p' "$prefix/share/metainfo/$id.metainfo.xml"); do
  [ -s "$source_dir/$shot" ] || fail "the metainfo lists $shot, which is not in the repository"
done

play_installed "$prefix/bin/talvix" "$prefix/share/talvix"
echo "PASS"
