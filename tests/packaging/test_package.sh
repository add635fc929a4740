#!/usr/bin/env bash
# Builds the Debian package from the build folder $1 into a temporary folder and
# checks it as a shop's machine would see it: the files it installs, the
# dependencies it declares, lintian's verdict, and a start of the back office from
# the unpacked package, which must find its templates there.
set -uo pipefail
build=$1
work=$(mktemp -d)
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  stop_cluster
  rm -rf "$work"
}
# a database cluster the started program may have begun in its data folder
stop_cluster() {
  local data="$work/home/SQLData/pgdata"
  [ -f "$data/postmaster.pid" ] || return 0
  local pg_ctl
  pg_ctl=$(ls /usr/lib/postgresql/*/bin/pg_ctl 2>/dev/null | sort -V | tail -1)
  [ -n "$pg_ctl" ] || return 0
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$pg_ctl" -D "$data" -m immediate stop >/dev/null 2>&1
  else
    "$pg_ctl" -D "$data" -m immediate stop >/dev/null 2>&1
  fi
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for tool in cpack dpkg-deb lintian; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing: run scripts/install-deps"; exit 1; }
done

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$work"/out/korvex_*.deb 2>/dev/null | head -1)
[ -f "$deb" ] || { cat "$work/cpack.log"; echo "FAIL: no package built"; exit 1; }
echo "package: $(basename "$deb") $(du -h "$deb" | cut -f1)"

# what it installs
contents=$(dpkg-deb -c "$deb")
for f in ./usr/lib/korvex/Korvex_CS ./usr/lib/korvex/KVCs_POS \
         ./usr/share/korvex/report/xsd.xml ./usr/share/korvex/report/POSXP.xml \
         ./usr/share/korvex/BarCode/roll_40x30_ean13.xml \
         ./usr/share/applications/korvex-cs.desktop ./usr/share/applications/korvex-pos.desktop \
         ./usr/share/icons/hicolor/scalable/apps/korvex-cs.svg ./usr/share/icons/hicolor/scalable/apps/korvex-pos.svg \
         ./usr/share/man/man1/korvex-cs.1.gz ./usr/share/doc/korvex/copyright; do
  grep -q " $f\$" <<<"$contents" || fail "the package lacks $f"
done
grep -q " ./usr/bin/korvex-cs -> ../lib/korvex/Korvex_CS\$" <<<"$contents" || fail "no korvex-cs on the search path"
grep -q " ./usr/bin/korvex-pos -> ../lib/korvex/KVCs_POS\$" <<<"$contents" || fail "no korvex-pos on the search path"
if grep -q "/tests\?/\|bench_\|test_" <<<"$contents"; then fail "test or benchmark files in the package"; fi

# what it needs
depends=$(dpkg-deb -f "$deb" Depends)
for p in postgresql libqt6sql6-psql libqt6widgets6 libqt6printsupport6 qt6-translations-l10n fonts-noto-cjk fonts-dejavu-core libzint; do
  grep -q "$p" <<<"$depends" || fail "Depends does not name $p: $depends"
done

# the desktop entries, as the menu shows them
mkdir -p "$work/root"
dpkg-deb -x "$deb" "$work/root"
grep -qx "Name=进销存管理" "$work/root/usr/share/applications/korvex-cs.desktop" || fail "back office menu entry"
grep -qx "Name=前台收银" "$work/root/usr/share/applications/korvex-pos.desktop" || fail "counter menu entry"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work"/root/usr/share/applications/*.desktop || fail "desktop entries"
fi

# lintian: no errors, no warnings
lintian --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1
if grep -E "^(E|W):" "$work/lintian.log"; then fail "lintian"; fi

# the back office started from the unpacked package copies its templates from
# share/korvex into a new data folder (before it goes on to set up its database)
export KORVEX_HOME="$work/home"
mkdir -p "$KORVEX_HOME"
"$work/root/usr/bin/korvex-cs" >"$work/program.log" 2>&1 &
program_pid=$!
for _ in $(seq 1 300); do
  [ -f "$KORVEX_HOME/report/xsd.xml" ] && [ -f "$KORVEX_HOME/BarCode/roll_40x30_ean13.xml" ] && break
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
[ -f "$KORVEX_HOME/report/xsd.xml" ] || { cat "$work/program.log"; fail "the installed program did not find report/"; }
[ -f "$KORVEX_HOME/BarCode/roll_40x30_ean13.xml" ] || fail "the installed program did not find BarCode/"
kill "$program_pid" 2>/dev/null
wait "$program_pid" 2>/dev/null
program_pid=""
stop_cluster

[ "$failures" -eq 0 ] && echo "package checks passed"
exit $((failures > 0))
