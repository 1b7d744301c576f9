#!/usr/bin/env bash
# Installs the build into a temporary prefix, then starts the installed program without a display:
# it must find every shipped file under the prefix, not in the build folder, and build a data folder.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/usr" --strip >"$tmp/install.log" || { cat "$tmp/install.log"; fail "install failed"; }

for f in bin/storepos share/applications/storepos.desktop share/icons/hicolor/scalable/apps/storepos.svg \
         share/man/man1/storepos.1.gz share/storepos/menuitem.txt share/storepos/SMP/ST \
         share/storepos/prg/stdrptexport.txt share/storepos/helpzq.dbf share/storepos/helpzq.fpt \
         share/doc/storepos/copyright share/doc/storepos/changelog.gz share/doc/storepos/README.md; do
  [ -e "$tmp/usr/$f" ] || fail "missing $f"
done
! file "$tmp/usr/bin/storepos" | grep -q 'not stripped' || fail "--strip left the program unstripped"

# Compressed as dpkg's tools do (gzip -9n): best compression (XFL 2), no time stamp (MTIME 0),
# no file name (FLG 0).
for f in share/man/man1/storepos.1.gz share/doc/storepos/changelog.gz; do
  gzip -t "$tmp/usr/$f" || fail "$f is not gzip"
  head -c 10 "$tmp/usr/$f" | od -An -tx1 | tr -d ' \n' | grep -qx '1f8b0800000000000203' ||
    fail "$f is not compressed with gzip -9n: $(head -c 10 "$tmp/usr/$f" | od -An -tx1)"
done
copyright="$tmp/usr/share/doc/storepos/copyright"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright is not in the machine-readable format"
grep -qx 'License: Expat' "$copyright" || fail "copyright names no licence of the program"
grep -q '@' "$copyright" && ! grep -q '@[A-Z_]*@' "$copyright" || fail "copyright has no contact, or an unfilled one"
gzip -dc "$tmp/usr/share/doc/storepos/changelog.gz" | head -n 1 | grep -q '^storepos (' || fail "changelog is not a Debian changelog"
ls "$tmp/usr/share/storepos/rpt/"*.layout >/dev/null 2>&1 || fail "no layouts in share/storepos/rpt"

# Moved away from its build folder, the program reads what it ships from the prefix.
"$tmp/usr/bin/storepos" --paths >"$tmp/paths.txt" || { cat "$tmp/paths.txt"; fail "--paths reports a missing file"; }
while IFS=$'\t' read -r name path rest; do
  case "$path" in
    "$tmp/usr/share/storepos/$name") ;;
    *) fail "$name found at $path, not under the prefix" ;;
  esac
done <"$tmp/paths.txt"
[ "$(wc -l <"$tmp/paths.txt")" -ge 5 ] || fail "--paths printed too little"

env -u DISPLAY QT_QPA_PLATFORM= "$tmp/usr/bin/storepos" --create-data "$tmp/data" >"$tmp/create.log" 2>&1 ||
  { cat "$tmp/create.log"; fail "--create-data failed"; }
for db in ST GA CK; do [ -s "$tmp/data/$db" ] || fail "database $db not built"; done

version=$("$tmp/usr/bin/storepos" --version)
case "$version" in *[0-9].[0-9]*) ;; *) fail "--version printed '$version'" ;; esac

desktop-file-validate "$tmp/usr/share/applications/storepos.desktop" 2>/dev/null || {
  command -v desktop-file-validate >/dev/null && { desktop-file-validate "$tmp/usr/share/applications/storepos.desktop"; fail "desktop entry invalid"; }
}
man -l "$tmp/usr/share/man/man1/storepos.1.gz" >/dev/null 2>&1 || ! command -v man >/dev/null || fail "manual page does not format"
echo "install_test: passed"
