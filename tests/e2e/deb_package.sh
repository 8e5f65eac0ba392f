#!/usr/bin/env bash
# scripts/package.sh builds a package lintian accepts without an error or a
# warning, that depends on the packages of every library the game links,
# lays the game out as Debian lays out games, and that, unpacked into a
# scratch root (dpkg -x: nothing touches the system's package database),
# runs from any folder. Made twice it is the same bytes; it replaces only the
# file of its own name in the output folder; without a dpkg-shlibdeps that
# runs, or without dependencies, no package is made. Building it leaves the
# build folder's install_manifest.txt (the list the uninstall reads) as it
# was.
package=$(realpath "$(dirname "$0")/../../scripts/package.sh")
source "$(dirname "$0")/common.bash"
build=$(realpath "$run_dir/..")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
homepage=$(sed -n 's/^TALVIX_HOMEPAGE:STRING=//p' "$build/CMakeCache.txt")
maintainer=$(sed -n 's/^TALVIX_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")

manifest_state() { if [ -e "$build/install_manifest.txt" ]; then md5sum <"$build/install_manifest.txt"; else echo none; fi; }
manifest_before=$(manifest_state)
# The output folder holds other packages already: another version's, another
# architecture's, and an earlier one of this very name, which alone is
# replaced.
deb=$work/pkg/talvix_${version}_$(dpkg --print-architecture).deb
others=("$work/pkg/talvix_0.0.1_$(dpkg --print-architecture).deb" "$work/pkg/talvix_${version}_other.deb" "$work/pkg/notes.txt")
mkdir -p "$work/pkg"
for f in "${others[@]}" "$deb"; do echo "$f" >"$f"; done
folder_state() { (cd "$work/pkg" && find . -printf '%p %s\n' | sort && cat "${others[@]##*/}"); }
"$package" "$build" "$work/pkg" >cpack.txt 2>&1 || { cat cpack.txt; fail "scripts/package.sh failed"; }
[ "$(manifest_state)" = "$manifest_before" ] || fail "building the package changed $build/install_manifest.txt"
[ "$(tail -n1 cpack.txt)" = "$deb" ] || fail "scripts/package.sh names '$(tail -n1 cpack.txt)', not $deb"
dpkg-deb -f "$deb" Package >/dev/null || fail "$deb is not the new package"
for f in "${others[@]}"; do [ "$(cat "$f" 2>/dev/null)" = "$f" ] || fail "scripts/package.sh changed or removed $f"; done
"$package" "$build" "$work/again" >cpack.txt 2>&1 || { cat cpack.txt; fail "scripts/package.sh failed the second time"; }
cmp "$deb" "$work/again/$(basename "$deb")" || fail "two packages from the same build differ"

# Whole or not at all: cpack makes no package without a dpkg-shlibdeps that
# runs (none there, a file that cannot run, none found), nor one whose
# dependencies came out empty; scripts/package.sh then leaves the output
# folder as it was.
touch "$work/not-executable"
for refused in "-D SHLIBDEPS_EXECUTABLE=$work/no-dpkg-shlibdeps" "-D SHLIBDEPS_EXECUTABLE=$work/not-executable" \
               "-D SHLIBDEPS_EXECUTABLE=" "-D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF"; do
  # shellcheck disable=SC2086
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/refused" $refused >cpack.txt 2>&1 \
    && { cat cpack.txt; fail "cpack made a package with $refused"; }
  [ -z "$(find "$work/refused" -name '*.deb' -print -quit)" ] || fail "a .deb was left with $refused"
  rm -rf "$work/refused"
done
before=$(folder_state)
"$package" "$build" "$work/pkg" -D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF >cpack.txt 2>&1 && { cat cpack.txt; fail "scripts/package.sh made a package without dependencies"; }
[ "$(folder_state)" = "$before" ] || fail "a refused package changed the output folder"

lintian "$deb" >lintian.txt 2>&1
lintian_rc=$?
cat lintian.txt
! grep -qE '^[EW]: ' lintian.txt && [ "$lintian_rc" -eq 0 ] || fail "lintian: errors or warnings (exit code $lintian_rc)"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
depends_on() { [[ ", $depends," == *", $1 "* || ", $depends," == *", $1,"* || ", $depends," == *", $1:"* ]]; }
for lib in libglfw3 libglew2.2 libassimp5 libfreeimage3 libstdc++6 libc6; do
  depends_on "$lib" || fail "the package does not depend on $lib"
done
# Every library the game links comes from a package the .deb depends on.
for needed in $(readelf -dW "$build/run/talvix" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  path=$(ldd "$build/run/talvix" | awk -v lib="$needed" '$1 == lib { print $3 }')
  [ -n "$path" ] || fail "ldd does not find $needed"
  owner=$(dpkg -S "$(realpath "$path")" 2>/dev/null | head -n1 | cut -d: -f1) || true
  [ -n "$owner" ] || owner=$(dpkg -S "$path" 2>/dev/null | head -n1 | cut -d: -f1)
  [ -n "$owner" ] || fail "no package holds $path"
  depends_on "$owner" || fail "the game links $needed from $owner, which the package does not depend on"
done
[ "$(dpkg-deb -f "$deb" Package)" = talvix ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version), project $version"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section"
[ "$(dpkg-deb -f "$deb" Homepage)" = "$homepage" ] || fail "Homepage $(dpkg-deb -f "$deb" Homepage), expected $homepage"
[ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ] || fail "Maintainer $(dpkg-deb -f "$deb" Maintainer), expected $maintainer"

dpkg -x "$deb" "$work/root" || fail "dpkg -x failed"
root="$work/root"
for f in usr/games/talvix usr/share/games/talvix/blinphong.vert usr/share/applications/io.github.talvix.Talvix.desktop \
         usr/share/icons/hicolor/256x256/apps/io.github.talvix.Talvix.png \
         usr/share/metainfo/io.github.talvix.Talvix.metainfo.xml usr/share/man/man6/talvix.6.gz \
         usr/share/doc/talvix/copyright usr/share/doc/talvix/changelog.gz; do
  [ -s "$root/$f" ] || fail "not in the package: $f"
done
[ "$(sed -n 's/^Exec=//p' "$root/usr/share/applications/io.github.talvix.Talvix.desktop" | head -n1)" = /usr/games/talvix ] \
  || fail "the launcher does not run /usr/games/talvix"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/io.github.talvix.Talvix.metainfo.xml" \
  || fail "the metainfo's release is not $version"
zcat "$root/usr/share/doc/talvix/changelog.gz" | sed -n 1p | grep -F "talvix ($version)" >/dev/null || fail "the changelog's entry is not $version"

# Debian's hardening: position-independent, full RELRO, fortified calls.
elf="$root/usr/games/talvix"
readelf -h "$elf" | grep 'Type: *DYN' >/dev/null || fail "not a position-independent executable"
readelf -lW "$elf" | grep GNU_RELRO >/dev/null || fail "no RELRO segment"
readelf -dW "$elf" | grep -E 'BIND_NOW|FLAGS.*NOW' >/dev/null || fail "not linked with -z now"
readelf --dyn-syms -W "$elf" | grep '__[a-z_]*_chk@' >/dev/null || fail "no fortified calls (_FORTIFY_SOURCE)"

# The command line needs no display: the packaged version, then the usage
# naming the packaged data folder.
env -u DISPLAY "$elf" --version >out.txt 2>err.txt || fail "--version: exit code $?"
[ "$(cat out.txt)" = "talvix $version" ] || fail "--version printed '$(cat out.txt)'"
env -u DISPLAY "$elf" --help >out.txt 2>err.txt || fail "--help: exit code $?"
grep -qx "  $root/usr/share/games/talvix" out.txt || fail "--help does not name the packaged data folder"

check_installed_window() {
  check_window_class_and_icon "$root/usr/share/applications/io.github.talvix.Talvix.desktop" "$root/usr/share/icons/hicolor"
}
play_installed "$elf" "$root/usr/share/games/talvix"
echo "PASS"
