#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks what it holds and depends on.
set -euo pipefail
build=$1
version=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "package_test: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; fail "cpack failed"; }
arch=$(dpkg --print-architecture)
deb="$tmp/storepos_${version}_${arch}.deb"
[ -f "$deb" ] || { ls "$tmp"; fail "no $(basename "$deb")"; }

dpkg-deb -c "$deb" | awk '{print $6}' >"$tmp/files.txt"
for f in ./usr/bin/storepos ./usr/share/applications/storepos.desktop \
         ./usr/share/icons/hicolor/scalable/apps/storepos.svg ./usr/share/man/man1/storepos.1.gz \
         ./usr/share/storepos/menuitem.txt ./usr/share/storepos/SMP/ST ./usr/share/storepos/prg/stdrptexport.txt \
         ./usr/share/storepos/helpzq.dbf ./usr/share/storepos/helpzq.fpt ./usr/share/doc/storepos/copyright \
         ./usr/share/doc/storepos/changelog.gz ./usr/share/doc/storepos/README.md; do
  grep -qx -- "$f" "$tmp/files.txt" || fail "package lacks $f"
done
grep -q '^./usr/share/storepos/rpt/.*\.layout$' "$tmp/files.txt" || fail "package has no layouts"
! grep -q '^./usr/share/storepos/.*CMakeFiles' "$tmp/files.txt" || fail "package holds build files"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6sql6 libsqlite3-0 libxlsxwriter libzip libtiff libqt6sql6-sqlite; do
  case "$depends" in *"$lib"*) ;; *) fail "Depends lacks $lib: $depends" ;; esac
done
case "$depends" in *postgresql*) fail "PostgreSQL must be a suggestion, not a dependency: $depends" ;; esac
case "$(dpkg-deb -f "$deb" Suggests)" in *postgresql*) ;; *) fail "PostgreSQL is not suggested" ;; esac
# Loaded at run time, so only named by hand: Qt's own translations; pg_dump for a backup on PostgreSQL.
case "$depends" in *qt6-translations-l10n*) ;; *) fail "Depends lacks qt6-translations-l10n: $depends" ;; esac
case "$(dpkg-deb -f "$deb" Recommends)" in *postgresql-client*) ;; *) fail "postgresql-client is not recommended" ;; esac
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version is not $version"
case "$(dpkg-deb -f "$deb" Maintainer)" in *@localhost* | *@*.local\> | "") fail "maintainer address is local: $(dpkg-deb -f "$deb" Maintainer)" ;; esac
mkdir "$tmp/root"
dpkg-deb -x "$deb" "$tmp/root"
gzip -dc "$tmp/root/usr/share/doc/storepos/changelog.gz" | head -n 1 | grep -q "^storepos ($version) " ||
  fail "the changelog's latest entry is not $version"
# The copyright file names the package of every library the program links (dpkg-shlibdeps found
# them for Depends), so a newly linked library cannot ship without its licence named.
for pkg in $(echo "$depends" | tr ',|' '\n\n' | sed 's/(.*//; s/[[:space:]]//g'); do
  case "$pkg" in fonts-noto-cjk | qt6-translations-l10n | "") continue ;; esac
  grep -qw -- "$pkg" "$tmp/root/usr/share/doc/storepos/copyright" || fail "copyright does not name $pkg, which the program links"
done

# Debian's own check of the package: no error and no warning (overrides carry their reason).
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1 || { cat "$tmp/lintian.log"; fail "lintian finds faults"; }
elif [ "${CI:-}" = "true" ]; then
  fail "lintian is not installed (scripts/install-deps installs it); CI=true needs it"
else
  echo "package_test: lintian is not installed, the package is not checked by it"
fi
echo "package_test: passed"
