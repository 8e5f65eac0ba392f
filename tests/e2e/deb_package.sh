#!/usr/bin/env bash
# cpack -G DEB builds a package that depends on the libraries the game links
# and that, unpacked into a scratch root (dpkg -x: nothing touches the
# system's package database), runs from any folder.
source "$(dirname "$0")/common.bash"
build=$(realpath "$run_dir/..")

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >cpack.txt 2>&1 || { cat cpack.txt; fail "cpack failed"; }
deb=$(ls "$work"/pkg/talvix_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || fail "no .deb in $work/pkg"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libglfw3 libglew2.2 libassimp5 libfreeimage3 libstdc++6 libc6; do
  [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] || fail "the package does not depend on $lib"
done
[ "$(dpkg-deb -f "$deb" Package)" = talvix ] || fail "package name"

dpkg -x "$deb" "$work/root" || fail "dpkg -x failed"
for f in usr/bin/talvix usr/share/talvix/blinphong.vert usr/share/applications/io.github.talvix.Talvix.desktop \
         usr/share/icons/hicolor/256x256/apps/io.github.talvix.Talvix.png \
         usr/share/metainfo/io.github.talvix.Talvix.metainfo.xml; do
  [ -s "$work/root/$f" ] || fail "not in the package: $f"
done

play_installed "$work/root/usr/bin/talvix" "$work/root/usr/share/talvix"
echo "PASS"
